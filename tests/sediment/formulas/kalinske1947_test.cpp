// Kalinske 1947 and Rottner 1959 against values worked out independently
// (data/kalinske1947_reference.py), Kalinske's curve between and at its points, Rottner's
// bracket in magnitude, and tubes that move nothing.
#include "sediment/formulas/kalinske1947.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// Kalinske's stress ratio 12 d / tau0 with d in ft: the sand flat's and the reversed tube's
// coarsest classes lie beyond the curve's end, the rest on it.
constexpr Reference kReference[] = {
    {23,
     0,
     {5.209746f, 20.53189f, 44.81481f, 42.05094f, 64.93012f, 26.38232f, 9.564768f, 1.839333f}},
    {23,
     1,
     {0.5837166f, 1.774187f, 2.40148f, 1.239043f, 0.3564638f, 0.002714575f, 0.001737328f,
      0.0007721456f}},
    {23,
     2,
     {10.43323f, 41.67222f, 93.48936f, 92.94311f, 163.2899f, 89.66556f, 54.58911f, 21.77575f}},
    {23,
     3,
     {2.639785f, 9.672627f, 17.77411f, 11.88627f, 11.54395f, 1.557533f, 0.01585797f, 0.003052173f}},
    {24, 0, {44.68819f, 87.92723f, 128.8721f, 124.9254f, 160.383f, 116.001f, 92.00443f, 66.71605f}},
    {24,
     1,
     {2.832166f, 5.629189f, 8.400766f, 8.413154f, 11.46053f, 9.228886f, 8.842431f, 8.717482f}},
    {24,
     2,
     {164.5937f, 325.2799f, 479.268f, 466.8386f, 599.5784f, 427.4381f, 321.2145f, 201.3633f}},
    {24,
     3,
     {12.04355f, 23.73523f, 34.97532f, 34.38853f, 45.67171f, 35.63684f, 33.1095f, 32.26488f}},
};

class KalinskeRottner : public BedLoadTube {};

TEST_F(KalinskeRottner, CapacitiesAgainstIndependentValues) { expect_table(kReference, 2e-5f); }

TEST(KalinskeCurve, PointsIntervalsAndEnds) {
  struct Case {
    float x;
    float y;
  };
  const Case cases[] = {
      {-1.0f, 2.4f},
      {0.0f, 2.4f},
      {0.1f, 1.9f},
      {0.2f, 1.4f},  // 0.2 closes the first
                     // interval
      {0.3f, 1.1f},
      {1.0f, 0.24f},
      {1.5f, 0.07f},
      {2.45f, 0.0015f},
      {2.5f, 0.001f},
      {2.6f, 0.001f},
      {1e30f, 0.001f},
      {INFINITY, 0.001f},
  };
  for (const Case& c : cases) EXPECT_NEAR(kalinske_curve(c.x), c.y, 1e-6f) << c.x;
  EXPECT_EQ(kalinske_curve(std::nextafter(2.5f, 3.0f)), 0.001f);
  EXPECT_EQ(kalinske_curve(std::nanf("")), 0.001f);
}

// One class: S = FB / d, and the capacity is the closed form with the fraction once.
TEST_F(KalinskeRottner, KalinskeOneClass) {
  Model& m = tube(kTubes[2]);
  m.NFRAC = 1;
  m.DD(1) = 0.1f;  // ft: stress ratio 0.12, on the curve's first interval
  m.DX(1) = 30.48f;
  m.FB(1) = 0.6f;
  run(m, 23);
  const double tau0 = 62.4 * 8.0 * double(2e-2f);
  const double d = m.DD(1);
  const double y = 2.4 + (1.4 - 2.4) * (12.0 * d / tau0) / 0.2;
  const double want = 12.5 * 86400.0 / 2000.0 * 25.8 * 12.0 * d * std::sqrt(tau0) * y * 0.6;
  EXPECT_NEAR(m.QTI(1), want, 2e-5 * want);
}

// Rottner in still water: the bracket is -0.778 r and the load that of +0.778 r, cubed; a
// tube with the velocity reversed carries the same.
TEST_F(KalinskeRottner, RottnerBracketInMagnitude) {
  Model& m = tube(kTubes[0]);
  m.VTUBE = 0.0f;
  run(m, 24);
  for (int32_t k = 1; k <= kClasses; ++k) {
    const double b = 0.778 * m.DD(k) / 4.0;
    const double qb = 165.41168 * std::sqrt(53.088753 * 64.0) * b * b * b;
    const double want = 20.0 * 86400.0 * kFractions[k - 1] * qb / 2000.0;
    EXPECT_NEAR(m.QTI(k), want, 2e-5 * want) << k;
  }
  float forward[kClasses];
  tube(kTubes[0]);
  run(m, 24);
  for (int32_t k = 1; k <= kClasses; ++k) forward[k - 1] = m.QTI(k);
  tube(kTubes[0]);
  m.VTUBE = -m.VTUBE;
  run(m, 24);
  for (int32_t k = 1; k <= kClasses; ++k) EXPECT_EQ(m.QTI(k), forward[k - 1]) << k;
}

TEST_F(KalinskeRottner, TubesThatMoveNothing) {
  struct Case {
    const char* what;
    int32_t code;
    float R, S;
    bool bare;
  };
  const Case cases[] = {
      {"no slope", 23, 4.0f, 0.0f, false},          {"no radius", 23, 0.0f, 4e-3f, false},
      {"bare bed", 23, 4.0f, 4e-3f, true},          {"no radius", 24, 0.0f, 4e-3f, false},
      {"negative radius", 24, -1.0f, 4e-3f, false},
  };
  for (const Case& c : cases) {
    Model& m = tube(kTubes[0]);
    m.RTUBE = c.R;
    m.SFTUBE = c.S;
    if (c.bare) {
      for (int32_t k = 1; k <= kClasses; ++k) m.FB(k) = 0.0f;
    }
    run(m, c.code);
    expect_nothing(m, c.what);
  }
}

}  // namespace
}  // namespace corvala::testing
