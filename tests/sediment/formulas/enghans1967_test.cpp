// Engelund-Hansen capacities against values worked out independently
// (data/capacity_reference.py) and their distance from the textbook form.
#include "sediment/formulas/enghans1967.h"

#include <gtest/gtest.h>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

// No threshold: every class with material carries load, in proportion to its fraction.
constexpr Reference kReference[] = {
    // clang-format off
    {3, 0, {3804.288f, 2691.314f, 1906.649f, 950.8419f, 333.6729f, 0.0f, 22.50977f}},  // sand river
    {3, 1, {1901847.0f, 1344815.0f, 950946.2f, 470729.8f, 160533.0f, 0.0f, 7477.032f}},  // steep gravel
    {3, 2, {3.851523e-05f, 5.347593e-05f, 7.527129e-05f, 7.442662e-05f, 5.073298e-05f, 0.0f, 9.394125e-06f}},  // sluggish
    {3, 3, {270.9017f, 192.439f, 138.5429f, 73.25812f, 30.5382f, 0.0f, 3.903347f}},  // reversed warm
    {3, 4, {68.03744f, 48.9823f, 37.00095f, 22.39353f, 11.63985f, 0.0f, 1.897291f}},  // hot, gentle bed
    {3, 5, {5.071583e+07f, 3.586153e+07f, 2.535796e+07f, 1.255161e+07f, 4279257.0f, 0.0f, 198188.9f}},  // torrent
    {15, 0, {12.68833f, 12.68833f, 12.68833f, 8.881832f, 4.282312f, 0.0f, 0.3965104f}},  // sand river
    {15, 1, {2006.201f, 2006.202f, 2006.202f, 1404.341f, 677.093f, 0.0f, 62.6938f}},  // steep gravel
    {15, 2, {4.458225e-07f, 4.458226e-07f, 4.458226e-07f, 3.120758e-07f, 1.504651e-07f, 0.0f, 1.393196e-08f}},  // sluggish
    {15, 3, {0.7656111f, 0.7656112f, 0.7656113f, 0.5359278f, 0.2583938f, 0.0f, 0.02392535f}},  // reversed warm
    {15, 4, {0.8458888f, 0.8458889f, 0.845889f, 0.5921221f, 0.2854875f, 0.0f, 0.02643403f}},  // hot, gentle bed
    {15, 5, {38519.07f, 38519.07f, 38519.08f, 26963.35f, 13000.19f, 0.0f, 1203.721f}},  // torrent
    // clang-format on
};

using EngelundHansen = CapacityCall;

TEST_F(EngelundHansen, CapacitiesAgainstIndependentValues) { expect_table(kReference, 2e-5f); }

// Beside the textbook form f phi = 0.1 theta^2.5 in feet (sediment weighing 2.65 x 62.4
// lb/ft3) on the first tube: the concentration form carries sqrt(theta^2 + 0.15) where the
// textbook has sqrt(theta), 3.6 times the textbook load on the finest class down to 0.68 on
// the coarsest; the unit-width form takes the diameter in mm where feet belong and, with its
// factor 26136 for 7143.6, lands at 26136 / 7143.6 / 304.8 = 1.2 per cent of it.
TEST_F(EngelundHansen, DistanceFromTheTextbookForm) {
  // clang-format off
  // clang-format off
  constexpr Reference kTextbook =
      {3, 0, {1057.048f, 1057.048f, 1057.048f, 739.9334f, 356.7537f, 0.0f, 33.03275f}};  // Engelund-Hansen in feet
  // clang-format on
  // clang-format on
  struct Band {
    int32_t code;
    float low, high;
  };
  for (const Band b : {Band{3, 0.67f, 3.7f}, Band{15, 0.012f, 0.01201f}}) {
    Model& m = tube(kTubes[0]);
    run(m, b.code);
    for (int32_t k = 1; k <= kClasses; ++k) {
      if (kTextbook.qti[k - 1] == 0.0f) continue;
      const float ratio = m.QTI(k) / kTextbook.qti[k - 1];
      EXPECT_GT(ratio, b.low) << "code " << b.code << " class " << k;
      EXPECT_LT(ratio, b.high) << "code " << b.code << " class " << k;
    }
  }
  Model& m = tube(kTubes[0]);
  run(m, 3);
  EXPECT_NEAR(m.QTI(1) / kTextbook.qti[0], 3.599f, 0.001f);
  EXPECT_NEAR(m.QTI(7) / kTextbook.qti[6], 0.6815f, 0.001f);
}

}  // namespace
}  // namespace corvala::testing
