// The bed-load routing of one time step over the whole network.
#pragma once

#include "state/model.h"

namespace corvala {

// Nodes from NODES down to 1: the node balance (DATAND), then every wet link leaving the
// node, the last listed first, loaded, routed (SEDROUT), given its mixing and bed-exchange
// coefficients section by section (SOMAIN) and stored back. Writes "sediment routine" to the
// console first.
void PALVEX(Model& m);

}  // namespace corvala
