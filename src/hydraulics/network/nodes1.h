// The node step of the unsteady network solution.
#pragma once

#include <cstdint>

#include "hydraulics/network/solution.h"
#include "state/model.h"

namespace corvala {

// Brings the boundary series to the current time (INFLOW), solves the node-group system
// with the unsteady loading (LODMAT, unsteady matrix set), clips and applies the node
// corrections DYN to YN and sets DYMAXA; Failed after a singular block (error 2). On the last
// allowed iteration the node-level correction lines go to the main listing.
[[nodiscard]] Solution NODES1(Model& m, NodeWork& w, int32_t MAXG, int32_t NGROUP);

// The unsteady loading of group g: continuity of every node from the two end relations of
// each link (row 1 of the sweep); a stage node (a stage series, or an outlet without one)
// imposes its series stage, or under IDSBC 1, 2 or 4 the rating of its outlet link, solved
// with the link's downstream-end relation.
void LODMAT(Model& m, NodeWork& w, int32_t NG, int32_t NSTART, int32_t NEND, int32_t g);

}  // namespace corvala
