// The critical-velocity pier-scour methods against values worked out independently
// (data/pier_reference.py), their velocity ranges, the viscosity default and the depths
// below the threshold.
#include "sediment/formulas/pier_critical.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sediment/formulas/pier_fixture.h"

namespace corvala {
namespace {

using namespace pier_test;

// Hancu (7) gives 0 below half the critical velocity, Breusers 1977 (8) all three ranges of
// its flow-intensity factor, Jain 1980 (9) all three Froude ranges, Lin (15) a bracket below
// 0, Chiew (18) a negative flow-intensity factor.
constexpr Row kRows[] = {
    {7, 0, 0, 0, 0, 20.6194568f},    {7, 0, 1, 1, 1, 66.95969f},
    {7, 0, 2, 2, 0, 0.0f},           {7, 0, 3, 3, 1, 123.930119f},
    {7, 1, 0, 3, 1, 0.152365189f},   {7, 1, 1, 2, 0, 0.398011407f},
    {7, 1, 2, 1, 1, 0.0f},           {7, 1, 3, 0, 0, 0.848528363f},
    {8, 0, 0, 0, 0, 23.1071853f},    {8, 0, 1, 1, 1, 27.4194064f},
    {8, 0, 2, 2, 0, 0.0f},           {8, 0, 3, 3, 1, 10.2591857f},
    {8, 1, 0, 3, 1, 0.275694699f},   {8, 1, 1, 2, 0, 0.0906957418f},
    {8, 1, 2, 1, 1, 0.0f},           {8, 1, 3, 0, 0, 0.152087149f},
    {9, 0, 0, 0, 0, 8.61993289f},    {9, 0, 1, 1, 1, 15.9955543f},
    {9, 0, 2, 2, 0, 4.8974516f},     {9, 0, 3, 3, 1, 9.63419553f},
    {9, 1, 0, 3, 1, 0.105321586f},   {9, 1, 1, 2, 0, 0.120824353f},
    {9, 1, 2, 1, 1, 0.12420493f},    {9, 1, 3, 0, 0, 0.103319665f},
    {10, 0, 0, 0, 0, 0.708823022f},  {10, 0, 1, 1, 1, 0.754725343f},
    {10, 0, 2, 2, 0, 0.613027463f},  {10, 0, 3, 3, 1, 1.99536622f},
    {10, 1, 0, 3, 1, 0.0216779903f}, {10, 1, 1, 2, 0, 0.00759759186f},
    {10, 1, 2, 1, 1, 0.0765488975f}, {10, 1, 3, 0, 0, 0.00800813359f},
    {15, 0, 0, 0, 0, 14.7898789f},   {15, 0, 1, 1, 1, 29.711484f},
    {15, 0, 2, 2, 0, 3.89124151f},   {15, 0, 3, 3, 1, 9.93320991f},
    {15, 1, 0, 3, 1, 0.115867799f},  {15, 1, 1, 2, 0, 0.24607508f},
    {15, 1, 2, 1, 1, 0.0f},          {15, 1, 3, 0, 0, 0.158000026f},
    {18, 0, 0, 0, 0, 55.3042636f},   {18, 0, 1, 1, 1, 202.536555f},
    {18, 0, 2, 2, 0, 3.90169431f},   {18, 0, 3, 3, 1, 195.50661f},
    {18, 1, 0, 3, 1, 0.308917574f},  {18, 1, 1, 2, 0, 0.368908504f},
    {18, 1, 2, 1, 1, 0.0f},          {18, 1, 3, 0, 0, 1.4205293f},
};

class PierCritical : public PierCall {};

TEST_F(PierCritical, DepthsAgainstIndependentValues) {
  for (const Row& r : kRows) {
    Model& m = call(r.deck, r.tube, r.pier, r.bed);
    run(m, r.code);
    expect_depth(m.YSE(kI), r.yse,
                 "code " + std::to_string(r.code) + " deck " + std::to_string(r.deck) + " tube " +
                     std::to_string(r.tube));
    EXPECT_EQ(count("Dp="), r.code == 9 ? 1 : 0) << r.code;
    EXPECT_EQ(lines(kEchoLog).back().substr(0, 31), "3.Bridge scouring-depth  ys(m)=");
    SetUp();
  }
}

TEST_F(PierCritical, ViscosityDefaultOnlyWhereTheMethodHasIt) {
  for (const int32_t code : {7, 8, 9, 10, 15, 18}) {
    Model& m = call(0, 1, 1, 1);  // VISCW 0
    run(m, code);
    const bool defaults = code != 7 && code != 8;
    EXPECT_EQ(m.VISCW, defaults ? 1e-6f : 0.0f) << code;
    SetUp();
  }
}

// English deck, uniform fine bed: Re* below 1.5, so Vc = 2.05 ft/s exactly.
class PierCriticalAtThreshold : public PierCritical {
 protected:
  Model& at(float V) {
    Model& m = call(1, 0, 1, 2);  // y 6 ft, b = L = 2 ft, K1 1.1
    m.NSCDIV = 1;
    m.VELST(kI, kJ) = V;
    return m;
  }
};

TEST_F(PierCriticalAtThreshold, BreusersFlowIntensityRanges) {
  const double full = 4.0 * 2.0 * std::tanh(3.0) * 1.1;  // 4 b tanh(y/b) Ktheta K1
  struct Case {
    float V;
    double ys;
  };
  const Case cases[] = {
      {1.025f, 0.0},                     // V / Vc = 0.5
      {1.5375f, full * (2 * 0.75 - 1)},  // 0.75
      {2.05f, full},                     // 1
      {6.0f, full},
  };
  for (const Case& c : cases) {
    Model& m = at(c.V);
    run(m, 8);
    EXPECT_NEAR(m.YSE(kI), c.ys, 2e-5 * c.ys + 1e-7) << c.V;
    EXPECT_EQ(m.NWARN, 0);
  }
  Model& m = at(std::nextafter(1.025f, 2.0f));  // just above 0.5: just above 0
  run(m, 8);
  EXPECT_GT(m.YSE(kI), 0.0f);
  EXPECT_LT(m.YSE(kI), 1e-5f);
}

TEST_F(PierCriticalAtThreshold, BelowTheThresholdNoNegativeDepth) {
  // Hancu below half the critical velocity would give a negative depth: stored as 0 with
  // warning 79. Chiew clips its own at 0 below 1.13 / 3.77 of it, without a warning.
  Model& m = at(0.8f);
  run(m, 7);
  EXPECT_EQ(m.YSE(kI), 0.0f);
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_NE(lines(kMainListing).at(0).find("WARNING NO. 79"), std::string::npos);
  SetUp();
  Model& c = at(0.6f);
  run(c, 18);
  EXPECT_EQ(c.YSE(kI), 0.0f);
  EXPECT_EQ(c.NWARN, 0);
  // Hancu at 0.75 Vc: 2 b 2.42 (2V/Vc - 1) (Vc^2 / g / b)^(1/3), g in ft/s2 (English deck).
  SetUp();
  Model& h = at(1.5375f);
  run(h, 7);
  const double vc = 2.05, g = 9.81 / 0.3048;
  EXPECT_NEAR(h.YSE(kI), 2 * 2.0 * 2.42 * 0.5 * std::cbrt(vc * vc / g / 2.0), 2e-5);
}

TEST_F(PierCriticalAtThreshold, LinSlopeTerm) {
  // A slope of 1 or more counts as 0.01; a slope of 0 leaves the term at 1 (Vc stays 2.05
  // on this bed, u* being small against the viscosity).
  Model& m = at(4.0f);
  m.VISCW = 1e-4f;
  m.SFAVEST(kI, kJ) = 0.01f;
  run(m, 15);
  const float at_001 = m.YSE(kI);
  m.SFAVEST(kI, kJ) = 1.5f;
  run(m, 15);
  EXPECT_EQ(m.YSE(kI), at_001);
  m.SFAVEST(kI, kJ) = 0.0f;
  run(m, 15);
  const double y = 6.0, b = 2.0;
  const double d50 = 0.4 * 0.0032808396;
  const double ys = 2 * (b * 1.378 * std::pow(y / b, 0.83) * std::pow(b / d50, 0.045) *
                             std::pow(4.0 / 2.05, 0.24) -
                         y);
  EXPECT_NEAR(m.YSE(kI), ys, 2e-5 * ys);
}

TEST_F(PierCriticalAtThreshold, JainIgnoresVelocityAndAngle) {
  // Jain 1981: 2 b 1.84 (y/b)^0.3 Frc 0.25 with Frc = Vc / sqrt(g y), g in ft/s2.
  Model& m = at(4.0f);
  run(m, 10);
  const double g = 9.81 / 0.3048;
  const double ys = 2 * 2.0 * 1.84 * std::pow(3.0, 0.3) * (2.05 / std::sqrt(g * 6.0)) * 0.25;
  EXPECT_NEAR(m.YSE(kI), ys, 2e-5 * ys);
  m.VELST(kI, kJ) = 9.0f;
  m.ANG11(kRecord) = 45.0;
  m.WBRI(kRecord) = 12.0;
  run(m, 10);
  EXPECT_NEAR(m.YSE(kI), ys, 2e-5 * ys);
}

}  // namespace
}  // namespace corvala
