// Brownlie capacities against values worked out independently (data/capacity_reference.py,
// with the characteristic grain sizes interpolated there), both sides of the critical grain
// Froude number, and the distance from the textbook form.
#include "sediment/formulas/brownlie1981.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

// The sluggish tube lies below the critical grain Froude number and still carries load; the
// coarser a class, the more it carries.
constexpr Reference kReference[] = {
    // clang-format off
    {10, 0, {152.7652f, 384.0823f, 965.6601f, 1699.505f, 2060.146f, 0.0f, 1205.797f}},  // sand river
    {10, 1, {8393.757f, 21103.59f, 53058.67f, 93380.12f, 113195.8f, 0.0f, 66253.12f}},  // steep gravel
    {10, 2, {0.003171602f, 0.007974044f, 0.02004835f, 0.03528391f, 0.0427713f, 0.0f, 0.02503391f}},  // sluggish
    {10, 3, {26.46541f, 66.53935f, 167.2933f, 294.4263f, 356.9048f, 0.0f, 208.8953f}},  // reversed warm
    {10, 4, {21.47916f, 54.00292f, 135.7742f, 238.9545f, 289.6616f, 0.0f, 169.5381f}},  // hot, gentle bed
    {10, 5, {74471.93f, 187237.4f, 470752.4f, 828496.4f, 1004307.0f, 0.0f, 587817.6f}},  // torrent
    // clang-format on
};

// d50 of the bed of every tube state (ft), from the script.
constexpr float kD50 = 0.001209224f;

using Brownlie = CapacityCall;

TEST_F(Brownlie, CapacitiesAgainstIndependentValues) {
  FormulaTube::expect_table(
      kReference, [](int32_t state) -> Model& { return tube(kTubes[state]); }, 5e-5f, 0.0f,
      [](const Model& m, const Reference&) {
        EXPECT_NEAR(m.D50(kSection), kD50, 1e-6f * kD50);  // refreshed for the section
      });
}

// The load grows with |F - Fo| on either side of the critical grain Froude number and
// vanishes where the two meet (0.4476761 ft/s on the first tube).
TEST_F(Brownlie, BothSidesOfTheCriticalFroudeNumber) {
  constexpr float kCritical = 0.44767613f;
  auto load = [&](float V) {
    Model& m = tube(kTubes[0]);
    m.VTUBE = V;
    run(m, 10);
    return m.QTI(4);
  };
  const float far_below = load(0.1f * kCritical), below = load(0.8f * kCritical);
  const float above = load(1.2f * kCritical), far_above = load(2.0f * kCritical);
  EXPECT_LT(load(kCritical), 1e-6f * above);
  EXPECT_GT(below, 0.0f);
  EXPECT_GT(far_below, below);
  EXPECT_GT(far_above, above);
  // |F - Fo|^1.978 is nearly symmetric: 20 per cent either side gives nearly the same load.
  EXPECT_NEAR(below / above, 1.0f, 1e-3f);
}

// The textbook form applies one concentration from the median size to the whole bed, with the
// depth ratio in consistent units. The model's form takes the class diameter in mm against the
// radius in ft, so class k carries (DX(k) / d50 in ft)^0.3301 times the textbook load: 3.2
// times on the finest class, 12.8 on the coarsest.
TEST_F(Brownlie, DistanceFromTheTextbookForm) {
  // clang-format off
  // clang-format off
  constexpr Reference kTextbook =
      {10, 0, {47.20381f, 94.40762f, 188.8152f, 264.3413f, 254.9006f, 0.0f, 94.40762f}};  // Brownlie on the median, in feet
  // clang-format on
  // clang-format on
  Model& m = tube(kTubes[0]);
  run(m, 10);
  for (int32_t k = 1; k <= kClasses; ++k) {
    if (kTextbook.qti[k - 1] == 0.0f) continue;
    const double ratio = std::pow(kClassMm[k - 1] / kD50, 0.3301);
    EXPECT_NEAR(m.QTI(k) / kTextbook.qti[k - 1], ratio, 5e-5 * ratio) << k;
  }
}

}  // namespace
}  // namespace corvala::testing
