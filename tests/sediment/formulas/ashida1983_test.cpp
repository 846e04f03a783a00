// Ashida capacities against values worked out independently (data/capacity_reference.py),
// Iwagaki's critical shear velocity over its five ranges, both sides of r = 1, and the
// proportionality to width and fraction.
#include "sediment/formulas/ashida1983.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

// On the torrent the finest class lies beyond its critical shear (r < 1), the next one just
// short of it; everywhere else r > 1, which the form counts by |1 - r| as well.
constexpr Reference kReference[] = {
    // clang-format off
    {18, 0, {1.202972f, 1.746006f, 2.507184f, 2.513221f, 1.741109f, 0.0f, 0.3472688f}},  // sand river
    {18, 1, {0.1687197f, 0.3441849f, 0.5623178f, 0.5958701f, 0.422108f, 0.0f, 0.08349195f}},  // steep gravel
    {18, 2, {2.485933f, 3.529775f, 5.030913f, 5.05648f, 3.549328f, 0.0f, 0.7618426f}},  // sluggish
    {18, 3, {1.859281f, 2.655072f, 3.784974f, 3.785462f, 2.626106f, 0.0f, 0.532171f}},  // reversed warm
    {18, 4, {17.70439f, 25.15915f, 35.72316f, 35.54712f, 24.45262f, 0.0f, 4.751021f}},  // hot, gentle bed
    {18, 5, {0.1394099f, 0.01411397f, 0.1697097f, 0.2428386f, 0.192066f, 0.0f, 0.0405151f}},  // torrent
    // clang-format on
};

using Ashida = CapacityCall;

TEST_F(Ashida, CapacitiesAgainstIndependentValues) { expect_table(kReference, 5e-5f); }

TEST(AshidaCritical, FiveRangesOfTheGrainSize) {
  struct Case {
    float d, uc;
  };
  const Case cases[] = {
      {0.0002f, 0.2126029f}, {0.001f, 0.884127f}, {0.003f, 0.4062019f},
      {0.006f, 0.973452f},   {0.05f, 2.011219f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ashida_critical_velocity(c.d), c.uc, 1e-6f * c.uc) << c.d;
}

// r = uc^2 / u*^2: with the slope that makes it 1 for the finest class, that class carries
// (next to) nothing, and a slope either side gives it load.
TEST_F(Ashida, ZeroAtTheCriticalShearOnly) {
  const Tube& t = kTubes[5];
  const float critical = 80.9f * kClassMm[0] / (32.175f * t.R);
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
