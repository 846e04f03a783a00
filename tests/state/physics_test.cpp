// The water viscosity fit in each precision its callers evaluate it in, its ends and the
// gap where no fit holds; the derived gravity constant.
#include "state/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvala {
namespace {

using physics::TenDegrees;
using physics::water_viscosity_fit;

// The fit of each piece written out in float (single) and in double (twice) arithmetic, at a
// temperature the compiler cannot see, as the callers evaluate it.
struct Written {
  float single, twice;
};
Written written(float tc_seen, int piece) {
  volatile float hidden = tc_seen;
  const float t = hidden;
  const double d = t;
  switch (piece) {
    case 1:
      return {1.93e-5f * std::exp(-0.03f * t), static_cast<float>(1.93e-5 * std::exp(-0.03 * d))};
    case 2:
      return {1.41e-5f * std::exp(0.02666f * (10.0f - t)),
              static_cast<float>(1.41e-5 * std::exp(0.02666 * (10.0 - d)))};
    default:
      return {9.6e-6f * std::exp(0.0207f * (25.0f - t)),
              static_cast<float>(9.6e-6 * std::exp(0.0207 * (25.0 - d)))};
  }
}

// Each piece in either precision, bit for bit: the listings depend on the last bit, so each
// precision stays its own.
TEST(WaterViscosityFit, EachPieceInEitherPrecision) {
  const struct {
    float tc;
    int piece;
  } cases[] = {{-10.0f, 1}, {5.0f, 1},   {9.99f, 1}, {10.01f, 2}, {17.3f, 2},
               {25.0f, 2},  {25.01f, 3}, {33.3f, 3}, {40.0f, 3}};
  for (const auto& c : cases) {
    const Written want = written(c.tc, c.piece);
    for (TenDegrees ten : {TenDegrees::first_fit, TenDegrees::no_fit}) {
      float single = -1.0f, twice = -1.0f;
      EXPECT_TRUE(water_viscosity_fit(c.tc, ten, single));
      EXPECT_TRUE(water_viscosity_fit(double{c.tc}, ten, twice));
      EXPECT_EQ(single, want.single) << c.tc;
      EXPECT_EQ(twice, want.twice) << c.tc;
    }
  }
}

// Exactly 10 C takes the first piece or none, as the caller says; above 40 C (and a NaN) no
// fit holds: the viscosity held stays.
TEST(WaterViscosityFit, TenDegreesAndNoFit) {
  const Written want = written(10.0f, 1);
  float nu = -1.0f;
  EXPECT_TRUE(water_viscosity_fit(10.0f, TenDegrees::first_fit, nu));
  EXPECT_EQ(nu, want.single);
  EXPECT_TRUE(water_viscosity_fit(10.0, TenDegrees::first_fit, nu));
  EXPECT_EQ(nu, want.twice);
  for (float tc : {10.0f, 40.001f, 60.0f, std::numeric_limits<float>::quiet_NaN()}) {
    const TenDegrees ten = tc == 10.0f ? TenDegrees::no_fit : TenDegrees::first_fit;
    nu = -1.0f;
    EXPECT_FALSE(water_viscosity_fit(tc, ten, nu)) << tc;
    EXPECT_FALSE(water_viscosity_fit(double{tc}, ten, nu)) << tc;
    EXPECT_EQ(nu, -1.0f) << tc;
  }
}

TEST(Gravity, SquareRootOfTheTransportValue) {
  EXPECT_EQ(std::sqrt(physics::kGravityTransport), physics::kSqrtGravityTransport);
}

}  // namespace
}  // namespace corvala
