#include "hydraulics/section/reach_spacing.h"

#include <algorithm>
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

// Whether a point of network section I of link L stands in a pier hole.
bool pier_holes(const Model& m, int32_t I, int32_t L) {
  if (m.IBRID(I, L) != 1) return false;
  const int32_t n = std::clamp(static_cast<int32_t>(m.BOTBRA(I, L, 1)), 0, JCELLS - 3);
  for (int32_t p = 3; p <= n + 2; ++p)
    if (m.pier_cut(I, L, p) > 0.0f) return true;
  return false;
}

}  // namespace

void check_reach(Model& m, int32_t L, int32_t I, float fr_down, float fr_up) {
  if (m.Q(I, L) == 0.0f && m.Q(I + 1, L) == 0.0f) return;
  const float ratio = m.RK(I + 1, L) / m.RK(I, L);
  // The regime does not depend on the direction of the flow.
  const float a = std::fabs(fr_down), b = std::fabs(fr_up);
  const bool crossing =
      (a < kSubcritical && b > kSupercritical) || (b < kSubcritical && a > kSupercritical);
  if (!(ratio < kLowestRatio || ratio > kHighestRatio || crossing)) return;
  const bool holes = pier_holes(m, I, L) || pier_holes(m, I + 1, L);
  report_per_place(m, holes ? err::ReachTooCoarseAtPiers : err::ReachTooCoarse, m.LNKNAM(L), I,
                   crossing ? -ratio : ratio);
}

}  // namespace corvala
