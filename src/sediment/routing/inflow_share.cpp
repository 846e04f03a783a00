/*
 * Recomputes each tube's capacity per size class at the link's first section, then re-splits the
 * link's summed inflow for each class in proportion to those capacities. Totals per tube serve as
 * a fallback when a class has no usable capacity sum.
 */
#include "sediment/routing/inflow_share.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sediment/routing/sedlod.h"
#include "sediment/routing/timestp.h"

namespace corvala {
namespace {

using TubeClass = std::array<std::array<float, JNFRAC + 1>, JNTUBE + 1>;

// Capacity of every tube and class at the upstream section, without the formula tables.
void upstream_capacities(Model& m, int32_t ntube, int32_t nfrac, TubeClass& cap) {
  // Printing is switched off for these capacity calls and restored below, so the trial leaves
  // ISEDPR unchanged.
  const int32_t printed = m.ISEDPR;
  m.ISEDPR = 0;
  for (int32_t t = 1; t <= ntube; ++t) {
    if (m.ITM1 <= 1) {
      first_step_composition(m, 1, false);
    } else {
      tube_composition(m, 1, t);
    }
    sedlod_capacity(m, 1, t);
    for (int32_t k = 1; k <= nfrac; ++k) cap[t][k] = std::fabs(m.QTI(k));
  }
  m.ISEDPR = printed;
}

// A zero, negative, NaN or infinite sum cannot be divided by and sends the class to the next
// fallback.
bool usable(float sum) { return sum > 0.0f && std::isfinite(sum); }

}  // namespace

void share_inflow_by_capacity(Model& m) {
  const int32_t ntube = std::clamp(m.nstube, 0, JNTUBE);
  const int32_t nfrac = std::clamp(m.NFRAC, 0, JNFRAC);
  if (ntube < 2 || m.NSECW < 1) return;
  TubeClass cap{};
  upstream_capacities(m, ntube, nfrac, cap);
  std::array<float, JNTUBE + 1> total{};
  float all = 0.0f;
  for (int32_t t = 1; t <= ntube; ++t) {
    for (int32_t k = 1; k <= nfrac; ++k) total[t] = total[t] + cap[t][k];
    all = all + total[t];
  }
  const int32_t L = m.CURLINK;
  for (int32_t k = 1; k <= nfrac; ++k) {
    float inflow = 0.0f;
    float sum = 0.0f;
    for (int32_t t = 1; t <= ntube; ++t) {
      inflow = inflow + m.SEDIN(t, k, L);
      sum = sum + cap[t][k];
    }
    for (int32_t t = 1; t <= ntube; ++t) {
      // Example: class capacities 0 and 0 but tube totals 3 and 1 give shares 0.75 and 0.25.
      float share = 1.0f / static_cast<float>(ntube);
      if (usable(sum)) {
        share = cap[t][k] / sum;
      } else if (usable(all)) {
        share = total[t] / all;
      }
      // The shares sum to one, so the class's total inflow is kept.
      m.SEDIN(t, k, L) = inflow * share;
    }
  }
}

}  // namespace corvala
