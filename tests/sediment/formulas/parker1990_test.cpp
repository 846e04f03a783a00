// Parker 1990, Parker with the Engelund-Hansen intensity and Wilcock-Crowe 2003 against
// values worked out independently (data/parker1990_reference.py), their piecewise functions
// and joins, and tubes that move nothing.
#include "sediment/formulas/parker1990.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// The Parker forms over the range phi > 1.59 (the lower pieces of G are held below against the
// published relation); Wilcock-Crowe on both sides of 1.35 and of half the bed.
constexpr Reference kReference[] = {
    {11, 0, {548.1663f, 1090.349f, 1625.98f, 1615.834f, 2140.069f, 1593.598f, 1265.148f, 836.546f}},
    {11,
     1,
     {4.178754f, 8.135725f, 11.85589f, 11.4931f, 14.82027f, 10.72233f, 8.251793f, 5.276172f}},
    {11,
     2,
     {11478.31f, 22922.35f, 34328.71f, 34270.24f, 45610.49f, 34141.35f, 27256.33f, 18130.55f}},
    {11,
     3,
     {45.53801f, 89.2997f, 131.1485f, 128.2074f, 166.8307f, 121.8928f, 94.81174f, 61.32668f}},
    {13,
     0,
     {1944.838f, 1921.277f, 1667.081f, 1631.821f, 2114.915f, 1527.497f, 1162.124f, 724.4277f}},
    {13, 1, {4.723168f, 8.678555f, 11.6111f, 9.93909f, 10.70177f, 5.954769f, 3.108514f, 1.099909f}},
    {13,
     2,
     {128398.8f, 128094.4f, 95770.22f, 47687.35f, 45894.94f, 34173.46f, 27078.95f, 17826.04f}},
    {13, 3, {63.32378f, 98.35828f, 137.9898f, 126.1349f, 148.9623f, 94.701f, 60.32567f, 29.22033f}},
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

class Parker : public BedLoadTube {
 protected:
  // The tube of the published-relation checks: a bed of 1 mm (30 %) and 4 mm (70 %) with its
  // median at 2.5 mm.
  Model& two_class_tube() {
    Model& m = tube(kTubes[0]);
    m.NFRAC = 2;
    m.DX(1) = 1.0f;
    m.DX(2) = 4.0f;
    m.FB(1) = 0.3f;
    m.FB(2) = 0.7f;
    m.D50(kSection) = 2.5f * 0.0032808396f;
    return m;
  }
};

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
      {13, 5.0f, 0.3f, 0.7f, {3301.196f, 7273.737f}},
      {13, 200.0f, 0.3f, 0.7f, {3176612.0f, 1749808.0f}},
      {13, 5.0f, 0.5f, 0.5f, {5501.993f, 5195.526f}},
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
  Model& m = two_class_tube();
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

// Parker (1990) as published, worked here by hand on the same tube and bed: the Shields number
// of the median tau*sg = tau / ((s - 1) rho g Dsg), phi_i = (tau*sg / 0.0386) (Di / Dsg)^-0.0951
// (omega = 1, the median for Dsg), G = 5474 (1 - 0.853 / phi)^4.5 above phi = 1.59,
// exp(14.2 (phi - 1) - 9.28 (phi - 1)^2) down to 1 and phi^14.2 below, W* = 0.00218 G and
// q = Fi W* u*^3 / ((s - 1) g), in short tons per day by the grains' weight. The form with the
// Engelund-Hansen-type intensity keeps its hiding exponent -0.6 on tau*i / 0.0386 and takes
// the larger of 11.933 and 0.05 V^2 / ((s - 1) g Di) in place of 5474 x 0.00218; at 8 ft/s the
// 1 mm class takes the latter (18.4).
TEST_F(Parker, ParkerFormsAgainstThePublishedRelation) {
  // Slopes that put phi of the 1 mm class in each piece of G: 33.4, 1.25, 0.84 and 0.50 in
  // code 11; 44.2, 1.66, 1.10 and 0.66 in code 13.
  for (const float slope : {4e-3f, 1.5e-4f, 1e-4f, 6e-5f}) {
    for (const int32_t code : {11, 13}) {
      Model& m = two_class_tube();
      m.SFTUBE = slope;
      if (code == 13) m.VTUBE = 8.0f;
      run(m, code);
      const double R = m.RTUBE, S = m.SFTUBE, W = m.WTUBE, V = m.VTUBE;
      const double tau = 62.4 * R * S, us = std::sqrt(tau / 1.94);
      const double Di = 1.0 / 304.8, Dsg = 2.5 / 304.8;
      double phi, intensity;
      if (code == 11) {
        phi = tau / (1.65 * 62.4 * Dsg) / 0.0386 * std::pow(Di / Dsg, -0.0951);
        intensity = 0.00218 * 5474;
      } else {
        phi = tau / (1.65 * 62.4 * Di) / (0.0386 * std::pow(Di / Dsg, -0.6));
        intensity = std::max(11.933, 0.05 * V * V / (1.65 * 32.175 * Di));
      }
      const double x = phi - 1.0;
      const double G = phi > 1.59   ? std::pow(1.0 - 0.853 / phi, 4.5)
                       : phi >= 1.0 ? std::exp(x * (14.2 - 9.28 * x)) / 5474
                                    : std::pow(phi, 14.2) / 5474;                 // over 5474
      const double q = 0.3 * intensity * G * us * us * us / (1.65 * 32.175) * W;  // ft3/s
      const double published = q * 86400.0 * 2.65 * 62.4 / 2000.0;
      // The form's 0.0027 for 62.4 x 86400 / 2000 / 1e6 puts it 0.16 % above, its hiding
      // exponent -0.095 for -0.0951 up to 0.13 % below where G goes as phi^14.2.
      EXPECT_NEAR(m.QTI(1), published, 3e-3 * published) << "code " << code << " S " << slope;
    }
  }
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
