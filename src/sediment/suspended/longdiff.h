// Longitudinal dispersion of the suspended concentration along one link: an implicit pass
// for the gradient, then one for the concentration, each closing the link at its ends.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Fraction K, tube M, link L of N = II(L) sections, over DTSUB seconds, from the saved field
// CONP/CONXP; rewrites CON and CONX of sections 1..N with clipping. WORK1 holds at least
// N x N values, WORA and WORB at least N (scratch; on return WORA holds CONP and WORB the
// unclipped concentrations). A link of fewer than two sections has no dispersion.
void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, float* WORK1, float* WORA,
              float* WORB);

}  // namespace corvala
