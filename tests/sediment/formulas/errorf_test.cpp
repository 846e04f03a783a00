// The fall-velocity table lookup and the special functions of the transport formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sediment/formulas/errorf.h"
#include "sediment/formulas/fvel.h"
#include "textio/stop.h"

namespace corvala {
namespace {

double log_mean(double a, double b, double wb) {
  return std::pow(10.0, (1 - wb) * std::log10(a) + wb * std::log10(b));
}

TEST(Fvel, TableInterpolation) {
  // d 0.2 mm: 1.8, 2.2, 2.5, 2.85, 3.2 cm/s at 0..40 C; d 1.5 mm: 16.1 ... 18.1.
  struct Case {
    float d, T;
    double want;
  };
  const double l = (std::log10(1.0) - std::log10(0.8)) / (std::log10(1.5) - std::log10(0.8));
  const Case cases[] = {
      {0.2f, 20.0f, 2.5},
      {0.2f, 0.0f, 1.8},
      {0.2f, 25.0f, log_mean(2.5, 2.85, 0.5)},  // geometric mean of the columns
      {0.2f, 37.5f, log_mean(2.85, 3.2, 0.75)},
      {0.2f, 40.0f, 3.2},                      // the last column, nothing read beyond it
      {1.0f, 10.0f, log_mean(10.5, 16.9, l)},  // log-log between 0.8 and 1.5 mm
      {0.06f, 30.0f, 0.49},
      {10.0f, 20.0f, 45.0},
      {12.0f, 5.0f, log_mean(43.5, 45.0, std::log10(12.0 / 9.0) / std::log10(10.0 / 9.0))},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FVEL(c.d, c.T, FVTAB), c.want, 2e-6 * c.want) << c.d << " mm, " << c.T << " C";
  }
  // From 7 mm on the table holds one velocity for all temperatures.
  for (const float d : {7.0f, 8.5f, 15.0f}) {
    EXPECT_NEAR(FVEL(d, 3.0f, FVTAB), FVEL(d, 33.0f, FVTAB), 1e-5f * FVEL(d, 3.0f, FVTAB)) << d;
  }
}

TEST(Fvel, OutsideTheTableStaysOnIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float d, T;
    double want;
  };
  const Case cases[] = {
      {0.2f, 45.0f, 3.2},        // above 40 C: the 40 C column
      {0.2f, 1000.0f, 3.2},      //
      {0.2f, -5.0f, 1.8},        // below 0 C: the 0 C column
      {0.2f, nan, 1.8},          //
      {0.00001f, 20.0f, 0.001},  // at or below the first diameter: the first row
      {0.0f, 20.0f, 0.001},      //
      {-1.0f, 20.0f, 0.001},     //
      {nan, 20.0f, 0.001},       //
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FVEL(c.d, c.T, FVTAB), c.want, 2e-6 * c.want) << c.d << " mm, " << c.T << " C";
  }
}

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
