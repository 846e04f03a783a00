// Section properties of one network section at its stage, for the network flow solvers and
// the initial-profile routines.
#pragma once

#include <cstdint>

#include "hydraulics/section/geomtry.h"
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

// True when a call GEOBRA(m, I, true) on section I of link L, made right after the last one
// with nothing of the section changed since, would write again just what that call wrote but
// the velocity gradient VELP(I-1, L): the section's kept evaluation is at its stage (and so
// taken again) and has a hydraulic radius at the lower stage (without one the earlier RHP
// stands in, which the last call may have set).
bool evaluation_repeats(const Model& m, int32_t I, int32_t L);

// Velocity gradient VELP(I-1, L) from section I-1 of link L to section I (0 over a reach of
// zero length), from their velocities VEL.
inline void velocity_gradient(Model& m, int32_t I, int32_t L) {
  const float reach = m.REACH(I - 1, L);
  m.VELP(I - 1, L) = reach != 0.0f ? (m.VEL(I - 1, L) - m.VEL(I, L)) / reach : 0.0f;
}

// Copies network section I of link L (points, and its roughness FFACT for every point) into
// working slot J of the one-link working arrays.
void load_section_points(Model& m, int32_t I, int32_t L, int32_t J);

// Properties of network section I of link L at stage y (ft), from its points in its working
// slot, as the section properties take them; CURLINK becomes L and the slot is overwritten.
SectionProps network_section_at(Model& m, int32_t I, int32_t L, float y);

// Forgets what was kept of the sections of link L: its points have been stored back.
inline void forget_section_evals(Model& m, int32_t L) { ++m.geometry_count(L); }

}  // namespace corvala
