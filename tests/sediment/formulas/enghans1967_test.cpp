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
    {15, 0, {1057.048f, 1057.048f, 1057.048f, 739.9334f, 356.7537f, 0.0f, 33.03275f}},  // sand river
    {15, 1, {167133.9f, 167133.9f, 167134.0f, 116993.7f, 56407.71f, 0.0f, 5222.936f}},  // steep gravel
    {15, 2, {3.714087e-05f, 3.714088e-05f, 3.714088e-05f, 2.599861e-05f, 1.253505e-05f, 0.0f, 1.160652e-06f}},  // sluggish
    {15, 3, {63.78203f, 63.78204f, 63.78204f, 44.64742f, 21.52644f, 0.0f, 1.993189f}},  // reversed warm
    {15, 4, {70.46985f, 70.46986f, 70.46987f, 49.32889f, 23.78358f, 0.0f, 2.202183f}},  // hot, gentle bed
    {15, 5, {3208971.0f, 3208972.0f, 3208972.0f, 2246280.0f, 1083028.0f, 0.0f, 100280.4f}},  // torrent
    // clang-format on
};

using EngelundHansen = CapacityCall;

TEST_F(EngelundHansen, CapacitiesAgainstIndependentValues) { expect_table(kReference, 2e-5f); }

// Beside the textbook form f phi = 0.1 theta^2.5 in feet (sediment weighing 2.65 x 62.4
// lb/ft3) on the first tube: the concentration form carries sqrt(theta^2 + 0.15) where the
// textbook has sqrt(theta), 3.6 times the textbook load on the finest class down to 0.68 on
// the coarsest; the unit-width form is the textbook's (the model's g of 32.2 in both).
TEST_F(EngelundHansen, DistanceFromTheTextbookForm) {
  // clang-format off
  constexpr Reference kTextbook =
      {3, 0, {1057.048f, 1057.048f, 1057.048f, 739.9334f, 356.7537f, 0.0f, 33.03275f}};  // Engelund-Hansen in feet
  // clang-format on
  struct Band {
    int32_t code;
    float low, high;
  };
  for (const Band b : {Band{3, 0.67f, 3.7f}, Band{15, 0.99999f, 1.00001f}}) {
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
