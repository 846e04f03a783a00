#include "driver/suspended_init.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "hydraulics/section/fallvel.h"
#include "state/limits.h"
#include "state/physics.h"

namespace corvala {

namespace {

void set_field(Model& m, int32_t I, int32_t L, int32_t k, int32_t t, float c) {
  m.CON(I, L, k, t) = c;
  m.CONP(I, L, k, t) = c;
  m.CONX(I, L, k, t) = 0.0f;
  m.CONXP(I, L, k, t) = 0.0f;
}

// Concentrations of section (I,L) for the nfrac classes into c[0..nfrac-1], from FV of
// FALLVEL.
void split_section(const Model& m, int32_t I, int32_t L, int32_t nfrac, float* c) {
  const float ustar = std::sqrt(physics::kGravityHydraulics * m.RH(I, L) * m.SF(I, L));
  // The first class too coarse to stay suspended: fall velocity / 0.4 / u* of 5 or more.
  // Without shear (no flow) every ratio is infinite.
  int32_t K = nfrac;
  float sum = 1.0f;
  for (int32_t k = 1; k <= nfrac; ++k) {
    const float ratio =
        ustar > 0.0f ? m.FV(k) / 0.4f / ustar : std::numeric_limits<float>::infinity();
    if (ratio >= 5.0f) {
      K = k;
      sum = 0.0f;
      for (int32_t j = 1; j < k; ++j) sum = sum + m.PTPT(I, j, L);
      break;
    }
  }
  float divisor = sum;
  if (m.SUSALL != 0.0f) {
    K = nfrac;
    divisor = 1.0f;
  }
  for (int32_t k = 1; k <= nfrac; ++k)
    c[k - 1] = (k < K && divisor != 0.0f) ? m.CBOD(I, L) * m.PTPT(I, k, L) / divisor : 0.0f;
}

}  // namespace

void initial_suspended_state(Model& m) {
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  const int32_t nfrac = std::clamp(m.NFRAC, 0, JNFRAC);
  if (m.iso != 1) {
    const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
    for (int32_t L = 1; L <= links; ++L)
      for (int32_t I = 1; I <= std::clamp(m.II(L), 0, JIMAX); ++I)
        for (int32_t k = 1; k <= nfrac; ++k)
          for (int32_t t = 1; t <= tubes; ++t) set_field(m, I, L, k, t, 0.0f);
    return;
  }
  // Tube 1 always carries the field, whatever the tube count.
  const int32_t tubes = std::clamp(m.nstube, 1, JNTUBE);
  float c[JNFRAC];
  for (int32_t L = 1; L <= links; ++L) {
    for (int32_t I = 1; I <= std::clamp(m.II(L), 0, JIMAX); ++I) {
      FALLVEL(m);
      split_section(m, I, L, nfrac, c);
      for (int32_t k = 1; k <= nfrac; ++k)
        for (int32_t t = 1; t <= tubes; ++t) set_field(m, I, L, k, t, c[k - 1]);
    }
  }
}

}  // namespace corvala
