// The sediment stages of a pass (sediment switch on), with the roughness update after them.
#pragma once

#include "state/model.h"

namespace corvala {

// Suspended boundary concentrations (iso = 1), DTSUB, the bed-load routing of the network
// (PALVEX), ACF as the tube mean of each section's bed change, the suspended transport (iso =
// 1) and the roughness update, with the run's sediment books taken around the routing and the
// suspended transport.
void sediment_step(Model& m);

// At the end of the run: warning 36 for each section where a stream tube cut a point into a
// slot, with the deepest that slot stood.
void report_bed_slots(Model& m);

}  // namespace corvala
