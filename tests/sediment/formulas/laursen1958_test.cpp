// Laursen's capacities (codes 9 and 26) against values worked out independently
// (data/transport_reference.py), a dry Madden tube, and the pieces of both fits.
#include "sediment/formulas/laursen1958.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala {
namespace {

using testing::reference_tubes::kReferenceStates;

// Laursen: all five pieces of the fit (G from 0.02 to 400), classes below the critical
// stress (sluggish). Madden: both sides of f (G = 2).
constexpr testing::Reference kExpected[] = {
    {9, 0, {5105.006f, 6405.087f, 174.0669f, 27.8208f, 13.52372f, 8.497842f}},
    {9, 1, {134979.6f, 394931.7f, 57756.96f, 2153.078f, 684.1246f, 271.6864f}},
    {9, 2, {0.0001161318f, 4.399356e-05f, 3.023967e-05f, 1.398408e-05f, 1.076446e-06f, 0.0f}},
    {9, 3, {1914.049f, 869.0562f, 35.24902f, 12.97976f, 7.431549f, 5.194399f}},
    {26, 0, {4429.824f, 7219.162f, 289.9384f, 10.04222f, 4.257979f, 2.485862f}},
    {26, 1, {80443.04f, 248373.8f, 72258.59f, 2353.257f, 353.0473f, 69.03228f}},
    {26, 2, {0.003526139f, 0.0007907129f, 0.0004924733f, 9.838344e-05f, 0.0f, 0.0f}},
    {26, 3, {2502.116f, 1951.79f, 29.34941f, 5.19271f, 2.793075f, 1.972147f}},
};

class Laursen : public testing::reference_tubes::TubeFixture {};

TEST_F(Laursen, CapacitiesAgainstIndependentValues) { expect_table(kExpected, 2e-5f); }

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
