// TEMPORARY: the boundary records are part of the build now; the time-loop tests still ask
// this header whether a stand-in is in place. Delete together with those checks.
#pragma once

#include "hydraulics/network/inflow.h"

namespace corvala {

// False: the boundary records are read.
inline constexpr bool kBoundaryRecordsStandIn = false;

}  // namespace corvala
