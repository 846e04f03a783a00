/*
 * Checks the small vector routines: VECVEC and VECLEN give a float dot product and length, VECMAT
 * multiplies a vector by a column-major matrix, TRNSPZ transposes and MATEQ copies; zero or
 * negative counts give zero results or leave the output untouched.
 */
#include "input/vecutl.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvala {
namespace {

TEST(VectorUtilities, ScalarResults) {
  const double x[] = {1, 2, 3};
  const double v34[] = {3, 4};
  struct Case {
    const char* what;
    float got;
    float want;
  };
  float dot = -1, len = -1, empty_dot = -1, empty_len = -1;
  VECVEC(x, x, dot, 3);
  VECLEN(v34, len, 2);
  VECVEC(x, x, empty_dot, 0);
  // A negative count acts like zero, so the length is 0.
  VECLEN(x, empty_len, -2);
  const Case cases[] = {{"dot of (1,2,3)", dot, 14.0f},
                        {"length of (3,4)", len, 5.0f},
                        {"dot of nothing", empty_dot, 0.0f},
                        {"length of nothing", empty_len, 0.0f}};
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(VectorUtilities, RunningSumIsSinglePrecision) {
  // 1 + 1e-8 is 1 in single precision: each partial sum is rounded before the next term.
  const double x[] = {1.0, 1.0e-4, 1.0e-4};
  float s = 0;
  VECVEC(x, x, s, 3);
  EXPECT_EQ(s, 1.0f);
}

TEST(VectorUtilities, VectorTimesMatrix) {
  const double z[] = {1, 1};
  const double a[] = {1, 2, 3, 4};  // columns (1,2) and (3,4)
  double out[2] = {-1, -1};
  // out[j] is z dotted with column j: (1,1)·(1,2) = 3 and (1,1)·(3,4) = 7.
  VECMAT(z, a, out, 2, 2);
  EXPECT_EQ(out[0], 3.0);
  EXPECT_EQ(out[1], 7.0);
  VECMAT(z, a, out, 0, 2);  // no rows: every result is zero
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
}

TEST(VectorUtilities, CopyAndTransposeRoundTrip) {
  // Column-major, the columns are (1,2), (3,4) and (5,6); the 3-by-2 transpose stores 1,3,5 then
  // 2,4,6.
  const double a[] = {1, 2, 3, 4, 5, 6};  // 2-by-3
  double t[6] = {}, back[6] = {}, copy[6] = {};
  TRNSPZ(a, t, 2, 3);
  EXPECT_EQ(std::vector<double>(t, t + 6), (std::vector<double>{1, 3, 5, 2, 4, 6}));
  TRNSPZ(t, back, 3, 2);
  MATEQ(back, copy, 2, 3);
  EXPECT_EQ(std::vector<double>(copy, copy + 6), std::vector<double>(a, a + 6));
  double untouched[1] = {9};
  // Zero rows copy nothing, so the 9 stays.
  MATEQ(a, untouched, 0, 3);
  EXPECT_EQ(untouched[0], 9.0);
}

}  // namespace
}  // namespace corvala
