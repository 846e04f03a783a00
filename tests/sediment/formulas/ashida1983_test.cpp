// Ashida capacities against values worked out independently (data/capacity_reference.py),
// every length in feet; Iwagaki's critical shear velocity over its five ranges, both sides of
// r = 1, and the proportionality to width and fraction.
#include "sediment/formulas/ashida1983.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

constexpr Reference kReference[] = {
    // clang-format off
    {18, 0, {1671.49f, 1180.093f, 836.8088f, 417.1768f, 143.9695f, 0.0f, 5.540044f}},  // sand river
    {18, 1, {10532.7f, 7447.203f, 5268.377f, 2610.635f, 892.0016f, 0.0f, 41.02817f}},  // steep gravel
    {18, 2, {0.61288f, 1.325186f, 1.438093f, 1.063504f, 0.6113672f, 0.0f, 0.4096334f}},  // sluggish
    {18, 3, {437.9013f, 307.7009f, 218.7601f, 109.7615f, 38.02258f, 0.0f, 0.4449855f}},  // reversed warm
    {18, 4, {867.119f, 603.2373f, 427.923f, 214.0588f, 72.84111f, 0.0f, 2.734479f}},  // hot, gentle bed
    {18, 5, {21590.26f, 15266.72f, 10796.98f, 5346.277f, 1824.079f, 0.0f, 84.43555f}},  // torrent
    // clang-format on
};

using Ashida = CapacityCall;

TEST_F(Ashida, CapacitiesAgainstIndependentValues) { expect_table(kReference, 5e-5f); }

TEST(AshidaCritical, FiveRangesOfTheGrainSize) {
  struct Case {
    float d, uc;
  };
  const Case cases[] = {
      {4e-05f, 0.01722173f}, {0.0008f, 0.05022366f}, {0.0025f, 0.06716513f},
      {0.006f, 0.167155f},   {0.02f, 0.2303996f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ashida_critical_velocity(c.d), c.uc, 1e-6f * c.uc) << c.d;
}

// r = uc^2 / u*^2: with the slope that makes it 1 for the finest class, that class carries
// (next to) nothing, and a slope either side gives it load.
TEST_F(Ashida, ZeroAtTheCriticalShearOnly) {
  const Tube& t = kTubes[5];
  const float uc = ashida_critical_velocity(kClassMm[0] * physics::kFootPerMm);
  const float critical = uc * uc / (32.175f * t.R);
  auto load = [&](float S) {
    Model& m = tube(t);
    m.SFTUBE = S;
    run(m, 18);
    return m.QTI(1);
  };
  const float below = load(0.5f * critical), above = load(2.0f * critical);
  EXPECT_GT(below, 0.0f);
  EXPECT_GT(above, 0.0f);
  EXPECT_LT(load(critical), 1e-5f * std::min(below, above));
}

TEST_F(Ashida, ProportionalToWidthAndFraction) {
  Model& m = tube(kTubes[0]);
  run(m, 18);
  const float base = m.QTI(4);
  m.WTUBE = 3.0f * m.WTUBE;
  run(m, 18);
  EXPECT_NEAR(m.QTI(4), 3.0f * base, 1e-5f * base);
  m.WTUBE = kTubes[0].W;
  m.FB(4) = 0.5f * m.FB(4);
  run(m, 18);
  EXPECT_NEAR(m.QTI(4), 0.5f * base, 1e-5f * base);
}

}  // namespace
}  // namespace corvala::testing
