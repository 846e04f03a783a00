// The bed-load routing of one time step over the whole network.
#pragma once

#include "state/model.h"

namespace corvala {

// Nodes from NODES down to 1: the node balance (DATAND), then every wet link leaving the
// node, the last listed first, loaded, routed (SEDROUT), given its mixing and bed-exchange
// coefficients section by section (SOMAIN) and stored back. Writes "sediment routine" to the
// console first.
void PALVEX(Model& m);

// The links PALVEX routes first and last in a step (0 when none): the last listed wet link
// leaving the highest-numbered node that has one, and the first listed leaving the lowest.
// A block of updated cross sections begins with the first and ends with the last.
struct RoutedEnds {
  int32_t first = 0, last = 0;
};
RoutedEnds routed_ends(const Model& m);

}  // namespace corvala
