// The network side of the initial water surface: junction continuity of the initial
// discharges, the sweep that computes the links from the outlet upward, and the
// gradually-varied-flow start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hydraulics/section/initil.h"
#include "hydraulics/section/profile_fixture.h"
#include "hydraulics/section/search1.h"
#include "hydraulics/section/search2.h"

namespace corvala {
namespace {

using testing::kGrav;
using testing::Prism;

class ProfileSweep : public testing::ProfileModel {
 protected:
  const Prism rect_{20, 0, 0.03};
  // A straight link of n sections 200 ft apart on slope 0.001 from bed z0 at section 1.
  void link(int32_t L, int32_t n, float z0, float Q, int32_t up, int32_t down) {
    channel(
        L, n, 200.0f, [=](int32_t I) { return z0 + 0.2f * static_cast<float>(I - 1); }, rect_, Q,
        2.0f, up, down);
  }
  float sum_in(int32_t N) {
    float s = 0;
    for (int32_t j = 1; j <= model().KK(N); ++j) {
      if (model().LL(N, j) < 0) s += model().Q(1, -model().LL(N, j));
    }
    return s;
  }
  float sum_out(int32_t N) {
    float s = 0;
    for (int32_t j = 1; j <= model().KK(N); ++j) {
      const int32_t K = model().LL(N, j);
      if (K > 0) s += model().Q(model().II(K), K);
    }
    return s;
  }
};

// Two sources join into a link that splits into two outlets. Balancing from the outlets
// makes every junction continuous: the joined link carries what arrives, its lateral gain
// kept, and the split shares it equally where the leaving links carried nothing.
TEST_F(ProfileSweep, JunctionContinuityAtEveryNodeOfAYNetwork) {
  Model& m = model();
  link(1, 4, 110.0f, 30.0f, 1, 3);
  link(2, 4, 110.0f, 70.0f, 2, 3);
  link(3, 5, 100.0f, 90.0f, 3, 4);
  link(4, 3, 90.0f, 0.0f, 4, 5);
  link(5, 3, 90.0f, 0.0f, 4, 6);
  m.Q(1, 3) = 95.0f;  // 5 cfs gained along link 3
  node(1, {1});
  node(2, {2});
  node(3, {-1, -2, 3});
  node(4, {-3, 4, 5});
  node(5, {-4});
  node(6, {-5});
  m.NODES = 6;
  m.LINKS = 5;
  SEARCH1(m, 4);
  SEARCH1(m, 5);

  for (int32_t N = 3; N <= 4; ++N) EXPECT_FLOAT_EQ(sum_in(N), sum_out(N)) << "node " << N;
  EXPECT_FLOAT_EQ(m.Q(5, 3), 100.0f);
  EXPECT_FLOAT_EQ(m.Q(1, 3), 105.0f);
  EXPECT_FLOAT_EQ(m.QP1(5, 3), 100.0f);
  for (int32_t L : {4, 5}) {
    for (int32_t I = 1; I <= 3; ++I) EXPECT_FLOAT_EQ(m.Q(I, L), 52.5f) << L << "," << I;
    EXPECT_EQ(m.LM(L), 1);
  }
  EXPECT_EQ(m.LM(3), 1);
  EXPECT_EQ(m.LM(1), 0);  // sources keep their deck discharges
  EXPECT_FLOAT_EQ(m.Q(1, 1), 30.0f);
  EXPECT_FLOAT_EQ(m.Q(1, 2), 70.0f);
}

// A split shares in proportion to the leaving links' own discharges, each link shifted as
// a whole.
TEST_F(ProfileSweep, SplitSharesInProportion) {
  Model& m = model();
  link(1, 3, 110.0f, 120.0f, 1, 2);
  link(2, 3, 100.0f, 20.0f, 2, 3);
  link(3, 3, 100.0f, 60.0f, 2, 4);
  m.Q(1, 2) = 25.0f;
  node(1, {1});
  node(2, {-1, 2, 3});
  node(3, {-2});
  node(4, {-3});
  SEARCH1(m, 2);
  EXPECT_FLOAT_EQ(m.Q(3, 2), 30.0f);
  EXPECT_FLOAT_EQ(m.Q(1, 2), 35.0f);
  EXPECT_FLOAT_EQ(m.Q(3, 3), 90.0f);
  EXPECT_FLOAT_EQ(m.Q(1, 3), 90.0f);
  EXPECT_FLOAT_EQ(sum_in(2), sum_out(2));
}

// A chain A above B above the outlet link C: the sweep started from A computes C, then B
// from the stage C hands it, and hands B's upstream stage to A; CURLINK is A again.
TEST_F(ProfileSweep, SweepComputesFromTheOutletUpward) {
  Model& m = model();
  link(1, 6, 102.0f, 400.0f, 1, 2);  // A
  link(2, 6, 101.0f, 400.0f, 2, 3);  // B
  link(3, 6, 100.0f, 400.0f, 3, 4);  // C
  node(1, {1});
  node(2, {-1, 2});
  node(3, {-2, 3});
  node(4, {-3});
  m.iunst = 4;
  m.ML(4) = 1;  // the outlet carries the stage boundary
  m.Y(1, 3) = 108.0f;
  for (int32_t L = 1; L <= 3; ++L) m.ISWIT1(1, L) = 1;
  m.CURLINK = 1;
  SEARCH2(m, 1);

  EXPECT_EQ(m.CURLINK, 1);
  EXPECT_EQ(m.ML(2), 1);
  EXPECT_EQ(m.ML(3), 1);
  EXPECT_EQ(m.Y(1, 2), m.Y(6, 3));
  EXPECT_EQ(m.Y(1, 1), m.Y(6, 2));
  // C is an M1 curve behind the outlet stage and B continues it: the depth grows steadily
  // downstream and stays above the normal depth.
  const double yn = rect_.normal_depth(400, 0.001);
  for (int32_t I = 1; I < 6; ++I) {
    const float here = m.Y(I, 2) - m.TALWEG(I, 2), above = m.Y(I + 1, 2) - m.TALWEG(I + 1, 2);
    EXPECT_GT(here, above) << I;
  }
  EXPECT_GT(m.Y(6, 2) - m.TALWEG(6, 2), yn);
  // Both profiles ran, outlet first; A is left for the driver.
  const std::string out = console();
  const auto c = out.find("links   3");
  const auto b = out.find("links   2");
  ASSERT_NE(c, std::string::npos) << out;
  ASSERT_NE(b, std::string::npos) << out;
  EXPECT_LT(c, b);
  EXPECT_EQ(out.find("links   1"), std::string::npos);
}

// Two links joining above the outlet link both receive its upstream stage; the second finds
// its downstream node marked. A sweep from the outlet link itself does nothing.
TEST_F(ProfileSweep, JoiningLinksShareTheHandedStage) {
  Model& m = model();
  link(1, 4, 101.0f, 200.0f, 1, 3);
  link(2, 4, 101.0f, 200.0f, 2, 3);
  link(3, 5, 100.0f, 400.0f, 3, 4);
  node(1, {1});
  node(2, {2});
  node(3, {-1, -2, 3});
  node(4, {-3});
  m.iunst = 3;
  m.ML(4) = 1;
  m.Y(1, 3) = 107.0f;
  m.CURLINK = 3;
  SEARCH2(m, 3);  // the outlet link: nothing below it
  EXPECT_EQ(console(), "");
  m.CURLINK = 1;
  SEARCH2(m, 1);
  EXPECT_EQ(m.ML(3), 1);
  EXPECT_EQ(m.Y(1, 1), m.Y(5, 3));
  EXPECT_EQ(m.Y(1, 2), m.Y(5, 3));
  EXPECT_GT(m.Y(5, 3), 107.0f);  // INITIL has computed link 3
}

// Which profile routines the sweep runs: iunst 4 the standard step, iunst 3 the
// gradually-varied-flow start, and the start-mode flag on top (both when both hold, the
// standard step first). Release 3.8 reads the flag ISTART, release 3.6 has it passed in.
TEST_F(ProfileSweep, ProfileRoutinesByModeFlagAndRelease) {
  struct Case {
    Release release;
    int32_t iunst, istart, passed;
    bool step, gvf;
  };
  const Case cases[] = {
      {Release::v38, 4, 0, 0, true, false},  {Release::v38, 3, 0, 0, false, true},
      {Release::v38, 4, 2, 0, true, true},   {Release::v38, 0, 1, 2, true, false},
      {Release::v38, 0, 0, 0, false, false}, {Release::v36, 0, 1, 2, false, true},
      {Release::v36, 0, 0, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.iunst << " " << c.istart << " " << c.passed);
    reset();
    Model& m = model();
    m.release = c.release;
    link(1, 3, 101.0f, 400.0f, 1, 2);
    link(2, 3, 100.0f, 400.0f, 2, 3);
    node(1, {1});
    node(2, {-1, 2});
    node(3, {-2});
    m.ML(3) = 1;
    m.Y(1, 2) = 106.0f;
    m.iunst = c.iunst;
    m.ISTART = c.istart;
    m.CURLINK = 1;
    SEARCH2(m, 1, c.passed);
    const std::string out = console();
    const auto step = out.find("Corvala Backwater computation at links   2");
    const auto gvf = out.find(" Backwater computation at section   1sec.=   3");
    EXPECT_EQ(step != std::string::npos, c.step) << out;
    EXPECT_EQ(gvf != std::string::npos, c.gvf) << out;
    if (c.step && c.gvf) {
      EXPECT_LT(step, gvf);
    }
    EXPECT_EQ(m.ML(2), 1);
    EXPECT_EQ(m.Y(1, 1), m.Y(3, 2));
  }
}

// A directed cycle (which the topology reader rejects) ends the recursion: the link that
// closes it is reported and not followed.
TEST_F(ProfileSweep, DirectedCycleEndsWithAWarning) {
  Model& m = model();
  link(1, 3, 100.0f, 50.0f, 1, 2);
  link(2, 3, 100.0f, 40.0f, 2, 1);
  node(1, {1, -2});
  node(2, {-1, 2});
  m.iunst = 3;
  m.CURLINK = 1;
  SEARCH2(m, 1);
  EXPECT_EQ(m.CURLINK, 1);
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_EQ(m.ML(1), 1);
  EXPECT_EQ(m.ML(2), 1);
  SEARCH1(m, 1);
  EXPECT_EQ(m.NWARN, 2);
  EXPECT_EQ(m.NUPATH(1) + m.NUPATH(2) + m.NDPATH(1) + m.NDPATH(2), 0);
  EXPECT_NE(listing().find("WARNING NO."), std::string::npos);
}

// The gradually-varied-flow start holds uniform flow at the normal depth of the friction
// law in force (its Manning slope uses 1.49^2 = 2.22 and the section's A/P): under the
// Chezy law a roughness C = 90 read as Manning's n would give a friction slope millions of
// times too large.
TEST_F(ProfileSweep, GradualStartHoldsUniformFlowUnderEachFrictionLaw) {
  struct Case {
    int32_t law;
    const char* word;
    float rough;
  };
  const Case cases[] = {{1, "MANNING", 0.03f}, {2, "CHEZY", 90.0f}, {3, "DARCY", 0.05f}};
  const double b = 20, Q = 400, S0 = 0.001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    reset();
    Model& m = model();
    m.FRLAW.assign(c.word);
    m.IFRLAW = c.law;
    m.IBEDLV = 3;
    // Uniform flow: Sf(y) = S0 with R = A/P.
    auto sf = [&](double y) {
      const double A = b * y, R = A / (b + 2 * y), V = Q / A;
      if (c.law == 2) return V * V / (c.rough * c.rough * R);
      if (c.law == 3) return c.rough * V * V / (257.6 * R);
      return c.rough * c.rough * V * V / 2.22 / std::pow(R, 4.0 / 3.0);
    };
    const double yn = Prism::root([&](double y) { return S0 - sf(y); });
    link(1, 12, 100.0f, static_cast<float>(Q), 1, 2);
    for (int32_t I = 1; I <= 12; ++I) m.FFACT(I, 1) = c.rough;
    node(1, {1});
    node(2, {-1});
    m.Y(1, 1) = 100.0f + static_cast<float>(yn);
    m.CURLINK = 1;
    INITIL(m, 2, 5);
    for (int32_t I = 1; I <= 12; ++I) {
      EXPECT_NEAR(m.Y(I, 1) - m.TALWEG(I, 1), yn, 0.01) << "section " << I;
      EXPECT_FLOAT_EQ(m.AVTALW(I, 1), m.TALWEG(I, 1));
    }
    EXPECT_NE(console().find(" Backwater computation at section   1sec.=  12iter=   5"),
              std::string::npos)
        << console();
  }
}

// A downstream stage at or below the bed left the Newton halving without end: the start
// now takes the critical depth there (the water leaves freely) and marches on. The profile
// lists nothing: an outlet stage below its bed is the driver's warning, once per node.
TEST_F(ProfileSweep, GradualStartFromAStageBelowTheBed) {
  Model& m = model();
  link(1, 10, 100.0f, 400.0f, 1, 2);
  node(1, {1});
  node(2, {-1});
  m.Y(1, 1) = 99.0f;
  m.CURLINK = 1;
  INITIL(m, 2, 1);
  const double yc = std::cbrt(20.0 * 20.0 / kGrav);  // q = 20 cfs/ft
  EXPECT_NEAR(m.Y(1, 1) - 100.0f, yc, 0.001);
  // Warning 34 for the first reach, whose profile rises from the critical depth faster
  // than one step between two sections follows; the stage below the bed is the driver's.
  EXPECT_EQ(m.NWARN, 1) << listing();
  EXPECT_NE(listing().find("WARNING NO. 34 IT=  1 ID1=    0 ID2=    1"), std::string::npos)
      << listing();
  for (int32_t I = 2; I <= 10; ++I) {
    EXPECT_TRUE(std::isfinite(m.Y(I, 1)));
    EXPECT_GT(m.Y(I, 1) - m.TALWEG(I, 1), yc - 0.01) << I;
  }
}

}  // namespace
}  // namespace corvala
