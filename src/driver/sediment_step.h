// The sediment step of a pass (sediment switch on), with the roughness update after it.
#pragma once

#include "state/model.h"

namespace corvala {

// With iso = 1: the fall velocities, the split of each inflow node's sediment over the
// classes that stay in suspension (KZ, SUMKZ, RATE of every link leaving it) and the
// concentrations entering every link that leaves a node, with their echo-log lines.
void boundary_concentrations(Model& m);

// Boundary concentrations (iso = 1), DTSUB, the sediment routing of the network, ACF as the
// tube mean of each section's bed change, and the roughness update.
void sediment_step(Model& m);

}  // namespace corvala
