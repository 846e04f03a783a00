// Longitudinal dispersion of the suspended concentration along one link: an implicit pass
// for the gradient, then one for the concentration, each closing the link at its ends.
#pragma once

#include <array>
#include <cstdint>

#include "sediment/suspended/tridiagonal.h"
#include "state/model.h"

namespace corvala {

// How the concentration pass treats a link end: held at its old value when its new gradient
// is not zero and closed (no flux) when it is, or closed whatever the gradient.
enum class DispersionEnd { by_gradient, closed };

// Fraction K, tube M, link L of N = II(L) sections, over DTSUB seconds, from the saved field
// CONP/CONXP; rewrites CON and CONX of sections 1..N with clipping. WORK1 holds at least
// N x N values, WORA and WORB at least N (scratch; on return WORA holds CONP). A link of fewer than
// two sections has no dispersion. `down` and `up` choose the treatment of section 1 and section N.
void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, float* WORK1, float* WORA,
              float* WORB, DispersionEnd down = DispersionEnd::by_gradient,
              DispersionEnd up = DispersionEnd::by_gradient);

// The systems of link L and tube M over DTSUB, the same for every fraction: the gradient
// pass, and the concentration pass with the exchange numbers p1 and pN of its end rows; with
// the elimination of the gradient pass, and that of the concentration pass for each choice of
// held ends (index hold1 + 2 holdN), each formed when a fraction first needs it.
struct DispersionSystems {
  Tridiagonal grad, conc;
  float p1, pN;
  TridiagonalFactor grad_factor;
  std::array<TridiagonalFactor, 4> conc_factor;
  bool grad_formed;
  std::array<bool, 4> conc_formed;
};
void dispersion_systems(const Model& m, int32_t M, int32_t L, int32_t N, DispersionSystems& s);

// LONGDIFF with the systems of its link and tube built beforehand (their end rows are
// rewritten for the ends given).
void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, DispersionSystems& s,
              float* WORK1, float* WORA, float* WORB, DispersionEnd down, DispersionEnd up);

// One link of fraction K and tube M in longdiff_side_by_side: link L of N sections (2 to
// JIMAX), its systems and its ends.
struct DispersionLink {
  int32_t L, N;
  DispersionSystems* s;
  DispersionEnd down, up;
};

// LONGDIFF of fraction K and tube M on count distinct links, each given exactly the numbers
// LONGDIFF gives it; the solves of the links run side by side. WORK1 as for LONGDIFF. With
// `in_place` the passes start from CON/CONX themselves, the numbers of saving them first (the
// saved field is neither read nor written).
void longdiff_side_by_side(Model& m, int32_t K, int32_t M, const DispersionLink* links,
                           int32_t count, float* WORK1, bool in_place = false);

}  // namespace corvala
