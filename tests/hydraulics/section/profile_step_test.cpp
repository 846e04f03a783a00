// Standard-step profiles of prismatic channels: an M1 backwater curve against an independent
// integration of the gradually-varied-flow equation, a mild-to-steep break through critical
// depth, and a hydraulic jump from a steep into a mild reach under a high tailwater.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/section/backwtr.h"
#include "hydraulics/section/profile_fixture.h"
#include "hydraulics/section/stepmtd.h"

namespace corvala {
namespace {

using testing::kGrav;
using testing::Prism;

class ProfileStep : public testing::ProfileModel {
 protected:
  // Depth of network section I of link 1.
  float depth(int32_t I) { return model().Y(I, 1) - model().TALWEG(I, 1); }
  void one_link(int32_t n, float dx, const std::function<float(int32_t)>& bed, const Prism& s,
                float Q, float y0) {
    channel(1, n, dx, bed, s, Q, y0, 1, 2);
    node(1, {1});
    node(2, {-1});
    model().CURLINK = 1;
  }
  // Three sections 500 ft apart of a 20-ft rectangle on slope S0 at 400 cfs, the outlet held,
  // whose profile leaves them loaded with their critical and normal stages.
  Model& three_sections_loaded(float S0) {
    const Prism shape{20, 0, 0.03};
    const float dx = 500.0f;
    one_link(
        3, dx, [&](int32_t I) { return 100.0f + S0 * static_cast<float>(I - 1) * dx; }, shape,
        400.0f, 5.0f);
    Model& m = model();
    m.ISWIT1(1, 1) = 1;
    STEPMTD(m, 1);
    m.DXR = dx;
    return m;
  }
};

// (distance upstream of the outlet, depth) rows of the reference curve.
std::vector<std::pair<double, double>> read_reference(const std::string& name) {
  std::ifstream f(std::string(CORVALA_SOURCE_DIR) + "/tests/hydraulics/section/data/" + name);
  std::vector<std::pair<double, double>> rows;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    double s, y;
    char comma;
    in >> s >> comma >> y;
    rows.emplace_back(s, y);
  }
  return rows;
}

// Behind an outlet held well above the normal depth the profile is an M1 curve; the
// standard step (friction slope averaged over 200 ft reaches) follows the integrated curve
// of data/m1_profile.py within a few hundredths of a foot.
TEST_F(ProfileStep, M1BackwaterCurveMatchesIntegration) {
  const auto ref = read_reference("m1_profile.csv");
  ASSERT_EQ(ref.size(), 21u);
  const Prism shape{20, 0, 0.03};
  const float S0 = 0.001f, dx = 200.0f;
  const auto bed = [&](int32_t I) { return 100.0f + S0 * static_cast<float>(I - 1) * dx; };
  one_link(21, dx, bed, shape, 400.0f, 4.0f);
  Model& m = model();
  m.ISWIT1(1, 1) = 1;
  m.Y(1, 1) = bed(1) + 8.0f;
  STEPMTD(m, 1);

  const double yn = shape.normal_depth(400, S0);
  for (int32_t I = 1; I <= 21; ++I) {
    EXPECT_NEAR(ref[I - 1].first, (I - 1) * dx, 1e-6);
    EXPECT_NEAR(depth(I), ref[I - 1].second, 0.03) << "section " << I;
    EXPECT_GT(depth(I), yn);
  }
}

// Flow from a mild into a steep reach passes through critical depth at the break: an M2
// drawdown above it, an S2 curve below it.
TEST_F(ProfileStep, MildToSteepBreakPassesThroughCriticalDepth) {
  const Prism shape{20, 0, 0.015};
  const float Q = 1000.0f, dx = 100.0f;
  const float steep = 0.02f, mild = 0.0005f;
  const int32_t n = 40, brk = 20;  // reaches below section 20 are steep, above it mild
  std::vector<float> beds(n + 1);
  beds[1] = 50.0f;
  for (int32_t I = 2; I <= n; ++I) beds[I] = beds[I - 1] + (I - 1 < brk ? steep : mild) * dx;
  one_link(
      n, dx, [&](int32_t I) { return beds[I]; }, shape, Q, 3.0f);
  STEPMTD(model(), 1);

  const double yc = shape.critical_depth(Q);
  const double yn_mild = shape.normal_depth(Q, mild);
  const double yn_steep = shape.normal_depth(Q, steep);
  EXPECT_NEAR(depth(brk), yc, 0.01 * yc);
  for (int32_t I = brk + 1; I <= n; ++I) {  // M2: between critical and normal depth, rising
    EXPECT_GT(depth(I), yc) << I;
    EXPECT_LT(depth(I), yn_mild + 0.02) << I;
    EXPECT_GE(depth(I), depth(I - 1) - 0.005f) << I;
  }
  for (int32_t I = 1; I < brk; ++I) {  // S2: supercritical, falling toward normal depth
    EXPECT_LT(depth(I), yc) << I;
    EXPECT_GT(depth(I), yn_steep - 0.02) << I;
    const double fr = model().VEL(I, 1) / std::sqrt(kGrav * model().D(I, 1));
    EXPECT_GT(fr, 1.0) << I;
  }
}

// A steep reach discharging into a mild one held high at its outlet: the supercritical flow
// jumps to the subcritical profile where the depth after the jump is the sequent (Belanger)
// depth of the depth before it.
TEST_F(ProfileStep, JumpFormsAtTheSequentDepthOfTheTailwater) {
  const Prism shape{20, 0, 0.015};
  const float Q = 1000.0f, dx = 50.0f;
  const float steep = 0.02f, mild = 0.0005f;
  const int32_t n = 60, brk = 30;  // reaches below section 30 mild, above it steep
  const double yc = shape.critical_depth(Q);
  const double q = Q / shape.b;
  auto sequent = [&](double y1) {
    const double fr2 = q * q / (kGrav * y1 * y1 * y1);
    return 0.5 * y1 * (std::sqrt(1 + 8 * fr2) - 1);
  };
  for (const float tail : {8.0f, 9.0f}) {
    SCOPED_TRACE(tail);
    std::vector<float> beds(n + 1);
    beds[1] = 50.0f;
    for (int32_t I = 2; I <= n; ++I) beds[I] = beds[I - 1] + (I - 1 < brk ? mild : steep) * dx;
    one_link(
        n, dx, [&](int32_t I) { return beds[I]; }, shape, Q, 3.0f);
    Model& m = model();
    m.ISWIT1(1, 1) = 1;
    m.Y(1, 1) = beds[1] + tail;
    STEPMTD(m, 1);

    EXPECT_NEAR(depth(n), yc, 0.01 * yc);  // critical control at the upstream end
    // Exactly one change from supercritical (upstream) to subcritical flow; sections at
    // critical depth count as neither.
    auto sub = [&](int32_t I) { return depth(I) > 1.01 * yc; };
    auto super = [&](int32_t I) { return depth(I) < 0.99 * yc; };
    int32_t jump = 0;
    for (int32_t I = n - 1; I >= 1; --I) {
      if (sub(I) && super(I + 1)) {
        EXPECT_EQ(jump, 0) << "second jump at " << I;
        jump = I;
      }
      EXPECT_FALSE(super(I) && sub(I + 1)) << "subcritical above supercritical at " << I;
    }
    ASSERT_GT(jump, 0);
    const double before = depth(jump + 1);
    const double after = depth(jump);
    // The jump stands within one reach of the place where the subcritical depth equals the
    // sequent depth; over that reach the subcritical depth changes by at most the bed rise
    // (the water surface of the S1 curve above a jump is nearly level).
    const double rise = beds[jump + 1] - beds[jump];
    EXPECT_GE(after, sequent(before) - 0.05) << "jump below section " << jump + 1;
    EXPECT_LE(after, sequent(before) + rise + 0.05) << "jump below section " << jump + 1;
    EXPECT_GT(after, yc);
  }
}

// A link of one section: no step, the loaded stage stays and its properties are stored.
TEST_F(ProfileStep, OneSectionLinkKeepsItsStage) {
  const Prism shape{20, 0, 0.03};
  one_link(
      1, 100.0f, [](int32_t) { return 10.0f; }, shape, 400.0f, 5.0f);
  Model& m = model();
  m.ISWIT1(1, 1) = 1;
  STEPMTD(m, 1);
  EXPECT_EQ(m.Y(1, 1), 15.0f);
  EXPECT_FLOAT_EQ(m.AREA(1, 1), 100.0f);
  EXPECT_FLOAT_EQ(m.VEL(1, 1), 4.0f);
  EXPECT_FLOAT_EQ(m.D(1, 1), 5.0f);
}

// An outlet control reached right after an interior control that made no downstream step
// had no stage saved for it in the call: it keeps its own given stage (nothing else was
// there to take), from which the subcritical profile is computed upstream.
TEST_F(ProfileStep, OutletControlAfterAnInteriorControlKeepsItsStage) {
  const Prism shape{20, 0, 0.03};
  const float S0 = 0.001f, dx = 500.0f;
  const auto bed = [&](int32_t I) { return 100.0f + S0 * static_cast<float>(I - 1) * dx; };
  one_link(3, dx, bed, shape, 400.0f, 5.0f);
  Model& m = model();
  m.ISWIT1(1, 1) = 1;
  m.ISWIT1(2, 1) = 1;  // an interior control: it becomes critical flow
  const float tail = bed(1) + 6.0f;
  m.Y(1, 1) = tail;
  STEPMTD(m, 1);
  EXPECT_EQ(m.Y(1, 1), tail);
  // The tailwater drowns the interior control: the subcritical profile runs through it.
  EXPECT_GT(m.Y(2, 1) - bed(2), shape.normal_depth(400, S0));
  EXPECT_GT(m.Y(2, 1), tail);
}

// An upstream step whose known section has equal critical and normal stages fits none of
// the profile classes; it is classified by the slope at the section it computes (here mild)
// and gives the stage of an ordinary mild step.
TEST_F(ProfileStep, UpstreamStepFromACriticalSlopeSection) {
  const Prism shape{20, 0, 0.03};
  const float S0 = 0.001f, dx = 500.0f;
  one_link(
      3, dx, [&](int32_t I) { return 100.0f + S0 * static_cast<float>(I - 1) * dx; }, shape, 400.0f,
      5.0f);
  Model& m = model();
  m.ISWIT1(1, 1) = 1;
  STEPMTD(m, 1);  // leaves the link loaded with its critical and normal stages
  auto step_with_known_normal = [&](float wsedn2) {
    m.WSEDN(3) = wsedn2;
    m.WSE(3) = 106.0f;
    m.WSE(2) = 0.0f;
    m.DXR = dx;
    BACKWTR(m, "UPSTREAM", 2, 3, 60);
    return m.WSE(2);
  };
  const float mild = step_with_known_normal(m.WSEDC(3) + 0.001f);  // class M1M2
  const float equal = step_with_known_normal(m.WSEDC(3));
  EXPECT_TRUE(std::isfinite(equal));
  EXPECT_NEAR(equal, mild, 0.01f);
  EXPECT_GT(equal, 106.0f);
}

// A trial stage so far below the bed that raising it by 10 ft leaves it unchanged in single
// precision (what the correction gives when its divisor nearly vanishes; here the first A2
// trial, 10 ft above such a known stage) can never be raised above the bed: the step ends as
// a failed step after no iteration instead of raising it for ever.
TEST_F(ProfileStep, TrialStageBeyondReachOfTheBedGuardFailsTheStep) {
  Model& m = three_sections_loaded(0.001f);
  m.DN(3) = 999.9f;  // no normal depth at the known section: class A2
  m.WSEDN(3) = 99999.0f;
  m.WSE(3) = -3.0e8f;
  ASSERT_EQ(m.WSE(3) + 10.0f, m.WSE(3));
  m.IPRT = 1;
  units_.io.open_memory(kMainListing);
  BACKWTR(m, "UPSTREAM", 2, 3, 60);
  EXPECT_NE(listing().find("     NO CONVERGENCE AFTER   0   ITERATIONS"), std::string::npos)
      << listing();
}

// An upstream step into a section whose critical energy lies above all the energy the reach
// below can bring (the known section at its critical stage, the section above standing 25 ft
// higher, as over a sill) has no stage to find: the trials swing until the limit, and the
// step takes the critical stage and says so instead of keeping its last trial.
TEST_F(ProfileStep, UpstreamStepWithoutAStageTakesTheCriticalStage) {
  Model& m = three_sections_loaded(0.05f);
  m.DN(3) = 999.9f;  // no normal depth at the known section: class A2, trials raised by 10 ft
  m.WSEDN(3) = 99999.0f;
  m.WSE(3) = m.WSEDC(3);
  ASSERT_GT(m.Z(2) - m.Z(3), 20.0f);
  EXPECT_TRUE(BACKWTR(m, "UPSTREAM", 2, 3, 60));
  EXPECT_EQ(m.WSE(2), m.WSEDC(2));
  EXPECT_EQ(m.FROUDEN(2), 1.0f);
}

// A link that ends at a series junction on the same section as the next link (the load
// leaves that shared section out of its working range) still gets its profile at every
// section, the shared one included, from the stage handed over there.
TEST_F(ProfileStep, LinkAtASeriesJunctionIsComputedWhole) {
  const Prism shape{20, 0, 0.03};
  const float S0 = 0.001f, dx = 500.0f;
  const auto bed = [&](int32_t I) { return 102.0f + S0 * static_cast<float>(I - 1) * dx; };
  channel(1, 5, dx, bed, shape, 400.0f, 1.0f, 1, 2);
  channel(
      2, 5, dx, [&](int32_t I) { return 100.0f + S0 * static_cast<float>(I - 1) * dx; }, shape,
      400.0f, 1.0f, 2, 3);
  node(1, {1});
  node(2, {-1, 2});
  node(3, {-2});
  Model& m = model();
  ASSERT_EQ(m.TALWEG(1, 1), m.TALWEG(5, 2));  // the shared section
  const double yn = shape.normal_depth(400, S0);
  m.ISWIT1(1, 1) = 1;
  m.Y(1, 1) = bed(1) + static_cast<float>(yn);
  m.CURLINK = 1;
  STEPMTD(m, 1);
  for (int32_t I = 1; I <= 5; ++I) {
    EXPECT_NEAR(m.Y(I, 1) - bed(I), yn, 0.02) << I;
    EXPECT_NEAR(m.AREA(I, 1), shape.area(yn), 0.01 * shape.area(yn)) << I;
  }
  EXPECT_EQ(m.NSECW, 5);
  EXPECT_EQ(m.Y(5, 2), 103.0f);  // the next link is not touched
}

}  // namespace
}  // namespace corvala
