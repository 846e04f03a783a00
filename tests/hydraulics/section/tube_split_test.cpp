#include "hydraulics/section/tube_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/section_fixture.h"

namespace corvala {
namespace {

using testing::Pt;
using testing::rectangle;
using testing::set_work_section;

constexpr float kQ = 600.0f;

// Section 1 of a one-section link, split at the given division lines.
class TubeSplitTest : public testing::SharedModel {
 protected:
  Model& setup(const std::vector<Pt>& pts, float n, const std::vector<float>& lines,
               int32_t law = 1) {
    Model& m = fresh(Release::v38);
    m.CURLINK = 1;
    m.II(1) = 1;
    m.NSECW = 1;
    m.IFRLAW = law;
    m.IBEDLV = 0;
    m.FFACT(1, 1) = n;
    set_work_section(m, 1, pts, n);
    m.QTEM(1) = kQ;
    m.NDIV(1) = static_cast<int32_t>(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) m.DL(1, static_cast<int32_t>(k) + 1) = lines[k];
    m.TUBESW = 1.0f;
    return m;
  }
  static float eval(Model& m, float ws) {
    float A, R, D, W, K;
    GEOMTRY(m, 1, A, R, D, W, K, ws);
    return A;
  }
};

double conveyance(int32_t law, double a, double r, double n) {
  if (law == 1) return 1.486 * a * std::pow(r, 0.666667) / n;
  if (law == 2) return a * n * std::sqrt(r);
  return a * std::sqrt(257.6 * r / n);
}

void expect_rel(double got, double want, const char* what, int32_t k) {
  EXPECT_NEAR(got, want, 2e-5 * std::fabs(want) + 1e-4) << what << " of tube " << k;
}

// Expected tube: area, top width and wetted perimeter from the section's geometry.
struct Tube {
  double a, w, p;
};

// The tube arrays against the tubes' own geometry: radius a/p, conveyance of one strip
// under the law, discharge shared by conveyance (equally when no tube conveys).
void expect_tubes(const Model& m, const std::vector<Tube>& want, int32_t law, double n) {
  const auto nt = static_cast<int32_t>(want.size());
  std::vector<double> k(nt, 0.0);
  double cs = 0.0;
  for (int32_t t = 0; t < nt; ++t) {
    if (want[t].a > 0 && want[t].p > 0) k[t] = conveyance(law, want[t].a, want[t].a / want[t].p, n);
    cs += k[t];
  }
  for (int32_t t = 0; t < nt; ++t) {
    const int32_t K = t + 1;
    expect_rel(m.AA(K), want[t].a, "area", K);
    expect_rel(m.WW(K), want[t].w, "width", K);
    expect_rel(m.RR(K), k[t] > 0 ? want[t].a / want[t].p : 0.0, "radius", K);
    expect_rel(m.CONV(K), k[t], "conveyance", K);
    expect_rel(m.DISCHAR(K), cs > 0 ? k[t] * kQ / cs : kQ / nt, "discharge", K);
  }
}

// A rectangle 60 ft wide and 3 ft deep cut into n tubes of equal width (the last line on the
// right bank): every tube holds its share of area and width; the left bank's wetted height
// belongs to tube 1 and the right bank's to tube n, so the inner tubes carry exactly 1/n of
// the section's conveyance. The
// tubes hold all the area and the whole discharge, and the split leaves the section's own
// results as they are without it.
TEST_F(TubeSplitTest, RectangleSplitsIntoEqualShares) {
  const double b = 60, y = 3;
  for (int32_t law : {1, 2, 3}) {
    const float rough = law == 1 ? 0.03f : law == 2 ? 50.0f : 0.05f;
    for (int32_t n : {1, 3, 10}) {
      SCOPED_TRACE(::testing::Message() << "law " << law << ", " << n << " tubes");
      std::vector<float> lines;
      std::vector<Tube> want;
      for (int32_t t = 1; t <= n; ++t) {
        lines.push_back(static_cast<float>(b * t / n));
        want.push_back({b / n * y, b / n, b / n + (t == 1 ? y : 0.0) + (t == n ? y : 0.0)});
      }
      Model& m = setup(rectangle(60, 10), rough, lines, law);
      float A0, R0, D0, W0, K0;
      m.TUBESW = 0.0f;
      GEOMTRY(m, 1, A0, R0, D0, W0, K0, 3.0f);
      m.TUBESW = 1.0f;
      float A, R, D, W, K;
      GEOMTRY(m, 1, A, R, D, W, K, 3.0f);
      EXPECT_EQ(A, A0);
      EXPECT_EQ(R, R0);
      EXPECT_EQ(D, D0);
      EXPECT_EQ(W, W0);
      EXPECT_EQ(K, K0);
      expect_tubes(m, want, law, rough);
      double sa = 0, sw = 0, sq = 0;
      for (int32_t t = 1; t <= n; ++t) {
        sa += m.AA(t);
        sw += m.WW(t);
        sq += m.DISCHAR(t);
        if (t > 1 && t < n) expect_rel(m.CONV(t), K / n, "share of the section conveyance", t);
      }
      EXPECT_NEAR(sa, A, 1e-4 * A);
      EXPECT_NEAR(sw, W, 1e-4 * W);
      EXPECT_NEAR(sq, kQ, 1e-4 * kQ);
    }
  }
}

// The placements of division lines, each against the tubes' own geometry: a trapezoid
// (bed 10..30 at 0, banks to 10 ft at 0 and 40; at stage 5 the water edges lie at 5 and 35)
// and two channels either side of a dry island (water edges at 1, 7, 13 and 19).
TEST_F(TubeSplitTest, DivisionLinesCloseTheirTubes) {
  const std::vector<Pt> trap{{0, 10}, {10, 0}, {30, 0}, {40, 10}};
  const std::vector<Pt> island{{-4, 6}, {0, 6},  {2, 0},  {6, 0}, {8, 6},
                               {12, 6}, {14, 0}, {18, 0}, {20, 6}};
  const double bank = std::sqrt(50.0);  // wet trapezoid bank
  const double side = std::sqrt(10.0);  // wet island-channel bank
  const double channel = 4 + 2 * side;  // perimeter of one island channel
  struct Case {
    const char* name;
    std::vector<Pt> pts;
    float ws;
    std::vector<float> lines;
    std::vector<Tube> tubes;
  };
  const std::vector<Case> cases{
      {"one line at the right water edge", trap, 5, {35}, {{125, 30, 20 + 2 * bank}}},
      {"one line at the last point", trap, 5, {40}, {{125, 30, 20 + 2 * bank}}},
      {"one line on the right wall", trap, 5, {41}, {{125, 30, 20 + 2 * bank}}},
      {"two lines in the bed trapezoid; the rest in no tube",
       trap,
       5,
       {15, 25},
       {{37.5, 10, 5 + bank}, {50, 10, 10}}},
      {"a line inside the left wedge",
       trap,
       5,
       {7.5, 41},
       {{0.5 * 2.5 * 2.5, 2.5, std::sqrt(2 * 2.5 * 2.5)},
        {125 - 3.125, 27.5, 20 + bank + std::sqrt(2 * 2.5 * 2.5)}}},
      {"a line inside the right wedge",
       trap,
       5,
       {32.5, 41},
       {{125 - 3.125, 27.5, 20 + bank + std::sqrt(2 * 2.5 * 2.5)},
        {3.125, 2.5, std::sqrt(2 * 2.5 * 2.5)}}},
      {"lines in a dry stretch, left of the first edge, outside the section",
       island,
       3,
       {-2, 0.5, 10, 20, 50},
       {{0, 0, 0}, {0, 0, 0}, {15, 6, channel}, {15, 6, channel}, {0, 0, 0}}},
      // Lines out of order: each closes its tube in the segment that holds it.
      {"lines out of order",
       trap,
       5,
       {25, 7.5},
       {{125 - 3.125 - 37.5, 17.5, 15 + bank - std::sqrt(2 * 2.5 * 2.5)},
        {0.5 * 2.5 * 2.5, 2.5, std::sqrt(2 * 2.5 * 2.5)}}},
      {"dry section: no tube conveys, the discharge is shared equally",
       trap,
       -1,
       {15, 41},
       {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = setup(c.pts, 0.03f, c.lines);
    eval(m, c.ws);
    expect_tubes(m, c.tubes, 1, 0.03);
  }
}

// A tube takes the mean roughness of the two cells of the segment where its line closes it;
// a zero there is filled from the section roughness and stays filled.
TEST_F(TubeSplitTest, TubeRoughnessIsTheClosingSegmentsMean) {
  Model& m = setup({{0, 10}, {10, 0}, {30, 0}, {40, 10}}, 0.03f, {41});
  m.RN(1, 6) = 0.05f;  // last point
  m.RN(1, 7) = 0.0f;   // right wall: no strip of the walk reaches it
  eval(m, 5.0f);
  EXPECT_EQ(m.RN(1, 7), 0.03f);
  const double a = 125, r = a / (20 + 2 * std::sqrt(50.0));
  expect_rel(m.CONV(1), conveyance(1, a, r, 0.04), "conveyance", 1);
  expect_rel(m.DISCHAR(1), kQ, "discharge", 1);
}

// The tube arrays are cleared at every evaluation and stay zero unless the switch is exactly
// 1.0 and the section has lines; a section with more than ten lines is split into ten tubes.
TEST_F(TubeSplitTest, SwitchOffClearsAndTenTubesAtMost) {
  for (float sw : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(sw);
    Model& m = setup({{0, 10}, {10, 0}, {30, 0}, {40, 10}}, 0.03f, {15, 25, 41});
    if (sw == 1.0f) m.NDIV(1) = 0;
    m.TUBESW = sw;
    for (int32_t k = 1; k <= JNPART; ++k)
      m.AA(k) = m.RR(k) = m.WW(k) = m.CONV(k) = m.DISCHAR(k) = 7;
    eval(m, 5.0f);
    for (int32_t k = 1; k <= JNPART; ++k) {
      EXPECT_EQ(m.AA(k), 0.0f);
      EXPECT_EQ(m.RR(k), 0.0f);
      EXPECT_EQ(m.WW(k), 0.0f);
      EXPECT_EQ(m.CONV(k), 0.0f);
      EXPECT_EQ(m.DISCHAR(k), 0.0f);
    }
  }

  // Twelve lines 2.5 ft apart from 7.5 ft: tubes 1..10 end at 7.5 .. 30; the lines at 32.5
  // and 35 are passed over.
  std::vector<float> lines;
  for (int32_t k = 1; k <= 12; ++k) lines.push_back(5.0f + 2.5f * static_cast<float>(k));
  Model& m = setup({{0, 10}, {10, 0}, {30, 0}, {40, 10}}, 0.03f, lines);
  eval(m, 5.0f);
  expect_rel(m.AA(1), 3.125, "area", 1);
  expect_rel(m.AA(10), 12.5, "area", 10);
  double sa = 0, sq = 0;
  for (int32_t k = 1; k <= 10; ++k) sa += m.AA(k), sq += m.DISCHAR(k);
  EXPECT_NEAR(sa, 125 - 12.5, 1e-3);
  EXPECT_NEAR(sq, kQ, 1e-3);
}

}  // namespace
}  // namespace corvala
