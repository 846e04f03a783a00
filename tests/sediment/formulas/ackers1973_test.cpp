// Ackers-White capacities against values worked out independently (data/capacity_reference.py),
// the coefficient ranges of both coefficient sets, and the distance from the textbook form.
#include "sediment/formulas/ackers1973.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

// Fine silt in cold water (state 1, class 1) has Dgr below 1; the coarsest class has Dgr above
// 60 except in cold water; the sluggish tube is below the threshold of motion everywhere.
constexpr Reference kReference[] = {
    // clang-format off
    {2, 0, {1.619339e+09f, 35321.18f, 753.2251f, 180.0553f, 71.54902f, 0.0f, 1.793267f}},  // sand river
    {2, 1, {6.386255e+15f, 6.924523e+08f, 212886.2f, 8016.11f, 1591.238f, 0.0f, 72.65358f}},  // steep gravel
    {2, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},  // sluggish
    {2, 3, {179605.8f, 406.6807f, 65.11899f, 33.0379f, 13.58808f, 0.0f, 0.0f}},  // reversed warm
    {2, 4, {4591.774f, 95.50246f, 37.41666f, 26.99449f, 13.64904f, 0.0f, 0.0f}},  // hot, gentle bed
    {2, 5, {1.254419e+19f, 8.353232e+09f, 1266718.0f, 31004.05f, 4782.651f, 0.0f, 223.2859f}},  // torrent
    {16, 0, {6564952.0f, 5296.835f, 484.0148f, 189.3799f, 79.97498f, 0.0f, 1.153195f}},  // sand river
    {16, 1, {7.961473e+11f, 1.438566e+07f, 67019.37f, 7371.137f, 2044.902f, 0.0f, 79.50519f}},  // steep gravel
    {16, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},  // sluggish
    {16, 3, {7957.574f, 162.9089f, 58.12302f, 35.26484f, 12.8156f, 0.0f, 0.0f}},  // reversed warm
    {16, 4, {531.8148f, 52.79234f, 35.97359f, 28.74337f, 12.95388f, 0.0f, 0.0f}},  // hot, gentle bed
    {16, 5, {2.677566e+14f, 1.372421e+08f, 380827.2f, 30487.37f, 7059.389f, 0.0f, 308.1231f}},  // torrent
    // clang-format on
};

using AckersWhite = CapacityCall;

TEST_F(AckersWhite, CapacitiesAgainstIndependentValues) {
  // The finest classes raise Fgr / A - 1 to the power 11: float rounding grows with it.
  expect_table(kReference, 1e-4f);
}

TEST(AckersWhiteCoefficients, RangesAndBounds) {
  struct Case {
    float Dgr;
    bool revised;
    double n, A, m, C;
  };
  const double lg10 = std::log10(10.0), lg60 = std::log10(60.0);
  const Case cases[] = {
      // Below 1 the grain is taken as Dgr = 1.
      {0.3f, false, 1.0, 0.37, 11.0, std::pow(10.0, -3.53)},
      {0.3f, true, 1.0, 0.37, 8.5, std::pow(10.0, -3.46)},
      {10.0f, false, 0.44, 0.23 / std::sqrt(10.0) + 0.14, 2.306,
       std::pow(10.0, (2.86 - lg10) * lg10 - 3.53)},
      {10.0f, true, 0.44, 0.23 / std::sqrt(10.0) + 0.14, 2.353,
       std::pow(10.0, (2.79 - 0.98 * lg10) * lg10 - 3.46)},
      // 60 itself is fine grain; just above it the coarse values hold.
      {60.0f, false, 1.0 - 0.56 * lg60, 0.23 / std::sqrt(60.0) + 0.14, 9.66 / 60 + 1.34,
       std::pow(10.0, (2.86 - lg60) * lg60 - 3.53)},
      {std::nextafter(60.0f, 61.0f), false, 0.0, 0.17, 1.5, 0.025},
      {std::nextafter(60.0f, 61.0f), true, 0.0, 0.17, 1.78, 0.025},
      {500.0f, true, 0.0, 0.17, 1.78, 0.025},
  };
  for (const Case& c : cases) {
    const AckersCoefficients got = ackers_coefficients(c.Dgr, c.revised);
    EXPECT_NEAR(got.n, c.n, 1e-6) << c.Dgr << (c.revised ? " 1990" : " 1973");
    EXPECT_NEAR(got.A, c.A, 1e-6) << c.Dgr;
    EXPECT_NEAR(got.m, c.m, 1e-5) << c.Dgr;
    EXPECT_NEAR(got.C, c.C, 1e-5 * c.C) << c.Dgr;
  }
}

// The velocity law of the model takes sqrt(32.175) where the published form has sqrt(32): the
// mobility is lower by (32 / 32.175)^((1 - n) / 2), most for the coarse grains (n = 0), and
// the load by 0.04 to 2.8 per cent on the first tube.
TEST_F(AckersWhite, DistanceFromTheTextbookForm) {
  constexpr Reference kTextbook[] = {
      // clang-format off
      {2, 0, {1.620166e+09f, 35439.48f, 756.3865f, 180.9078f, 71.96564f, 0.0f, 1.836329f}},  // Ackers-White 1973, sqrt(32)
      {16, 0, {6567554.0f, 5311.565f, 485.859f, 190.2764f, 80.4811f, 0.0f, 1.186129f}},  // Ackers-White 1990, sqrt(32)
      // clang-format on
  };
  for (const Reference& r : kTextbook) {
    Model& m = tube(kTubes[0]);
    run(m, r.code);
    for (int32_t k = 1; k <= kClasses; ++k) {
      if (r.qti[k - 1] == 0.0f) continue;
      const float ratio = m.QTI(k) / r.qti[k - 1];
      EXPECT_LT(ratio, 0.9997f) << "code " << r.code << " class " << k;
      EXPECT_GT(ratio, 0.97f) << "code " << r.code << " class " << k;
    }
  }
}

}  // namespace
}  // namespace corvala::testing
