// The node step of the steady network solution.
#pragma once

#include <cstdint>

#include "hydraulics/network/solution.h"
#include "state/model.h"

namespace corvala {

// Brings the boundary series to the current time (INFLOW), solves the node-group system
// (TLODMA1, steady matrix set), clips and applies the node corrections DYN to YN and sets
// DYNMAX; Failed after a singular block (error 2). On the last allowed iteration with a
// clipped correction, the node-level correction line goes to the main listing.
[[nodiscard]] Solution TNODES1(Model& m, NodeWork& w, int32_t MAXG, int32_t NGROUP);

// The steady loading of group g: a stage node (a stage series, or an outlet without one)
// imposes its series stage, or the stage of the downstream relation of IDSBC 1, 2, 4; any
// other node states continuity of its links'
// end discharges after correction with its series inflow.
void TLODMA1(Model& m, NodeWork& w, int32_t NG, int32_t NSTART, int32_t NEND, int32_t g);

}  // namespace corvala
