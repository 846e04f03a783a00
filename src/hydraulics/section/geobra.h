// Section properties of one network section at its stage, for the network flow solvers and
// the initial-profile routines.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Network section I of link CURLINK, evaluated at its stage Y and 0.5 ft lower after being
// copied into its working slot J = II - I + 1 (points, roughness FFACT, QTEM): AREA, WIDTH,
// D, RH, RK at the stage, their stage derivatives RPK, DADY, DRDY, DPDY by the difference of
// the two evaluations, VEL = Q/AREA, the velocity gradient VELP(I-1) toward the next
// section downstream (0 over a reach of zero length) and, under bed-level options 1 and 2,
// AVTALW from the lower evaluation. RKSEC, RPKSEC keep K and dK/dY of this section. A zero
// AREA, WIDTH, RK, RPK or RH takes its previous-step value, and a zero previous-step value
// takes the current one; QP and YP are filled from Q and Y while zero. Overwrites slot J of
// the working arrays.
void GEOBRA(Model& m, int32_t I);

}  // namespace corvala
