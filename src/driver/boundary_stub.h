// The boundary records are read by INFLOW; the tests that once skipped without them run.
#pragma once

#include "hydraulics/network/inflow.h"

namespace corvala {

inline constexpr bool kBoundaryRecordsStandIn = false;

}  // namespace corvala
