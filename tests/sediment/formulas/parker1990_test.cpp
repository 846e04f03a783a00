// Parker 1990, Parker with the Engelund-Hansen intensity and Wilcock-Crowe 2003 against
// values worked out independently (data/parker1990_reference.py), their piecewise functions
// and joins, and tubes that move nothing.
#include "sediment/formulas/parker1990.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// Parker 1990 over the range G > 1.59 (its hiding makes phi nearly the same for every class);
// with the -0.6 hiding all three pieces appear; Wilcock-Crowe on both sides of 1.35 and of half
// the bed.
constexpr Reference kReference[] = {
    {11,
     0,
     {195.1254f, 386.5416f, 573.9154f, 567.6686f, 748.0735f, 554.0579f, 437.3276f, 287.3828f}},
    {11, 1, {1.17552f, 2.237371f, 3.1811f, 3.002156f, 3.759711f, 2.634637f, 1.957982f, 1.204893f}},
    {11,
     2,
     {4263.273f, 8504.569f, 12721.72f, 12684.27f, 16859.17f, 12601.87f, 10045.28f, 6671.135f}},
    {11,
     3,
     {13.88203f, 26.79243f, 38.67615f, 37.10998f, 47.32288f, 33.82536f, 25.69042f, 16.19168f}},
    {13, 0, {151.922f, 266.3865f, 333.8551f, 260.3531f, 244.4598f, 110.2141f, 40.6658f, 7.066507f}},
    {13,
     1,
     {0.06717612f, 0.008817167f, 0.0002867151f, 5.592426e-06f, 1.454416e-07f, 2.127647e-09f,
      3.320008e-11f, 4.317153e-13f}},
    {13,
     2,
     {4113.899f, 8034.35f, 11676.79f, 11196.26f, 14114.54f, 9820.483f, 7101.732f, 4129.076f}},
    {13,
     3,
     {3.758542f, 3.482804f, 1.383f, 0.06450223f, 0.00175191f, 2.562846e-05f, 3.999099e-07f,
      5.200206e-09f}},
    {21,
     0,
     {1244.719f, 1283.288f, 1313.934f, 1283.252f, 504.2008f, 189.0753f, 75.63012f, 25.21004f}},
    {21,
     1,
     {2.341906f, 5.014945f, 7.024343f, 5.48407f, 1.29451f, 0.4854412f, 0.1941765f, 0.0647255f}},
    {21,
     2,
     {101090.5f, 102582.1f, 76547.28f, 37933.21f, 32287.06f, 12107.65f, 4843.059f, 1614.353f}},
    {21, 3, {28.68863f, 58.50428f, 85.47245f, 79.25799f, 18.4212f, 6.907951f, 2.76318f, 0.92106f}},
};

class Parker : public BedLoadTube {};

TEST_F(Parker, CapacitiesAgainstIndependentValues) {
  // Within single-precision rounding: 11.93 against 11.933 would be 2.5e-4 apart.
  expect_table(kReference, 2e-5f);
}

// The hiding factors of a section are kept from one tube to the next: a second call gives, bit
// for bit, what a first call on its own inputs gives, whichever input moved in between.
TEST_F(Parker, KeptHidingFactorsFollowMedianAndClassSizes) {
  const struct {
    const char* what;
    void (*change)(Model&);
  } cases[] = {
      {"nothing", [](Model&) {}},
      {"median size", [](Model& m) { m.D50(kSection) = 1.5f * m.D50(kSection); }},
      {"class size", [](Model& m) { m.DX(3) = 1.1f * m.DX(3); }},
      {"class count", [](Model& m) { m.NFRAC = m.NFRAC - 1; }},
      {"tube", [](Model& m) { m.SFTUBE = 2.0f * m.SFTUBE; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_model(tube(kTubes[0]));  // nothing kept from an earlier call
    Model& want = tube(kTubes[0]);
    c.change(want);
    run(want, 11);
    float qti[JNFRAC];
    for (int32_t k = 1; k <= want.NFRAC; ++k) qti[k - 1] = want.QTI(k);
    reset_model(want);
    Model& m = tube(kTubes[0]);
    run(m, 11);
    c.change(m);
    run(m, 11);
    for (int32_t k = 1; k <= m.NFRAC; ++k) EXPECT_EQ(m.QTI(k), qti[k - 1]) << "class " << k;
  }
}

TEST_F(Parker, FallVelocitiesFromTheTableInTheEngelundHansenAndWilcockForms) {
  for (const int32_t code : {13, 21}) {
    Model& m = tube(kTubes[0]);
    run(m, code);
    // 59 F = 15 C; a 2.83 mm class between the 2 and 3 mm rows of the table.
    const double w20 = std::pow(10.0, 0.5 * std::log10(20.3) + 0.5 * std::log10(20.7));
    const double w30 = std::pow(10.0, 0.5 * std::log10(25.6) + 0.5 * std::log10(25.9));
    const double l = (std::log10(m.DX(5)) - std::log10(2.0)) / (std::log10(3.0) - std::log10(2.0));
    const double want = std::pow(10.0, (1 - l) * std::log10(w20) + l * std::log10(w30)) / 30.48;
    EXPECT_NEAR(m.FV(5), want, 1e-5 * want) << code;
  }
}

// Two classes of 1 and 4 mm: Wilcock-Crowe's intensity changes at half the bed, and at 200
// ft/s the Engelund-Hansen-type intensity exceeds both constants in the 1 mm class.
TEST_F(Parker, IntensityBranchesOnTwoClasses) {
  struct Case {
    int32_t code;
    float V, fb1, fb2;
    float qti[2];
  };
  const Case cases[] = {
      {13, 5.0f, 0.3f, 0.7f, {595.7562f, 679.9984f}},
      {13, 200.0f, 0.3f, 0.7f, {1880.817f, 679.9984f}},
      {13, 5.0f, 0.5f, 0.5f, {992.927f, 485.7132f}},
      {21, 5.0f, 0.3f, 0.7f, {2600.001f, 1247.833f}},
      {21, 200.0f, 0.3f, 0.7f, {2132495.0f, 1996533.0f}},
      {21, 5.0f, 0.5f, 0.5f, {3565.238f, 891.3095f}},  // F = 0.5 at the first class
  };
  for (const Case& c : cases) {
    Model& m = tube(kTubes[0]);
    m.NFRAC = 2;
    m.DX(1) = 1.0f;
    m.DX(2) = 4.0f;
    m.FB(1) = c.fb1;
    m.FB(2) = c.fb2;
    m.VTUBE = c.V;
    run(m, c.code);
    for (int32_t k = 1; k <= 2; ++k) {
      EXPECT_NEAR(m.QTI(k), c.qti[k - 1], 2e-5f * c.qti[k - 1])
          << "code " << c.code << " V " << c.V << " FB " << c.fb1 << " class " << k;
    }
  }
  // One class holding the whole bed: the closed form of the Engelund-Hansen-type intensity.
  Model& m = tube(kTubes[0]);
  m.NFRAC = 1;
  m.FB(1) = 1.0f;
  run(m, 21);
  const double tau0 = 62.4 * 4.0 * double(4e-3f);
  const double us3 = std::pow(tau0 / 1.94, 1.5);
  const double E = 0.05 * 25.0 / 53.088753;
  const double d = m.DX(1) * 0.0032808396;  // ft
  const double want = 86400 * 2.65 * 62.4 / 2000 * 20.0 * E / d * us3 / (1.65 * 32.175);
  EXPECT_NEAR(m.QTI(1), want, 1e-5 * want);
}

// Wilcock and Crowe (2003) as published, worked here by hand: the reference stress
// tau*rm = 0.021 + 0.015 exp(-20 Fs), tau_ri = tau*rm (s - 1) rho g Dsm (Di / Dsm)^b with
// b = 0.67 / (1 + exp(1.5 - Di / Dsm)), W* = 0.002 phi^7.5 below phi = 1.35 and
// 14 (1 - 0.894 / sqrt(phi))^4.5 above, q = Fi W* u*^3 / ((s - 1) g) in ft3/s per ft, times
// 2.65 x 62.4 lb/ft3 in short tons per day. With the method's stand-ins: the median for the
// surface mean Dsm, and the fraction of the classes up to the class for the sand fraction
// Fs. One tube, 4 ft deep on a slope of 0.004, 20 ft wide, at 5 ft/s (E / d below 14); a bed
// of 1 mm (30 %) and 4 mm (70 %) with its median at 2.5 mm.
TEST_F(Parker, WilcockCroweAgainstThePublishedRelation) {
  Model& m = tube(kTubes[0]);
  m.NFRAC = 2;
  m.DX(1) = 1.0f;
  m.DX(2) = 4.0f;
  m.FB(1) = 0.3f;
  m.FB(2) = 0.7f;
  m.D50(kSection) = 2.5f * 0.0032808396f;
  run(m, 21);
  const double R = m.RTUBE, S = m.SFTUBE, W = m.WTUBE;
  const double tau = 62.4 * R * S, us = std::sqrt(tau / 1.94);
  const double Di = 1.0 / 304.8, Dsm = 2.5 / 304.8, Fs = 0.3;
  const double tau_rm = 0.021 + 0.015 * std::exp(-20.0 * Fs);
  const double b = 0.67 / (1.0 + std::exp(1.5 - Di / Dsm));
  const double tau_ri = tau_rm * 1.65 * 62.4 * Dsm * std::pow(Di / Dsm, b);
  const double phi = tau / tau_ri;
  const double Wstar =
      phi < 1.35 ? 0.002 * std::pow(phi, 7.5) : 14.0 * std::pow(1.0 - 0.894 / std::sqrt(phi), 4.5);
  const double q = 0.3 * Wstar * us * us * us / (1.65 * 32.175) * W;  // ft3/s of grains
  const double published = q * 86400.0 * 2.65 * 62.4 / 2000.0;
  EXPECT_NEAR(m.QTI(1), published, 1e-3 * published);
}

TEST(ParkerFunctions, PiecesBoundsAndJoins) {
  struct Case {
    float phi;
    double g, w;  // G / 5474 and W* / 14 (data/parker1990_reference.py)
  };
  const Case cases[] = {
      {0.005f, 0.0, 0.0},
      {0.01f, 0.0, 0.0},  // the bound belongs to the zero piece
      {0.5f, 9.706554e-09, 0.002 / 14 * std::pow(0.5, 7.5)},
      {1.0f, 0.00018268, 0.002 / 14},
      {1.3f, 0.00561129, 0.002 / 14 * std::pow(1.3, 7.5)},
      {1.35f, 0.00018268 * std::exp(0.35 * (14.2 - 9.28 * 0.35)), 0.001356454},
      {1.59f, 0.03142528, std::pow(1 - 0.894 / std::sqrt(1.59), 4.5)},
      {3.0f, 0.2219211, std::pow(1 - 0.894 / std::sqrt(3.0), 4.5)},
      {20.0f, 0.8218988, std::pow(1 - 0.894 / std::sqrt(20.0), 4.5)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(GG_PARKER(c.phi), c.g, 2e-5 * c.g) << c.phi;
    EXPECT_NEAR(GG_WILCOCK(c.phi), c.w, 2e-5 * c.w) << c.phi;
  }
  // Just above each bound the next piece takes over; the pieces meet within the rounding of
  // their constants.
  auto just_above = [](float x) { return std::nextafter(x, 100.0f); };
  EXPECT_GT(GG_PARKER(just_above(0.01f)), 0.0f);
  EXPECT_NEAR(GG_PARKER(just_above(1.0f)), GG_PARKER(1.0f), 1e-5 * GG_PARKER(1.0f));
  EXPECT_NEAR(GG_PARKER(just_above(1.59f)), std::pow(1 - 0.853 / 1.59, 4.5), 1e-5);
  EXPECT_NEAR(GG_PARKER(just_above(1.59f)) / GG_PARKER(1.59f), 1.0, 1e-4);
  EXPECT_NEAR(GG_WILCOCK(just_above(1.35f)), std::pow(1 - 0.894 / std::sqrt(1.35), 4.5), 1e-6);
  EXPECT_NEAR(GG_WILCOCK(just_above(1.35f)) / GG_WILCOCK(1.35f), 1.0, 1e-3);
  // A ratio without value (no stress on a bed without median size) moves nothing.
  EXPECT_EQ(GG_PARKER(std::nanf("")), 0.0f);
  EXPECT_EQ(GG_WILCOCK(std::nanf("")), 0.0f);
}

TEST_F(Parker, TubesThatMoveNothing) {
  struct Case {
    const char* what;
    float Q1, V, R, S, D50;
    bool wilcock_too;  // Wilcock-Crowe does not read the tube discharge
  };
  const Case cases[] = {
      {"no slope", 400.0f, 5.0f, 4.0f, 0.0f, 0.0065f, true},
      {"no radius", 400.0f, 5.0f, 0.0f, 4e-3f, 0.0065f, true},
      {"no slope, no median size", 400.0f, 5.0f, 4.0f, 0.0f, 0.0f, true},
      {"no discharge", 0.0f, 5.0f, 4.0f, 4e-3f, 0.0065f, false},
      {"dry", 0.0f, 0.0f, 0.0f, 0.0f, 0.0065f, true},
  };
  for (const Case& c : cases) {
    for (const int32_t code : {11, 13, 21}) {
      if (code == 21 && !c.wilcock_too) continue;
      Model& m = tube(kTubes[0]);
      m.Q1(kSection) = c.Q1;
      m.VTUBE = c.V;
      m.RTUBE = c.R;
      m.SFTUBE = c.S;
      m.D50(kSection) = c.D50;
      run(m, code);
      expect_nothing(m, c.what);
    }
  }
  // Wilcock-Crowe carries its load without the tube discharge.
  Model& m = tube(kTubes[0]);
  m.Q1(kSection) = 0.0f;
  run(m, 21);
  EXPECT_NEAR(m.QTI(1), kReference[8].qti[0], 2e-5f * kReference[8].qti[0]);
}

}  // namespace
}  // namespace corvala::testing
