// Lateral shifts of the bank tubes: which points move and by how much, the stacking of points
// pushed past a boundary, the bank limits, and the area each shift reports.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sediment/routing/narrow.h"
#include "sediment/routing/widen.h"
#include "sediment/routing/width_fixture.h"

namespace corvala::testing::width {
namespace {

class BankShift : public WidthFixture {};

using Shift = void (*)(Model&, int32_t, int32_t, float&, float);

// A trapezoid 10 ft deep, banks 1:1, water edges at 5 and 95 ft; two tubes split at 50 ft
// unless a case gives three boundaries more.
TEST_F(BankShift, PointsMoveByTheShiftAndReportTheirArea) {
  struct Case {
    const char* name;
    Shift shift;
    int32_t tube;
    std::vector<float> bounds;
    float S;
    std::vector<float> after;  // stations of the points after the shift
    float area;
  };
  const std::vector<Pt> trap = {{0, 10}, {10, 0}, {90, 0}, {100, 10}};
  const Case cases[] = {
      // The left corner moves 2 ft right: the triangle (0,10) (10,0) (12,0), 10 ft2.
      {"narrow left", &NARROW, 1, {5, 50, 95}, 2.0f, {0, 12, 90, 100}, 10.0f},
      // The right corner moves 2 ft left; the first point beyond the water edge adds the
      // bank's trapezoid: 10 x (100 - 88) / 2 = 60.
      {"narrow right", &NARROW, 2, {5, 50, 95}, 2.0f, {0, 10, 88, 100}, 60.0f},
      // A middle tube moves nothing.
      {"narrow middle", &NARROW, 2, {5, 30, 70, 95}, 2.0f, {0, 10, 90, 100}, 0.0f},
      // Pushed past the tube's inner boundary (12 ft): stacked at 12.01.
      {"narrow stacked", &NARROW, 1, {5, 12, 95}, 5.0f, {0, 12.01f, 90, 100}, 10.0f * 0.5f * 2.01f},
      // Pushed past the tube's inner boundary (88 ft): stacked at 88.001; the bank's
      // trapezoid then reaches from there: 10 x (100 - 88.001) / 2.
      {"narrow right stacked", &NARROW, 2, {5, 88, 95}, 5.0f, {0, 10, 88.001f, 100}, 59.995f},
      // A single tube: the left part moves every point of the tube 2 ft right (10), the right
      // part moves them back (-10, the corner's term) and adds the bank's trapezoid (50).
      {"narrow one tube", &NARROW, 1, {5, 95}, 2.0f, {0, 10, 90, 100}, 50.0f},
      // The left corner moves 2 ft left as the last point of the tube: 2 x 10 x 1.5 = 30.
      {"widen left", &WIDEN, 1, {5, 50, 95}, 2.0f, {0, 8, 90, 100}, 30.0f},
      // Pushed past the shifted outer boundary (8.5 ft): stacked at 8.6, as the last point.
      {"widen left stacked", &WIDEN, 1, {10.5f, 50, 95}, 2.0f, {0, 8.6f, 90, 100}, 30.0f},
      // The right corner alone moves 2 ft right and opens the face on a flat bed: no area.
      {"widen right", &WIDEN, 2, {5, 50, 95}, 2.0f, {0, 10, 92, 100}, 0.0f},
      // A shifted outer boundary beyond the bank limit holds the bank.
      {"widen left held", &WIDEN, 1, {1, 50, 95}, 2.0f, {0, 10, 90, 100}, 0.0f},
      {"widen right held", &WIDEN, 2, {5, 50, 99}, 2.0f, {0, 10, 90, 100}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset(Release::v38);
    section(1, trap, 5.0f, 0.0f, 100.0f);
    tubes(1, c.bounds);
    Model& m = model();
    m.XLTI(1) = 0.0f;
    m.XRGHTI(1) = 100.0f;
    float da = -1.0f;
    c.shift(m, 1, c.tube, da, c.S);
    EXPECT_NEAR(da, c.area, 1e-4f);
    const std::vector<Pt> p = points(1);
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_FLOAT_EQ(p[i].x, c.after[i]) << i;
      EXPECT_EQ(p[i].z, trap[i].z);
    }
    EXPECT_EQ(m.NSTUBE1, m.nstube + 1);
  }
}

// A sloping right bank of several points widened: every point within S of the tube moves S
// ft out, the ones pushed past the shifted boundary stack 0.001 ft apart beyond it, and each
// later point adds its trapezoid: 5 x 0.5 |97 - 90 + 92 - 95| = 10.
TEST_F(BankShift, WidenRightBankOfSeveralPoints) {
  section(1, {{0, 10}, {10, 0}, {90, 0}, {95, 5}, {99, 9}, {100, 10}}, 5.0f, 0.0f, 100.0f);
  tubes(1, {5, 50, 97.5f});
  Model& m = model();
  float da = 0.0f;
  WIDEN(m, 1, 2, da, 2.0f);
  const std::vector<Pt> p = points(1);
  EXPECT_FLOAT_EQ(p[2].x, 92.0f);
  EXPECT_FLOAT_EQ(p[3].x, 97.0f);
  EXPECT_FLOAT_EQ(p[4].x, 99.501f);  // 101 pushed back to 97.5 + 2 + 0.001
  EXPECT_FLOAT_EQ(p[5].x, 100.0f);   // beyond the reach of the shift
  EXPECT_NEAR(da, 10.0f + 4.0f * 0.5f * std::fabs(99.501f - 95.0f + 97.0f - 99.0f), 1e-4f);
}

}  // namespace
}  // namespace corvala::testing::width
