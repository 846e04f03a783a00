// Total stream power of a link against a hand sum.

#include "sediment/routing/totalqs.h"

#include <gtest/gtest.h>

#include "sediment/routing/width_fixture.h"

namespace corvala::testing::width {
namespace {

class TotalStreamPower : public WidthFixture {};

// Three sections: Q 100, 200, 300 cfs; stations 0, 1000, 2500 ft; conveyances 1000, 2000,
// 4000. By hand: 31.2 (1e6 x 1000 x 2/1e6 + 8e6 x 1000 x 1.25e-6 + 2.7e7 x 1500 x 3.125e-7)
// = 62400 + 312000 + 394875 = 769275. One section alone has no reach and no power.
TEST_F(TotalStreamPower, HandSumOfThreeSections) {
  Model& m = model();
  const float q[] = {100.0f, 200.0f, 300.0f}, sta[] = {0.0f, 1000.0f, 2500.0f},
              k[] = {1000.0f, 2000.0f, 4000.0f};
  for (int32_t i = 1; i <= 3; ++i) {
    m.QTEM(i) = q[i - 1];
    m.STA(i) = sta[i - 1];
    m.CONVY(i) = k[i - 1];
  }
  m.NSECW = 3;
  float sp = -1.0f;
  TOTALQS(m, sp);
  EXPECT_NEAR(sp, 769275.0f, 0.1f);
  m.NSECW = 1;
  TOTALQS(m, sp);
  EXPECT_EQ(sp, 0.0f);
  m.NSECW = 0;
  TOTALQS(m, sp);
  EXPECT_EQ(sp, 0.0f);
}

}  // namespace
}  // namespace corvala::testing::width
