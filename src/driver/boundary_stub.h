// TEMPORARY: stands in for the boundary-record routines until they are part of the build;
// same declarations. Delete with boundary_stub.cpp when they land.
#pragma once

#include "state/model.h"

namespace corvala {

// True while the stand-in is in place: the tests that need boundary records skip.
inline constexpr bool kBoundaryRecordsStandIn = true;

// Brings the boundary series QTR, the water temperature and the lateral inflows to TTIME.
void INFLOW(Model& m);

}  // namespace corvala
