// The special functions of the transport formulas.
#include "sediment/formulas/errorf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "textio/stop.h"

namespace corvala {
namespace {

TEST(Errorf, KnownValues) {
  // X^2 < 1.5 by the series, above by the continued fraction. Single precision, with
  // ln Gamma(1/2) as the difference of two single-precision logarithms: within 1e-6.
  for (const double x : {1e-6, 0.05, 0.2128, 0.5, 1.0, 1.2, 1.3, 1.5, 2.0, 2.5, 3.0, 4.0, 6.0}) {
    EXPECT_NEAR(ERRORF(static_cast<float>(x)), std::erf(x), 1e-6) << x;
    EXPECT_EQ(ERRORF(static_cast<float>(-x)), -ERRORF(static_cast<float>(x))) << x;
  }
  EXPECT_EQ(ERRORF(0.0f), 0.0f);
  EXPECT_EQ(ERRORF(-0.0f), 0.0f);
  // The two methods agree where they meet, X^2 = 1.5.
  const float edge = std::sqrt(1.5f);
  EXPECT_NEAR(ERRORF(std::nextafter(edge, 0.0f)), ERRORF(edge), 1e-6f);
  EXPECT_NEAR(ERRORF(edge), std::erf(std::sqrt(1.5)), 1e-6);
}

TEST(Errorf, LnGammaAndEquals) {
  EXPECT_NEAR(LNOFGAMMA(0.5f), 0.5 * std::log(M_PI), 1e-6);
  EXPECT_NEAR(LNOFGAMMA(5.0f), std::log(24.0), 1e-5);
  EXPECT_NEAR(LNOFGAMMA(10.5f), std::lgamma(10.5), 2e-5);
  for (const float x : {0.0f, -2.0f}) {
    try {
      LNOFGAMMA(x);
      ADD_FAILURE() << "no stop for " << x;
    } catch (const textio::StopRun& s) {
      EXPECT_EQ(s.text, "Error in function LnofGamma.");
    }
  }
  EXPECT_TRUE(EQUALS(1.0f, 1.0f));
  EXPECT_TRUE(EQUALS(1.0f, std::nextafter(1.0f, 2.0f)));  // within eps |A|
  EXPECT_FALSE(EQUALS(1.0f, 1.0f + 3e-7f));
  EXPECT_TRUE(EQUALS(0.0f, 1e-36f));  // a zero A compares against 2.2250739e-35
  EXPECT_FALSE(EQUALS(0.0f, 1e-30f));
}

}  // namespace
}  // namespace corvala
