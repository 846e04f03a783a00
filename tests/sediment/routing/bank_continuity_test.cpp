// The bank path of the continuity: narrowing and widening blocks with their worked values,
// limits, guards and the bisection; and the flagged branch of the bed change.

#include "sediment/routing/bank_continuity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "sediment/routing/width_fixture.h"
#include "textio/stop.h"

namespace corvala::testing::width {
namespace {

class BankContinuity : public WidthFixture {
 protected:
  // Three working sections of the same shape 100 ft apart, two tubes, tube depth h in both
  // tubes of every section; the middle section is the one tested.
  Model& link(const std::vector<Pt>& pts, std::vector<float> bounds, float h = 2.0f) {
    Model& m = model();
    for (int32_t J = 1; J <= 3; ++J) {
      section(J, pts, 5.0f, 100.0f * static_cast<float>(J - 1), 100.0f);
      tubes(J, bounds);
      for (int32_t t = 1; t <= m.nstube; ++t) m.HYDRAST(J, t) = h;
    }
    m.TKA(2, 1) = 100.0f;
    return m;
  }
  static BankTerms terms(std::vector<float> net, float dx = 100.0f) {
    BankTerms b;
    b.dx1 = dx;
    b.dx2 = dx;
    for (std::size_t k = 0; k < net.size(); ++k) b.net[k + 1] = net[k];
    return b;
  }
  // A channel 4 ft deep between 110 and 190 ft with flat banks at 0 ft: the left one from
  // the first point (0 ft) to 100 ft, the right one from 195 ft to the last point (300 ft).
  static std::vector<Pt> flat_banks() {
    return {{0, 0}, {100, 0}, {110, -4}, {190, -4}, {195, 0}, {300, 0}};
  }
};

// Af = 0.6 x 0.125 x 200 x 8 = 120 ft2: each class advances the bank by its imbalance over Af,
// of either sign, without limit; a section with both flags narrows.
TEST_F(BankContinuity, NarrowingAdvancesByImbalanceOverBankFace) {
  struct Case {
    std::vector<float> net;
    int32_t widen_flag;
    float be;
  };
  const Case cases[] = {
      {{60.0f}, 0, 0.5f},
      {{-60.0f}, 0, -0.5f},
      {{60.0f, -30.0f, 6000.0f}, 1, 50.25f},
  };
  for (const Case& c : cases) {
    Model& m = link(flat_banks(), {105, 150, 195});
    m.NFRAC = static_cast<int32_t>(c.net.size());
    m.ISWCN(2, 2) = 1;
    m.ISWCW(2, 2) = c.widen_flag;
    bank_continuity(m, 2, 2, terms(c.net));
    EXPECT_FLOAT_EQ(m.BE(2), c.be);
    // Conservation: the bank face times the lateral change is the imbalance of each class.
    for (int32_t k = 1; k <= m.NFRAC; ++k) EXPECT_FLOAT_EQ(120.0f * m.DBE(k), c.net[k - 1]);
  }
}

// At the link ends the section's own depth stands in for the missing neighbour.
TEST_F(BankContinuity, NarrowingAtLinkEndsUsesOwnDepth) {
  Model& m = link(flat_banks(), {105, 150, 195});
  m.HYDRAST(1, 2) = 4.0f;  // depths 2 H + H(up) + H(down): 2*4 + 4 + 2 and 2*2 + 2 + 2
  m.HYDRAST(3, 2) = 2.0f;
  m.ISWCN(1, 2) = 1;
  m.ISWCN(3, 2) = 1;
  bank_continuity(m, 1, 2, terms({42.0f}));
  EXPECT_FLOAT_EQ(m.BE(1), 42.0f / (0.6f * 0.125f * 200.0f * 14.0f));
  bank_continuity(m, 3, 2, terms({42.0f}));
  EXPECT_FLOAT_EQ(m.BE(3), 42.0f / (0.6f * 0.125f * 200.0f * 8.0f));
}

// A zero bank face (no reach, or no depth) stops the run with 2999 in both releases, as does
// a widening section without reach.
TEST_F(BankContinuity, ZeroBankFaceStops2999) {
  for (Release r : {Release::v38, Release::v36}) {
    for (int32_t flag : {0, 1}) {
      reset(r);
      Model& m = link(flat_banks(), {105, 150, 195}, 2.0f);
      (flag == 0 ? m.ISWCN(2, 2) : m.ISWCW(2, 2)) = 1;
      try {
        bank_continuity(m, 2, 2, terms({10.0f}, 0.0f));
        ADD_FAILURE() << "no stop";
      } catch (const textio::StopRun& s) {
        EXPECT_EQ(s.code, 2999);
      }
    }
    reset(r);
    Model& m = link(flat_banks(), {105, 150, 195}, 0.0f);
    m.ISWCN(2, 2) = 1;
    EXPECT_THROW(bank_continuity(m, 2, 2, terms({10.0f})), textio::StopRun);
  }
}

// Widening of a flat bank 2 ft high over 100 ft of reach with 1000 ft3: V = 10 ft2, a retreat
// of 5 ft, cut to the distance to the bank limit or to NMIN x TKA; either sign erodes.
TEST_F(BankContinuity, WideningFlatBankRetreatsFiveFeetWithinLimits) {
  struct Case {
    int32_t tube;  // 1 left bank (edge at 100 ft), 2 right bank (edge at 190 ft)
    float net, limit, tka;
    int32_t nmin;
    float retreat;
  };
  const Case cases[] = {
      {2, 1000.0f, 1.0e4f, 100.0f, 1, 5.0f},  {2, -1000.0f, 1.0e4f, 100.0f, 1, 5.0f},
      {1, 1000.0f, -1.0e4f, 100.0f, 1, 5.0f}, {1, -1000.0f, -1.0e4f, 100.0f, 1, 5.0f},
      {2, 1000.0f, 198.0f, 100.0f, 1, 3.0f},  {1, 1000.0f, 97.0f, 100.0f, 1, 3.0f},
      {2, 1000.0f, 1.0e4f, 1.0f, 1, 1.0f},    {2, 1000.0f, 1.0e4f, 1.0f, 2, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tube * 1000 + static_cast<int>(c.retreat));
    reset(Release::v38);
    Model& m = link(flat_banks(), {50, 150, 197});
    m.NMIN = c.nmin;
    m.TKA(2, 1) = c.tka;
    (c.tube == 1 ? m.XLTI(2) : m.XRGHTI(2)) = c.limit;
    m.ISWCW(2, c.tube) = 1;
    bank_continuity(m, 2, c.tube, terms({c.net}));
    const float tol = c.retreat == 5.0f ? 0.006f : 0.0f;
    EXPECT_NEAR(m.DBE(1), c.retreat, tol);
    EXPECT_NEAR(m.BE(2), -c.retreat, tol);
  }
}

// On a sloping bank the eroded area of the retreat is the imbalance per foot of reach: the
// root of Hm x + Sb x^2 / 2 = V, in closed form, within the bisection's 0.01 ft.
TEST_F(BankContinuity, WideningSlopingBankErodesTheImbalance) {
  // Right bank edge at 190 ft (elevation -4), last point 20 ft further at +6: Sb = 0.5.
  Model& m = link({{0, 0}, {100, 0}, {110, -4}, {190, -4}, {210, 6}}, {50, 150, 195});
  m.NFRAC = 2;
  m.TKA(2, 2) = 100.0f;
  m.ISWCW(2, 2) = 1;
  bank_continuity(m, 2, 2, terms({1000.0f, 3000.0f}));
  const double hm = 2.0, sb = 0.5;
  double total = 0.0;
  for (int32_t k = 1; k <= 2; ++k) {
    const double V = (k == 1 ? 1000.0 : 3000.0) / 100.0;
    const double x = (-hm + std::sqrt(hm * hm + 2.0 * sb * V)) / sb;
    EXPECT_NEAR(m.DBE(k), x, 0.006);
    EXPECT_NEAR(bank_eroded_area(m.DBE(k), 2.0f, 20.0f, 0.5f), V, 0.006 * (hm + sb * x));
    total += m.DBE(k);
  }
  EXPECT_NEAR(m.BE(2), -total, 1e-5);
}

// The bisection's brackets: the root within xmax, beyond it (second and third brackets), out
// of reach (0), a zero residual at the upper end, V = 0 on each side, and inputs that must
// still end the search.
TEST(BankRetreat, Brackets) {
  struct Case {
    float V, Hm, Lb, Sb, xmax, tol;
    float expect, within;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {10.0f, 2.0f, 50.0f, 0.0f, 100.0f, 0.0f, 5.0f, 0.005f},    // first bracket
      {10.0f, 2.0f, 50.0f, 0.0f, 3.0f, 0.0f, 5.0f, 0.005f},      // second: up to 503
      {1600.0f, 2.0f, 50.0f, 0.0f, 3.0f, 0.0f, 800.0f, 0.005f},  // third: up to 1003
      {5000.0f, 2.0f, 50.0f, 0.0f, 3.0f, 0.0f, 0.0f, 0.0f},      // root at 2500: none
      {1000.0f, 1.0f, 10.0f, -1.0f, 5.0f, 0.0f, 0.0f, 0.0f},     // area never reaches V
      {8.0f, 2.0f, 50.0f, 0.0f, 4.0f, 0.0f, 4.0f, 0.0f},         // F(xmax) = 0 exactly
      {8.0f, 2.0f, 50.0f, 0.0f, 4.0f, 0.01f, 4.0f, 0.0f},
      {0.0f, 2.0f, 50.0f, 0.0f, 100.0f, 0.0f, 0.0025f, 0.0025f},  // right: at most 0.005
      {1.0f, 1.0f, 0.0f, 0.0f, 1.0e9f, 0.0f, 1.0f, 0.005f},       // far limit still ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.V);
    EXPECT_NEAR(bank_retreat(c.V, c.Hm, c.Lb, c.Sb, c.xmax, c.tol), c.expect, c.within);
  }
  // Left bank with V = 0: the first midpoint whose eroded area is at most 0.01.
  float x = 100.0f;
  while (2.0f * x > 0.01f) x /= 2.0f;
  EXPECT_FLOAT_EQ(bank_retreat(0.0f, 2.0f, 50.0f, 0.0f, 200.0f, 0.01f), x);
  // A residual that is not a number cannot keep the search going.
  (void)bank_retreat(nan, 2.0f, 50.0f, 0.0f, 100.0f, 0.0f);
}

// A right bank boundary between the last point and the right wall: the last point would be
// the edge, so the one before it is taken and the change is written to the console and the
// sediment listing.
TEST_F(BankContinuity, EdgeOnLastPointTakesThePointBefore) {
  Model& m = link(flat_banks(), {50, 150, 300.5f});
  m.ISWCW(2, 2) = 1;
  bank_continuity(m, 2, 2, terms({1000.0f}));
  // Edge at 195 ft on the flat bank: Hm x = 10.
  EXPECT_NEAR(m.DBE(1), 5.0f, 0.005f);
  const std::string rec = std::string("\n") + "   2" + "     " + "    195.00" + "     " +
                          "      0.00" + "     " + "    300.00" + "     " + "      0.00";
  EXPECT_EQ(console(), " Here modify the data\n" + rec + "\n");
  EXPECT_EQ(sediment_listing(), " Here modify the data\n" + rec + "\n");
}

// No bank edge: a boundary on no segment, a left boundary beyond the last point, fewer than
// three points; and a bank already past its limit. Warning, no lateral change.
TEST_F(BankContinuity, NoEdgeOrNoRoomGivesNoChange) {
  struct Case {
    std::vector<Pt> pts;
    std::vector<float> bounds;
    int32_t tube;
    float xlti;
    int32_t warning;
  };
  const Case cases[] = {
      {flat_banks(), {50, 150, 350}, 2, -1.0e4f, 91},
      {flat_banks(), {-10, 150, 195}, 1, -1.0e4f, 91},
      {flat_banks(), {300.5f, 300.6f, 300.7f}, 1, -1.0e4f, 91},
      {{{0, 0}, {10, -2}}, {1, 5, 9}, 1, -1.0e4f, 91},
      {flat_banks(), {50, 150, 195}, 1, 120.0f, 92},
  };
  for (const Case& c : cases) {
    reset(Release::v38);
    Model& m = link(c.pts, c.bounds);
    m.XLTI(2) = c.xlti;
    m.ISWCW(2, c.tube) = 1;
    m.BE(2) = 7.0f;
    bank_continuity(m, 2, c.tube, terms({1000.0f}));
    EXPECT_EQ(m.BE(2), 0.0f);
    EXPECT_EQ(m.DBE(1), 0.0f);
    EXPECT_NE(main_listing().find("WARNING NO. " + std::to_string(c.warning)), std::string::npos)
        << main_listing();
  }
}

// The flagged branch of the bed change: a bank that moves ends the section; a bank tube
// holding no point to move turns the lateral change into depth over the tube's width; an
// unflagged tube keeps its change; a tube without width gets none (warning 93).
TEST_F(BankContinuity, MoveBank) {
  Model& m = link(flat_banks(), {50, 150, 197}, 2.0f);
  // Deposition in the right tube, flagged: its points (190, 195) move 1 ft left.
  m.BE(2) = 0.3f;
  m.ISWCN(2, 2) = 1;
  float dz = 1.0f;
  EXPECT_TRUE(move_bank(m, 2, 2, dz));
  EXPECT_FLOAT_EQ(m.CROSLOC(2, 6), 189.0f);
  // Scour in the left tube, flagged, its outer boundary pushed past the bank limit: nothing
  // moves, dz becomes dz x 2 ft / 100 ft.
  m.BE(2) = -0.3f;
  m.ISWCW(2, 1) = 1;
  m.XLTI(2) = 49.5f;
  dz = 1.0f;
  EXPECT_FALSE(move_bank(m, 2, 1, dz));
  EXPECT_FLOAT_EQ(dz, 0.02f);
  // Unflagged.
  m.ISWCW(2, 1) = 0;
  dz = 1.0f;
  EXPECT_FALSE(move_bank(m, 2, 1, dz));
  EXPECT_FLOAT_EQ(dz, 1.0f);
  // A flagged left tube of no width.
  m.ISWCW(2, 1) = 1;
  m.YLOC(2, 2) = 50.0f;
  dz = 1.0f;
  EXPECT_FALSE(move_bank(m, 2, 1, dz));
  EXPECT_EQ(dz, 0.0f);
  EXPECT_NE(main_listing().find("WARNING NO. 93"), std::string::npos);
}

}  // namespace
}  // namespace corvala::testing::width
