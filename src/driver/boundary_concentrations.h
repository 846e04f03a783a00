// The suspended-sediment boundaries of a pass: the concentrations entering the network.
#pragma once

#include "state/model.h"

namespace corvala {

// With iso = 1: the fall velocities, the shear velocity and Rouse split of every link leaving
// an inflow node (USTAR; KZ, SUMKZ, RATE listed), and the concentrations of the suspended
// classes entering every link that leaves a boundary node or a node with its own series, each
// class from its own share of the node's load by the inflow's fractions, with their echo-log
// lines; a link leaving any other node keeps what the junction gave it.
void boundary_concentrations(Model& m);

}  // namespace corvala
