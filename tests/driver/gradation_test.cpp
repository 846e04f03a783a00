#include "driver/gradation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "driver/prep_fixture.h"

namespace corvala {
namespace {

using testing::records_of;

constexpr float kFtPerMm = 0.0032808396f;

class PrepGradation : public testing::PrepFixture {
 protected:
  // Link L of the given medians (mm, from the downstream end) and two size classes whose
  // fractions are (d, 1 - d) with d the median in mm / 10.
  static void set_link(Model& m, int32_t L, const std::vector<float>& d50_mm) {
    m.II(L) = static_cast<int32_t>(d50_mm.size());
    for (int32_t I = 1; I <= m.II(L); ++I) {
      m.D50R(I, L) = d50_mm[I - 1] * kFtPerMm;
      m.PT(I, 1, L) = d50_mm[I - 1] / 10.0f;
      m.PT(I, 2, L) = 1.0f - d50_mm[I - 1] / 10.0f;
    }
  }
};

// Interior sections take the mean of themselves and the section below, the upstream end
// the values of the section below it, the downstream end its own; a link of one section
// keeps its own (there is no section below its upstream end).
TEST_F(PrepGradation, MeansOfNeighboursAndTheEndRules) {
  struct Case {
    std::vector<float> d50r, d50p;
  };
  const std::vector<Case> cases = {
      {{1, 2, 4, 8}, {1, 1.5f, 3, 4}},
      {{1, 2}, {1, 1}},
      {{3}, {3}},
      {{2, 0, 4}, {2, 1, 0}},  // a section without a distribution: its neighbours halve
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d50r.size());
    Model& m = setup();
    m.LINKS = 1;
    m.NFRAC = 2;
    set_link(m, 1, c.d50r);
    m.ACF(1, 1) = 7.0f;
    initial_gradation(m);
    for (int32_t I = 1; I <= m.II(1); ++I) {
      const float want = c.d50p[I - 1];
      EXPECT_FLOAT_EQ(m.D50P(I, 1) / kFtPerMm, want) << I;
      EXPECT_EQ(m.D50PP(I, 1), m.D50P(I, 1));
      EXPECT_FLOAT_EQ(m.PTPT(I, 1, 1), want / 10.0f) << I;
      if (want != 0.0f) {
        EXPECT_FLOAT_EQ(m.PTPT(I, 1, 1) + m.PTPT(I, 2, 1), 1.0f) << I;
      }
      EXPECT_EQ(m.ACF(I, 1), 0.0f);
    }
  }
}

// A link of the full 300 sections: the upstream end reads section 299, nothing beyond.
TEST_F(PrepGradation, FullLengthLink) {
  Model& m = setup();
  m.LINKS = 1;
  m.NFRAC = 1;
  std::vector<float> d(300);
  for (int k = 0; k < 300; ++k) d[k] = static_cast<float>(k + 1);
  set_link(m, 1, d);
  initial_gradation(m);
  EXPECT_FLOAT_EQ(m.D50P(300, 1) / kFtPerMm, 299.0f);
  EXPECT_FLOAT_EQ(m.D50P(299, 1) / kFtPerMm, 298.5f);
}

// One echo line per section, links in order, from the downstream end; bridges cleared in
// release 3.8 and kept in 3.6, which has read its pier cards before.
TEST_F(PrepGradation, EchoLinesAndBridgeMarks) {
  for (Release r : {Release::v38, Release::v36}) {
    Model& m = setup(r);
    m.LINKS = 2;
    m.NFRAC = 2;
    set_link(m, 1, {1, 2});
    set_link(m, 2, {4, 4, 4});
    m.IBRID(2, 2) = 1;
    initial_gradation(m);
    EXPECT_EQ(m.IBRID(2, 2), r == Release::v36 ? 1 : 0);
    const auto echo = records_of(out(kEchoLog));
    ASSERT_EQ(echo.size(), 5u);
    const std::vector<std::pair<int, int>> order = {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}};
    for (std::size_t n = 0; n < order.size(); ++n) {
      int I = 0, L = 0;
      float mm = 0.0f;
      ASSERT_EQ(std::sscanf(echo[n].c_str(), " sec= %d link= %d d50r(mm)= %f", &I, &L, &mm), 3)
          << echo[n];
      EXPECT_EQ(I, order[n].first);
      EXPECT_EQ(L, order[n].second);
      EXPECT_NEAR(mm, m.D50PP(I, L) / kFtPerMm, 1e-5f);
    }
  }
}

}  // namespace
}  // namespace corvala
