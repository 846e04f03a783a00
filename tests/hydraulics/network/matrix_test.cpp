// The dense 64-bit matrix routines: inversion with full pivoting against the identity, its
// determinant and sign, the singular dump, and the products and sums with their in-place
// and empty forms.
#include "hydraulics/network/matrix.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>
#include <vector>

#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

class Matrix : public testing::SharedModel {};

struct Work {
  std::vector<double> y = std::vector<double>(15);
  std::vector<int32_t> irow = std::vector<int32_t>(15), jcol = std::vector<int32_t>(15),
                       jord = std::vector<int32_t>(15);
};

float invert(Model& m, std::vector<double>& a, int32_t n) {
  Work w;
  float det = 1.0f;
  TINVERT(m, a, w.y, w.irow, w.jcol, w.jord, n, det);
  return det;
}

// Small blocks with a known inverse and determinant (column-major), and singular ones.
TEST_F(Matrix, SmallInversesAndDeterminants) {
  struct Case {
    int32_t n;
    std::vector<double> a, inverse;
    float det;
  } cases[] = {
      {1, {2.0}, {0.5}, 2.0f},
      {2, {0.0, 1.0, 1.0, 0.0}, {0.0, 1.0, 1.0, 0.0}, -1.0f},  // one interchange
      {2, {4.0, 2.0, 7.0, 6.0}, {0.6, -0.2, -0.7, 0.4}, 10.0f},
      {3,
       {2.0, 0.0, 0.0, 0.0, 0.0, 3.0, 0.0, 5.0, 0.0},
       {0.5, 0.0, 0.0, 0.0, 0.0, 0.2, 0.0, 1.0 / 3.0, 0.0},
       -30.0f},
  };
  Model& m = fresh(Release::v38);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  m.io = &u.io;
  for (Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_FLOAT_EQ(invert(m, c.a, c.n), c.det);
    for (std::size_t k = 0; k < c.inverse.size(); ++k) EXPECT_NEAR(c.a[k], c.inverse[k], 1e-6) << k;
  }
  EXPECT_EQ(u.io.output(kMainListing), "");
}

// A pivot not above the 32-bit value of 1.0e-5 is singular: DET 0.0 and the block dumped.
TEST_F(Matrix, SingularBlockIsDumped) {
  Model& m = fresh(Release::v38);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  u.io.open_memory(kEchoLog);
  m.io = &u.io;
  std::vector<double> a{5.0e-6};
  EXPECT_EQ(invert(m, a, 1), 0.0f);
  EXPECT_EQ(u.io.output(kMainListing), "     1\n 0.500E-05\n");
  // The unsteady set writes the same block to the echo log, eight to a line.
  std::vector<double> b(9, 1.0);
  Work w;
  float det = 1.0f;
  INVERT(m, b, 3, det, w.y, w.irow, w.jcol, w.jord);
  EXPECT_EQ(det, 0.0f);
  // After the first pivot the other rows are eliminated and the second pivot is 0.
  EXPECT_EQ(
      u.io.output(kEchoLog),
      "     3\n  1.00     -1.00     -1.00      1.00      0.00      0.00      1.00      0.00    \n"
      "  0.00    \n");
}

// Random regular blocks of every size up to 15 give the identity with their inverse; a
// regular block of fifteen pivots of 1e-3 (determinant 1e-45, below the 32-bit range) is
// no failure.
TEST_F(Matrix, RandomInverseGivesTheIdentity) {
  Model& m = fresh(Release::v38);
  std::mt19937 gen(15);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int32_t n = 1; n <= 15; ++n) {
    std::vector<double> a(n * n);
    for (double& x : a) x = u(gen);
    for (int32_t i = 0; i < n; ++i) a[i + i * n] += 2.0;
    std::vector<double> inv = a, prod(n * n);
    ASSERT_NE(invert(m, inv, n), 0.0f);
    TMATMLT(a, inv, prod, n, n, n);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j)
        EXPECT_NEAR(prod[i + j * n], i == j ? 1.0 : 0.0, 1e-5) << n << " " << i << " " << j;
  }
  std::vector<double> small(225, 0.0);
  for (int32_t i = 0; i < 15; ++i) small[i + i * 15] = 1.0e-3;
  const float det = invert(m, small, 15);
  EXPECT_NE(det, 0.0f);
  EXPECT_GT(det, 0.0f);
  EXPECT_NEAR(small[0], 1000.0, 1e-9);
}

// Products, sums and scalings: in place where allowed, nothing for empty dimensions, and a
// zero result for an empty inner dimension.
TEST_F(Matrix, ProductsSumsAndScalings) {
  const std::vector<double> A{1, 2, 3, 4, 5, 6};  // 2 x 3
  const std::vector<double> x{1, 0, -1};
  std::vector<double> z(2, 9.0);
  TMATVEC(A, x, z, 2, 3);
  EXPECT_EQ(z, (std::vector<double>{-4, -4}));
  std::vector<double> c(2, 9.0);
  TMATMLT(A, x, c, 2, 3, 1);  // N = 1: a matrix-vector product
  EXPECT_EQ(c, z);
  MATMLT(A, x, c, 2, 3, 1);
  EXPECT_EQ(c, z);
  TMATMLT(A, x, c, 2, 0, 1);  // empty inner dimension
  EXPECT_EQ(c, (std::vector<double>{0, 0}));
  std::vector<double> untouched{7, 7};
  TMATMLT(A, x, untouched, 0, 0, 0);
  EXPECT_EQ(untouched, (std::vector<double>{7, 7}));
  std::vector<double> v{1, -2, 3};
  TSCAVEC(-1.0, v, v, 3);
  EXPECT_EQ(v, (std::vector<double>{-1, 2, -3}));
  std::vector<double> s = A;
  TSCAMAT(2.0, s, s, 2, 3);
  EXPECT_EQ(s, (std::vector<double>{2, 4, 6, 8, 10, 12}));
  SCAMAT(0.5, s, 2, 3);
  EXPECT_EQ(s, A);
  TMATSUB(s, A, s, 2, 3);
  EXPECT_EQ(s, std::vector<double>(6, 0.0));
  TMATADD(A, A, s, 2, 3);
  MATSUB(s, A, s, 2, 3);
  EXPECT_EQ(s, A);
  MATADD(s, s, s, 2, 3);
  EXPECT_EQ(s, (std::vector<double>{2, 4, 6, 8, 10, 12}));
  // A block that does not fit its buffer is refused.
  EXPECT_THROW(TMATVEC(A, x, z, 3, 3), std::out_of_range);
}

}  // namespace
}  // namespace corvala
