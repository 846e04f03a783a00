// Brownlie capacities against values worked out independently (data/capacity_reference.py,
// with the characteristic grain sizes interpolated there), nothing below the critical grain
// Froude number, and the distance from the textbook form.
#include "sediment/formulas/brownlie1981.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

// The sluggish tube lies below the critical grain Froude number and carries nothing; elsewhere
// the coarser a class, the more it carries.
constexpr Reference kReference[] = {
    // clang-format off
    {10, 0, {23.12336f, 58.13678f, 146.1675f, 257.2462f, 311.8349f, 0.0f, 182.516f}},  // sand river
    {10, 1, {1270.524f, 3194.354f, 8031.247f, 14134.52f, 17133.92f, 0.0f, 10028.43f}},  // steep gravel
    {10, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},  // sluggish
    {10, 3, {4.005947f, 10.07176f, 25.32242f, 44.56596f, 54.02304f, 0.0f, 31.61952f}},  // reversed warm
    {10, 4, {3.251201f, 8.174173f, 20.55151f, 36.16945f, 43.84475f, 0.0f, 25.6622f}},  // hot, gentle bed
    {10, 5, {11272.47f, 28341.26f, 71255.63f, 125405.7f, 152017.3f, 0.0f, 88975.25f}},  // torrent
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

// Nothing at or below the critical grain Froude number (0.4476761 ft/s on the first tube), a
// load growing with F - Fo above it.
TEST_F(Brownlie, NothingBelowTheCriticalFroudeNumber) {
  constexpr float kCritical = 0.44767613f;
  auto load = [&](float V) {
    Model& m = tube(kTubes[0]);
    m.VTUBE = V;
    run(m, 10);
    return m.QTI(4);
  };
  for (const float share : {0.0f, 0.1f, 0.8f, 0.999f}) EXPECT_EQ(load(share * kCritical), 0.0f);
  const float above = load(1.2f * kCritical), far_above = load(2.0f * kCritical);
  EXPECT_GT(above, 0.0f);
  EXPECT_GT(far_above, above);
}

// The textbook form applies one concentration from the median size to the whole bed. The
// model's form takes each class's own diameter (in ft, like the radius) in the depth ratio, so
// class k carries (d_k / d50)^0.3301 times the textbook load: 0.48 times on the finest class,
// 1.9 on the coarsest.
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
    const double ratio = std::pow(kClassMm[k - 1] * 0.0032808396 / kD50, 0.3301);
    EXPECT_NEAR(m.QTI(k) / kTextbook.qti[k - 1], ratio, 5e-5 * ratio) << k;
  }
}

}  // namespace
}  // namespace corvala::testing
