#include "hydraulics/section/reach_spacing.h"

#include <cmath>

#include "input/errwar.h"

namespace corvala {

namespace {

// Conveyance ratios of neighbouring sections beyond which a step's averaged friction slope
// no longer stands for the reach.
constexpr float kLowestRatio = 0.7f;
constexpr float kHighestRatio = 1.4f;
// The Froude numbers by which the profile tells sub- from supercritical flow; a section put
// at its critical stage lies between them.
constexpr float kSubcritical = 0.99f;
constexpr float kSupercritical = 1.01f;

}  // namespace

void check_reach(Model& m, int32_t L, int32_t I, float fr_down, float fr_up) {
  if (m.Q(I, L) == 0.0f && m.Q(I + 1, L) == 0.0f) return;
  const float ratio = m.RK(I + 1, L) / m.RK(I, L);
  // The regime does not depend on the direction of the flow.
  const float a = std::fabs(fr_down), b = std::fabs(fr_up);
  const bool crossing =
      (a < kSubcritical && b > kSupercritical) || (b < kSubcritical && a > kSupercritical);
  if (!(ratio < kLowestRatio || ratio > kHighestRatio || crossing)) return;
  report_per_place(m, err::ReachTooCoarse, m.LNKNAM(L), I, crossing ? -ratio : ratio);
}

}  // namespace corvala
