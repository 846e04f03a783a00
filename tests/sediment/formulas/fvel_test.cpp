// The fall-velocity table lookup of the transport formulas.
#include "sediment/formulas/fvel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace
}  // namespace corvala
