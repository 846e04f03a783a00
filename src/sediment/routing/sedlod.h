// Sediment routing of one stream tube through the sections of the loaded link for one
// sediment sub-step: capacity per section, continuity with the bed layers, the pier step,
// and the link outflow with its table.
#pragma once

#include <cstdint>

#include "state/model.h"
#include "state/physics.h"

namespace corvala {

// Rate (short tons per day) to volume of solids over the sediment step (ft3), and back.
inline float sediment_volume(const Model& m, float tons_per_day) {
  return tons_per_day * physics::kCubicFeetPerTonOfWater / m.SGRAV * m.DTSED;
}
inline float sediment_rate(const Model& m, float volume) {
  const float C = (physics::kCubicFeetPerTonOfWater / m.SGRAV) * m.DTSED;
  return volume / C;
}

// Routes tube T of link CURLINK through working sections 1..NSECW, upstream to downstream.
// Leaves the bed change BE, the passed-on loads QBN and QBT, the updated layers PN, TKA, TKI,
// P1 of every section, QSTUBE and BETUBE of the tube, and the outflow SEDOUT(T, ., CURLINK).
void SEDLOD(Model& m, int32_t T);

// The capacity step of working section j: fall velocities, the tube's hydraulics and bed
// handed to the link's formula, capacities QTI signed by the flow and converted into
// volumes QBN(j, .). A code outside 1..26 gives zero capacities. Returns the section's
// total inactive thickness.
float sedlod_capacity(Model& m, int32_t j, int32_t T);

}  // namespace corvala
