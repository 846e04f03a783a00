// The Schoklitch forms against values worked out independently
// (data/schoklitch1935_reference.py), no load at or below the critical discharge, the short form's
// doubling diameters and its total before the rating cap, and tubes that move nothing.
#include "sediment/formulas/schoklitch1935.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// Code 7 on both sides of the critical discharge (the sand flat crosses it at its third class,
// the reversed tube at its sixth); code 17 crosses it on those two tubes as well.
// Code 7 on both sides of the critical discharge (the sand flat crosses it at its fourth class,
// the reversed tube at its sixth: nothing from there); code 17 crosses it on those tubes as well.
constexpr Reference kReference[] = {
    {7,
     0,
     {226.4953f, 319.3761f, 336.7626f, 235.3172f, 216.5608f, 109.2289f, 55.43115f, 20.13606f}},
    {7, 1, {0.751392f, 0.778379f, 0.2226108f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {7,
     2,
     {5713.781f, 8079.741f, 8568.235f, 6056.361f, 5705.661f, 3021.291f, 1703.904f, 798.3288f}},
    {7, 3, {13.54027f, 18.21957f, 17.35353f, 9.483029f, 3.684022f, 0.0f, 0.0f, 0.0f}},
    {17,
     0,
     {34.09699f, 68.13457f, 101.9498f, 101.2369f, 132.294f, 93.51715f, 61.90859f, 16.93825f}},
    {17, 1, {0.1400315f, 0.2691197f, 0.357251f, 0.2259311f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {17,
     2,
     {858.1271f, 1716.191f, 2574.017f, 2573.255f, 3428.133f, 2565.004f, 2038.211f, 1332.801f}},
    {17, 3, {2.119284f, 4.191787f, 6.0892f, 5.527816f, 5.253306f, 0.0f, 0.0f, 0.0f}},
    {19,
     0,
     {226.4935f, 319.3711f, 336.7521f, 235.3024f, 216.5329f, 109.1993f, 55.39768f, 20.10451f}},
    {19, 1, {0.7508631f, 0.776883f, 0.2194372f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {19,
     2,
     {5713.779f, 8079.736f, 8568.227f, 6056.349f, 5705.638f, 3021.267f, 1703.876f, 798.303f}},
    {19, 3, {13.53854f, 18.21468f, 17.34315f, 9.468357f, 3.656356f, 0.0f, 0.0f, 0.0f}},
};

class Schoklitch : public BedLoadTube {};

TEST_F(Schoklitch, CapacitiesAgainstIndependentValues) {
  // The excess of code 7's third class on the sand flat is a small part of the discharge.
  expect_table(kReference, 1e-4f);
}

// Codes 7 and 17: nothing at or below the critical discharge, and a load that grows with the
// discharge above it.
TEST_F(Schoklitch, NoLoadAtOrBelowTheCriticalDischarge) {
  Model& m = tube(kTubes[0]);
  m.NFRAC = 1;
  const float S = m.SFTUBE;
  const float critical7 = m.WTUBE * 0.06384f * m.DD(1) / std::pow(S, 4.0f / 3.0f);
  // Code 17's critical unit discharge (m2/s) over the tube's width, in cfs.
  const float d = m.DD(1) * 0.3048f;
  const float critical17 =
      0.6f * std::pow(d, 1.5f) / std::pow(S, 1.1666666f) * m.WTUBE / (0.3048f * 0.3048f);
  for (const int32_t code : {7, 17}) {
    const float critical = code == 7 ? critical7 : critical17;
    float last = 0.0f;
    for (const float share : {0.0f, 0.1f, 0.5f, 0.999f, 1.001f, 1.5f, 3.0f}) {
      m.Q1(kSection) = share * critical;
      run(m, code);
      if (share < 1.0f) {
        EXPECT_EQ(m.QTI(1), 0.0f) << code << " at " << share << " of the critical discharge";
      } else {
        EXPECT_GT(m.QTI(1), last) << code << " at " << share << " of the critical discharge";
      }
      last = m.QTI(1);
    }
  }
  // Above it, code 7 is Schoklitch's relation on the excess.
  m.Q1(kSection) = 2.0f * critical7;
  run(m, 7);
  const double g = 86.7 / std::sqrt(12.0 * m.DD(1)) * std::pow(double(S), 1.5) * critical7;
  EXPECT_NEAR(m.QTI(1), m.FB(1) * 86400.0 * g / 2000.0, 1e-4 * m.QTI(1));
}

// The short form takes D, 2D, 4D from the finest lower bound whatever the class bounds, skips
// classes absent from the bed, and clips a unit discharge at or below the critical one.
TEST_F(Schoklitch, ShortFormDoublingDiameters) {
  Model& m = tube(kTubes[0]);
  m.NFRAC = 3;
  m.DRL(1) = 1.0f;
  m.P(kSection, 1) = 0.2f;
  m.P(kSection, 2) = 0.0f;  // absent: nothing, and the series still doubles
  m.P(kSection, 3) = 0.8f;
  run(m, 19);
  const double q = 400.0 / 20.0;
  const double S = double(4e-3f);
  auto load = [&](double D_mm, double p) {
    const double d = std::sqrt(2.0) * D_mm;  // mm
    const double qc = 0.00021 * d / std::pow(S, 4.0 / 3.0);
    return 43.2 * 20.0 * 86.7 * p / std::sqrt(d / 25.4) * (q - qc) * std::pow(S, 1.5);
  };
  EXPECT_NEAR(m.QTI(1), load(1.0, 0.2), 2e-5 * m.QTI(1));
  EXPECT_EQ(m.QTI(2), 0.0f);
  EXPECT_NEAR(m.QTI(3), load(4.0, 0.8), 2e-5 * m.QTI(3));
  EXPECT_NEAR(m.QTISUM, m.QTI(1) + m.QTI(3), 1e-6f * m.QTISUM);
  // Unit discharge at the critical one of the first class: no load, not a negative one.
  const float d1 = std::sqrt(2.0f * 1.0f * 1.0f);
  m.Q1(kSection) = 20.0f * 0.00021f * d1 / std::pow(m.SFTUBE, 4.0f / 3.0f) * 0.999f;
  run(m, 19);
  EXPECT_EQ(m.QTI(1), 0.0f);
  EXPECT_EQ(m.QTI(3), 0.0f);
  EXPECT_EQ(m.QTISUM, 0.0f);
}

// The short form's total is that of the loads before the rating cap.
TEST_F(Schoklitch, ShortFormTotalBeforeTheCap) {
  for (const Release release : {Release::v38, Release::v36}) {
    Model& m = tube(kTubes[2], release);
    m.AC(kLink) = 1.0f;  // QR = 1: every class above 100 / 8 takes 1 / 8
    run(m, 19);
    double uncapped = 0.0;
    for (const float q : kReference[10].qti) uncapped += q;
    for (int32_t k = 1; k <= kClasses; ++k) {
      const float want = release == Release::v38 ? 0.125f : kReference[10].qti[k - 1];
      EXPECT_NEAR(m.QTI(k), want, 2e-5f * want) << k;
    }
    EXPECT_NEAR(m.QTISUM, uncapped, 1e-5 * uncapped);
  }
}

TEST_F(Schoklitch, TubesThatMoveNothing) {
  struct Case {
    const char* what;
    float W, S;
  };
  const Case cases[] = {
      {"no slope", 20.0f, 0.0f},
      {"negative slope", 20.0f, -1e-3f},
      {"no width", 0.0f, 4e-3f},
      {"dry", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    for (const int32_t code : {7, 17, 19}) {
      Model& m = tube(kTubes[0]);
      m.WTUBE = c.W;
      m.SFTUBE = c.S;
      run(m, code);
      expect_nothing(m, c.what);
    }
  }
  // The short form with no finest bound has no diameters: nothing, not 1/sqrt(0).
  Model& m = tube(kTubes[0]);
  m.DRL(1) = 0.0f;
  run(m, 19);
  expect_nothing(m, "no finest bound");
}

}  // namespace
}  // namespace corvala::testing
