// Wu, Wang and Jia's bed and total load against values worked out independently
// (data/wu2000_bed_reference.py), the hiding-exposure factor and form factor at their limits,
// and tubes that move nothing.
#include "sediment/formulas/wu2000_bed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// Form factors below 1 and (mountain torrent: section roughness under the grains') equal to 1;
// stress ratios on both sides of 1.
constexpr Reference kReference[] = {
    {20,
     0,
     {3.499449f, 8.57723f, 14.59947f, 15.21657f, 19.04641f, 11.4401f, 5.340752f, 0.7638955f}},
    {20, 1, {0.005900347f, 0.005940285f, 0.0002586469f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {20, 2, {1934.101f, 5013.96f, 9322.193f, 11194.54f, 17672.2f, 15756.31f, 15301.14f, 12814.48f}},
    {20, 3, {0.07777134f, 0.1361306f, 0.1162741f, 0.01423968f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {12,
     0,
     {38.72814f, 30.95283f, 28.85653f, 22.7993f, 25.53316f, 14.78316f, 7.338689f, 1.774244f}},
    {12, 1, {0.02689851f, 0.01471692f, 0.001932496f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {12, 2, {6690.989f, 7845.426f, 11045.8f, 12096.74f, 18458.1f, 16202.65f, 15618.61f, 13028.19f}},
    {12, 3, {0.5647769f, 0.4605011f, 0.3080674f, 0.09183903f, 0.03007589f, 0.0f, 0.0f, 0.0f}},
};

class WuWangJia : public BedLoadTube {};

TEST_F(WuWangJia, CapacitiesAgainstIndependentValues) { expect_table(kReference, 2e-5f); }

// One class: exposure equals hiding, the factor is 1. A section roughness of 0 leaves the
// form factor at 1.
TEST_F(WuWangJia, OneClassAndNoSectionRoughness) {
  Model& m = tube(kTubes[0]);
  m.NFRAC = 1;
  m.FB(1) = 1.0f;
  m.RN(kSection, 1) = 0.0f;
  run(m, 20);
  const double tau0 = 62.4 * 4.0 * double(4e-3f);
  const double d = m.DX(1);
  const double p = 0.0053 * std::pow(tau0 / (0.0495 * d) - 1.0, 2.2);
  const double want = 2.7 * 20.0 * p * std::sqrt(53.088753 * d * d * d);
  EXPECT_NEAR(m.QTI(1), want, 1e-4 * want);
}

TEST_F(WuWangJia, TotalIsBedLoadInStillWater) {
  Model& m = tube(kTubes[0]);
  m.VTUBE = 0.0f;
  run(m, 12);
  for (int32_t k = 1; k <= kClasses; ++k) {
    const float want = kReference[0].qti[k - 1];
    EXPECT_NEAR(m.QTI(k), want, 1e-4f * want) << k;
  }
}

TEST_F(WuWangJia, TubesThatMoveNothing) {
  struct Case {
    const char* what;
    float Q1, S;
    bool bare;  // no fraction in any class
  };
  const Case cases[] = {
      {"no discharge", 0.0f, 4e-3f, false},
      {"no slope", 400.0f, 0.0f, false},
      {"bare bed", 400.0f, 4e-3f, true},
  };
  for (const Case& c : cases) {
    for (const int32_t code : {20, 12}) {
      Model& m = tube(kTubes[0]);
      m.Q1(kSection) = c.Q1;
      m.SFTUBE = c.S;
      if (c.bare) {
        for (int32_t k = 1; k <= kClasses; ++k) m.FB(k) = 0.0f;
      }
      run(m, code);
      expect_nothing(m, c.what);
    }
  }
}

}  // namespace
}  // namespace corvala::testing
