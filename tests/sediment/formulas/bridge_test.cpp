// The factor method in both releases against values worked out independently
// (data/pier_reference.py): its gradation, shape, angle, size and depth factors, the three
// flow-intensity ranges, the clamp of the live-bed factor written back (3.8) and the stop
// (3.6), the threshold velocity and the earlier scour of release 3.6.
#include "sediment/formulas/bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sediment/formulas/pier_fixture.h"
#include "textio/stop_helpers.h"

namespace corvala {
namespace {

using namespace pier_test;

struct Case {
  int32_t release, deck, tube;
  float DIA, ANG;
  int32_t IKS;
  float XX;
  int32_t bed;
  float YSEB, yse, xx_after;
};

constexpr Case kCases[] = {
    {38, 0, 2, 3.0f, 10.0f, 2, 1.0f, 0, 0.0f, 4.2898128f, 1.0f},
    {38, 1, 4, 3.0f, 15.0f, 3, 1.0f, 0, 0.0f, 0.099981f, 1.0f},
    {38, 0, 0, 0.75f, 15.0f, 3, 3.0f, 1, 0.0f, 0.525230591f, 3.0f},
    {38, 1, 0, 3.0f, 10.0f, 2, 3.0f, 0, 0.0f, 0.200497645f, 2.3f},
    {38, 0, 1, 2.0f, 12.0f, 1, 0.0f, 0, 0.0f, 0.6f, 0.3f},
    {38, 1, 3, 0.5f, 0.0f, 4, 1.5f, 1, 0.0f, 0.0150155339f, 1.5f},
    {38, 0, 2, 2.5f, 0.0f, 2, 1.2f, 1, 0.0f, 1.30948493f, 1.2f},
    {38, 1, 0, 2.0f, 0.0f, 1, 1.0f, 1, 0.0f, 0.0200799541f, 1.0f},
    {38, 0, 0, 4.0f, 10.0f, 3, 1.0f, 2, 0.0f, 4.56725117f, 1.0f},
    {38, 0, 1, 1.0f, 0.0f, 1, 1.0f, 1, 0.0f, 2.02241764f, 1.0f},
    {36, 1, 0, 3.0f, 10.0f, 2, 1.0f, 0, 0.5f, 4.7396718f, 1.0f},
    {36, 1, 3, 1.5f, 0.0f, 1, 1.0f, 1, 0.25f, 0.812598795f, 1.0f},
    {36, 0, 1, 0.75f, 15.0f, 3, 2.0f, 1, 0.0f, 0.525230591f, 2.0f},
    {36, 1, 4, 2.5f, 12.0f, 1, 1.0f, 0, 0.0f, 2.38527659f, 1.0f},
};

class Bridge : public PierCall {
 protected:
  Model& section(const Case& c) {
    Model& m = call(c.deck, c.tube, 0, c.bed, c.release == 36 ? Release::v36 : Release::v38);
    m.DIA(kN, kLink) = c.DIA;
    m.ANG(kN, kLink) = c.ANG;
    m.IKS(kN, kLink) = c.IKS;
    m.XX(kN, kLink) = c.XX;
    m.YSEB(kI) = c.YSEB;
    m.IBCUR = 0;  // the method reads no bridge record
    return m;
  }
};

TEST_F(Bridge, DepthsAgainstIndependentValues) {
  for (const Case& c : kCases) {
    Model& m = section(c);
    BRIDGE(m, kI, kJ);
    const std::string what = std::to_string(c.release) + " deck " + std::to_string(c.deck) +
                             " tube " + std::to_string(c.tube) + " DIA " + std::to_string(c.DIA);
    expect_depth(m.YSE(kI), c.yse, what);
    EXPECT_EQ(m.XX(kN, kLink), c.xx_after) << what;
    EXPECT_EQ(m.NWARN, 0) << what;
    // 3.8 reports in the deck's unit; 3.6 writes nothing.
    if (c.release == 38) {
      ASSERT_EQ(lines(kEchoLog).size(), 1u) << what;
      EXPECT_EQ(lines(kEchoLog)[0].substr(0, 31), "3.Bridge scouring-depth  ys(m)=");
    } else {
      EXPECT_TRUE(lines(kEchoLog).empty()) << what;
    }
    SetUp();
  }
}

TEST_F(Bridge, GradationCurves) {
  struct Row {
    float sigma, k1, k2;
  };
  const Row rows[] = {
      {1.0f, 0.7f, 1.0f},      {1.9f, 0.75f, 0.66f}, {6.0f, 0.14f, 0.14f},
      {7.5f, 0.14f, 0.14f},    {1.4f, 0.855f, 0.9f},  // halfway between 1.3 and 1.5
      {2.125f, 0.625f, 0.53f},                        // halfway between 1.9 and 2.35
  };
  for (const Row& r : rows) {
    const GradationFactors k = gradation_factors(r.sigma);
    EXPECT_NEAR(k.k1, r.k1, 2e-6f) << r.sigma;
    EXPECT_NEAR(k.k2, r.k2, 2e-6f) << r.sigma;
  }
}

TEST_F(Bridge, DepthFactorBands) {
  struct Row {
    float R, yy;
    double Ky;
  };
  const Row rows[] = {
      {75.0f, 2.0f, 0.72 + 0.23 * std::log(2.0)},
      {75.0f, 3.5f, 1.0},
      {50.0f, 2.0f, 0.74 + 0.21 * std::log(2.0)},
      {74.0f, 3.49f, 0.74 + 0.21 * std::log(3.49)},
      {20.0f, 2.0f, 0.72 * std::pow(2.0, 0.23)},
      {49.0f, 4.0f, 1.0},
      {15.0f, 2.0f, 0.54 * std::pow(2.0, 0.4)},
      {19.0f, 5.0f, 1.0},
      {14.9f, 2.0f, std::exp(0.06 - 1.04 / 2.0)},
      {1.0f, 14.9f, std::exp(0.06 - 1.04 / 14.9)},
      {1.0f, 15.0f, 1.0},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(bridge_depth_factor(r.R, r.yy), r.Ky, 2e-6) << r.R << " " << r.yy;
  }
}

// English deck, uniform 0.4 mm bed, 6 ft of water: Vc = 2.05 ft/s (Re* below 1.5).
class BridgeAtThreshold : public Bridge {
 protected:
  Model& at(float V, float dia = 3.0f, float xx = 1.0f) {
    Model& m = section({38, 1, 0, dia, 0.0f, 1, xx, 2, 0.0f, 0.0f, 0.0f});
    m.NSCDIV = 1;
    m.VELST(kI, kJ) = V;
    return m;
  }
  static float Ky(float dia) { return bridge_depth_factor(dia / (0.4f * kFtPerMm), 6.0f / dia); }
};

TEST_F(BridgeAtThreshold, FlowIntensityRanges) {
  // Fine sand: k2 below 0.8 Vc, k1 from 0.8 Vc, 1 at Vc (still clear water); the live-bed
  // factor up to 4 Vc exactly, 2.3 above.
  struct Row {
    float V;
    float factor;  // of K DIA
  };
  const float vc = 2.05f;
  const Row rows[] = {
      {std::nextafter(0.8f * vc, 0.0f), 2.3f * 1.0f},
      {0.8f * vc, 2.3f * 0.7f},
      {vc, 2.3f},
      {4.0f * vc, 1.7f},
      {std::nextafter(4.0f * vc, 100.0f), 2.3f},
  };
  for (const Row& r : rows) {
    Model& m = at(r.V, 3.0f, 1.7f);
    BRIDGE(m, kI, kJ);
    EXPECT_NEAR(m.YSE(kI), r.factor * Ky(3.0f) * 3.0f, 2e-5f) << r.V;
  }
}

TEST_F(BridgeAtThreshold, ShapeAngleAndSizeFactors) {
  struct Row {
    int32_t iks;
    float ang;
    double K;
  };
  const Row rows[] = {{1, 0.0f, 1.0},  {2, 0.0f, 1.22}, {3, 0.0f, 1.08}, {7, 0.0f, 1.0},
                      {1, 10.0f, 1.3}, {1, 12.0f, 1.0}, {1, 15.0f, 1.4}, {2, 15.0f, 1.22 * 1.4}};
  for (const Row& r : rows) {
    Model& m = at(1.0f);
    m.IKS(kN, kLink) = r.iks;
    m.ANG(kN, kLink) = r.ang;
    BRIDGE(m, kI, kJ);
    EXPECT_NEAR(m.YSE(kI), 2.3 * r.K * Ky(3.0f) * 3.0, 2e-5) << r.iks << " " << r.ang;
  }
  // The size factor exp(0.01 - 3.25 / R) below R = 50, 1 from 50 on.
  const float d50 = 0.4f * kFtPerMm;
  float dia = 50.0f * d50;
  while (dia / d50 < 50.0f) dia = std::nextafter(dia, 1.0f);
  while (std::nextafter(dia, 0.0f) / d50 >= 50.0f) dia = std::nextafter(dia, 0.0f);
  ASSERT_EQ(dia / d50, 50.0f);
  Model& m = at(1.0f, dia);
  BRIDGE(m, kI, kJ);
  // 6 ft of water over so narrow a pier is deep (yy above 4): Ky = 1 on both sides.
  EXPECT_NEAR(m.YSE(kI), 2.3 * dia, 1e-6);
  const float below = std::nextafter(dia, 0.0f);
  Model& b = at(1.0f, below);
  BRIDGE(b, kI, kJ);
  const double R = below / d50;
  EXPECT_NEAR(b.YSE(kI), 2.3 * std::exp(0.01 - 3.25 / R) * below, 1e-6);
}

TEST_F(BridgeAtThreshold, LiveBedFactorClampedAndKept) {
  // 3.8: a factor outside 0.3..2.3 in the live-bed range is clamped and stays clamped,
  // whatever range a later call is in.
  Model& m = at(4.0f, 3.0f, 3.0f);
  BRIDGE(m, kI, kJ);
  EXPECT_EQ(m.XX(kN, kLink), 2.3f);
  EXPECT_NEAR(m.YSE(kI), 2.3f * Ky(3.0f) * 3.0f, 2e-5f);
  m.VELST(kI, kJ) = 1.0f;
  BRIDGE(m, kI, kJ);
  EXPECT_EQ(m.XX(kN, kLink), 2.3f);
  // Clear water leaves even an outside factor alone.
  Model& c = at(1.0f, 3.0f, 0.0f);
  BRIDGE(c, kI, kJ);
  EXPECT_EQ(c.XX(kN, kLink), 0.0f);
}

TEST_F(Bridge, Release36StopsOnAFactorOutsideItsBounds) {
  // Live bed in 3.6 (V / sqrt(32.2 A/W) = 1.74) with a factor of 3: stop 3000 after a
  // console line that names the section, the link and the factor.
  Model& m = section({36, 1, 3, 1.5f, 0.0f, 1, 3.0f, 1, 0.0f, 0.0f, 0.0f});
  const textio::StopRun s = textio::testing::stop_of([&] { BRIDGE(m, kI, kJ); });
  EXPECT_EQ(s.text, "3000");
  const std::string line = console();
  EXPECT_NE(line.find("SECTION"), std::string::npos) << line;
  EXPECT_NE(line.find(" 8 "), std::string::npos) << line;
  EXPECT_NE(line.find(" 2 "), std::string::npos) << line;
  EXPECT_NE(line.find(" 3"), std::string::npos) << line;
  EXPECT_EQ(m.XX(kN, kLink), 3.0f);
  // A factor inside the bounds, and clear water with one outside, run on.
  SetUp();
  Model& c = section({36, 1, 0, 1.5f, 0.0f, 1, 3.0f, 1, 0.0f, 0.0f, 0.0f});
  BRIDGE(c, kI, kJ);
  EXPECT_GT(c.YSE(kI), 0.0f);
}

TEST_F(Bridge, Release36TakesOffTheEarlierScour) {
  const Case& base = kCases[10];
  ASSERT_EQ(base.release, 36);
  Model& m = section(base);
  BRIDGE(m, kI, kJ);
  const float first = m.YSE(kI);
  m.YSEB(kI) = base.YSEB + 1.0f;
  BRIDGE(m, kI, kJ);
  EXPECT_NEAR(m.YSE(kI), first - 1.0f, 1e-5f);
  // No division by the scour divisor in 3.6.
  m.NSCDIV = 7;
  m.YSEB(kI) = base.YSEB;
  BRIDGE(m, kI, kJ);
  EXPECT_EQ(m.YSE(kI), first);
}

}  // namespace
}  // namespace corvala
