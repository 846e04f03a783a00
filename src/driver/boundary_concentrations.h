// The suspended-sediment boundaries of a pass: the concentrations entering the network.
#pragma once

#include "state/model.h"

namespace corvala {

// With iso = 1: the fall velocities, the split of each inflow node's sediment over the
// classes that stay in suspension (KZ, SUMKZ, RATE of every link leaving it) and the
// concentrations entering every link that leaves a boundary node or a node with its own
// series, with their echo-log lines; a link leaving any other node keeps what the junction
// gave it.
void boundary_concentrations(Model& m);

}  // namespace corvala
