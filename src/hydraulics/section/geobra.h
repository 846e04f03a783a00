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
// Every evaluation is kept for the section (SectionEvalKeep). With `reuse`, a section last
// evaluated at the same stage, roughness and thalweg, its points not stored back since,
// takes what that evaluation gave instead of being walked again: every result above is the
// same, but slot J of the working arrays is left as it was (the reach equations read only
// the network arrays, and the stage update after them walks every section again).
void GEOBRA(Model& m, int32_t I, bool reuse = false);

// Forgets what was kept of the sections of link L: its points have been stored back.
inline void forget_section_evals(Model& m, int32_t L) { ++m.geometry_count(L); }

}  // namespace corvala
