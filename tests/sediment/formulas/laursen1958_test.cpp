// Laursen's capacities (codes 9 and 26) against values worked out independently
// (data/transport_reference.py), a dry Madden tube, and the pieces of both fits.
#include "sediment/formulas/laursen1958.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala {
namespace {

using testing::reference_tubes::kReferenceStates;
using testing::reference_tubes::SizeClass;
using testing::reference_tubes::Tube;

// Both forms on the four tubes: the coarse classes of every tube and every class of the
// sluggish one lie below their critical stress.
constexpr testing::Reference kExpected[] = {
    {9, 0, {2667.216f, 3210.513f, 73.20929f, 2.841536f, 0.0f, 0.0f}},
    {9, 1, {71024.68f, 206765.9f, 29659.24f, 1020.393f, 288.1043f, 0.0f}},
    {9, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {9, 3, {995.6549f, 423.6783f, 12.80859f, 0.0f, 0.0f, 0.0f}},
    {26, 0, {4488.566f, 7017.761f, 236.4996f, 1.989644f, 0.0f, 0.0f}},
    {26, 1, {82089.6f, 252186.4f, 71962.38f, 2162.934f, 288.3509f, 0.0f}},
    {26, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {26, 3, {2524.145f, 1845.343f, 20.68371f, 0.0f, 0.0f, 0.0f}},
};

class Laursen : public testing::reference_tubes::TubeFixture {};

TEST_F(Laursen, CapacitiesAgainstIndependentValues) { expect_table(kExpected, 2e-5f); }

// Laursen's relation as published, worked here by hand: the concentration in per cent by weight
// c = (d / R)^(7/6) (tau' / tau_c - 1) f(u* / w), with tau' = rho V^2 / 58 (D50 / R)^(1/3),
// tau_c = 0.039 (s - 1) gamma d and u* = sqrt(g R S), every length in feet; the load
// c / 100 x gamma Q x 86400 s / 2000 lb a day. Madden's form multiplies c by
// p = min(0.1616 / Fr^0.904, 2), limits tau' to gamma R S, takes its own f and the hiding
// factor (d / D50)^e, e = 0.9 / (1 + (R S / ((s - 1) D50) / 0.04)^5). The tube: R 4 ft, V 5
// ft/s, 20 ft wide, slope 0.0005, 68 F; a bed of 1 mm (30 %) and 4 mm (70 %) with its median at
// 2.5 mm; the 1 mm class (G 0.61, on the second piece of Laursen's fit and below 2 in Madden's).
TEST_F(Laursen, FormsAgainstThePublishedRelation) {
  constexpr SizeClass kTwo[] = {{1.0f, 0.3f}, {4.0f, 0.7f}};
  const Tube t{400.0f, 5.0f, 4.0f, 20.0f, 80.0f, 5e-4f, 68.0f, 1.08e-5f, float(2.5 / 304.8)};
  for (const int32_t code : {9, 26}) {
    Model& m = tube(t, kTwo);
    run(m, code == 9 ? &LAURSEN1958 : &LAURSEN_MADDEN1993);
    const double R = 4.0, V = 5.0, S = double(5e-4f), d = 1.0 / 304.8, D50 = 2.5 / 304.8;
    const double us = std::sqrt(32.175 * R * S), G = us / m.FV(1);
    ASSERT_GT(G, 0.3);
    ASSERT_LT(G, 2.0);
    const double L = std::log10(G);
    double tau = 1.94 * V * V / 58.0 * std::cbrt(D50 / R);
    const double tau_c = 0.039 * 1.65 * 62.4 * d;
    double f = std::pow(10.0, (0.62 * L + 0.855) * L + 1.2), p = 1.0, hiding = 1.0;
    if (code == 26) {
      tau = std::min(tau, 62.4 * R * S);
      f = std::exp((0.094 * G + 1.17) * G + 1.69);
      p = std::min(0.1616 / std::pow(V / std::sqrt(32.175 * 80.0 / 20.0), 0.904), 2.0);
      const double x = R * S / (1.65 * D50) / 0.04;
      hiding = std::pow(d / D50, 0.9 / (1.0 + std::pow(x, 5.0)));
    }
    const double percent = p * std::pow(d / R, 7.0 / 6.0) * (tau / tau_c - 1.0) * f * hiding;
    const double published = percent / 100.0 * 62.4 * 400.0 * 86400.0 / 2000.0 * 0.3;
    // The form's 0.0027 for 62.4 x 86400 / 2000 / 1e6 puts it 0.16 % above.
    EXPECT_NEAR(m.QTI(1), published, 3e-3 * published) << "code " << code;
  }
}

// The Madden form on a tube without width or radius leaves zero capacities, not those of the
// tube before.
TEST_F(Laursen, MaddenDryTubeDoesNotReusePreviousCapacities) {
  Model& m = tube(kReferenceStates[0]);
  run(m, &LAURSEN_MADDEN1993);
  ASSERT_GT(m.QTI(1), 1000.0f);
  m.WTUBE = 0.0f;
  run(m, &LAURSEN_MADDEN1993);
  for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(m.QTI(k), 0.0f) << k;
  EXPECT_EQ(m.QTISUM, 0.0f);
}

TEST(LaursenFit, PiecesAndTheirBounds) {
  // Each bound belongs to the lower piece; the neighbouring pieces join within a few per cent.
  struct Case {
    float G;
    double lower, upper;  // the lower and the upper piece at G
  };
  auto l10 = [](double g) { return std::log10(g); };
  const Case cases[] = {
      {0.3f, 10.781 * std::pow(0.3, 0.243),
       std::pow(10.0, (0.62 * l10(0.3) + 0.855) * l10(0.3) + 1.2)},
      {3.0f, std::pow(10.0, (0.62 * l10(3) + 0.855) * l10(3) + 1.2), 4.773 * std::pow(3.0, 2.304)},
      {20.0f, 4.773 * std::pow(20.0, 2.304),
       std::pow(10.0, (3.764 - 0.803 * l10(20)) * l10(20) + 0.147)},
      {200.0f, std::pow(10.0, (3.764 - 0.803 * l10(200)) * l10(200) + 0.147),
       9680.5 * std::pow(200.0, 0.2531)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(laursen1958_f(c.G), c.lower, 1e-5 * c.lower) << c.G;
    const float above = std::nextafter(c.G, 1e9f);
    EXPECT_NEAR(laursen1958_f(above), c.upper, 1e-5 * c.upper) << c.G;
    EXPECT_NEAR(c.lower / c.upper, 1.0, 0.08) << c.G;
  }
  EXPECT_NEAR(laursen1958_f(3.0f), 56.1f, 0.05f);
  EXPECT_NEAR(laursen1958_f(std::nextafter(3.0f, 4.0f)), 60.0f, 0.1f);
  EXPECT_NEAR(laursen1958_f(0.01f), 10.781 * std::pow(0.01, 0.243), 1e-5);  // small u*: f > 0
}

TEST(LaursenFit, MaddenBranchesMeetAtTwo) {
  const float at = laursen_madden_f(2.0f);  // the polynomial
  EXPECT_NEAR(at, std::exp((0.094 * 2 + 1.17) * 2 + 1.69), 1e-3);
  const float beyond = laursen_madden_f(std::nextafter(2.0f, 3.0f));  // the error function
  EXPECT_NEAR(std::log(at), 4.40, 0.01);
  EXPECT_NEAR(std::log(beyond), std::log(at), 0.01);
  EXPECT_NEAR(laursen_madden_f(10.0f), std::exp(9.64 * std::erf(0.307 * std::log(10.0)) + 2.12),
              1e-4 * laursen_madden_f(10.0f));
}

}  // namespace
}  // namespace corvala
