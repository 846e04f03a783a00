// Critical water-surface elevations of the working sections of the loaded link, and the
// bracketed bisection on a balance function of the stage that finds them and the normal ones.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// WSEDC, DC and the starting sequent values SEQELEV, SEQNT of working sections 1..NSECW for
// the discharges QTEM: the stage where the Froude number (with the energy coefficient) is 1.
// A section without discharge has no critical flow: its critical stage is its lowest point.
// Needs WSEMIN, WSMX, Z, GRAV and TOLWS; raises WSMX by 20 ft at every failed bracket.
void CRITCLD(Model& m);

// Froude number Q / (A * sqrt(GRAV * D / alpha)) of the profile routines. No discharge gives
// 0; a dry evaluation (no energy coefficient) counts as alpha = 1, so a flow over a dry
// stage gives an infinite number rather than 0/0.
float profile_froude(const Model& m, float Q, float A, float D, float alpha);

namespace detail {

// The bracketed bisection shared by CRITCLD and NORMALD for working section I; returns the
// accepted stage and leaves in A_mid, D_mid the area and hydraulic depth of the last
// evaluated mid stage (ALPHA1(I) belongs to the same evaluation).
enum class DepthKind { critical, normal };
float bisect_stage(Model& m, int32_t I, DepthKind kind, float& A_mid, float& D_mid);

}  // namespace detail

}  // namespace corvala
