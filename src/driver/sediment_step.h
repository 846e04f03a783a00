// The sediment step of a pass (sediment switch on), with the roughness update after it.
#pragma once

#include "state/model.h"

namespace corvala {

// With iso = 1: the fall velocities, the split of each inflow node's sediment over the
// classes that stay in suspension (KZ, SUMKZ, RATE of every link leaving it) and the
// concentrations entering every link that leaves a boundary node or a node with its own
// series, with their echo-log lines; a link leaving any other node keeps what the junction
// gave it.
void boundary_concentrations(Model& m);

// Boundary concentrations (iso = 1), DTSUB, the sediment routing of the network, ACF as the
// tube mean of each section's bed change, and the roughness update.
void sediment_step(Model& m);

}  // namespace corvala
