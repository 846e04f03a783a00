// The in-place inversion and the linear-time tridiagonal solve that stands for it.
#include "sediment/suspended/invers1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "sediment/suspended/tridiagonal.h"
#include "state/limits.h"

namespace corvala {
namespace {

TEST(Invers1, SmallCasesWithAndWithoutZeroPivots) {
  struct Case {
    int32_t n;
    std::vector<float> a, inv;  // column-major
  };
  const Case cases[] = {
      {2, {4, 2, 7, 6}, {0.6f, -0.2f, -0.7f, 0.4f}},
      {3, {2, 0, 0, 0, 0, 0, 0, 0, 4}, {0.5f, 0, 0, 0, 1, 0, 0, 0, 0.25f}},  // zero pivot
      {2, {0, 2, 3, 5}, {1, -0.4f, 0, 0.2f}},  // zero first pivot drops A(1,2)
  };
  for (const Case& c : cases) {
    std::vector<float> a = c.a;
    INVERS1(a.data(), c.n);
    for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], c.inv[k], 1e-6f) << k;
  }
  float one = 5.0f;
  INVERS1(&one, 0);
  EXPECT_EQ(one, 5.0f);
}

// A 4 x 4 tridiagonal system solved by hand (x = 1, 2, 3, 4), through the dense inverse and
// through the linear-time solve.
TEST(Invers1, TridiagonalSystemSolvedDirectly) {
  Tridiagonal t{};
  const float lo[] = {0, -1, -1, -2}, di[] = {4, 4, 5, 3}, up[] = {-1, -2, -1, 0};
  for (int32_t i = 1; i <= 4; ++i) {
    t.lo[i] = lo[i - 1];
    t.di[i] = di[i - 1];
    t.up[i] = up[i - 1];
  }
  // b = A x for x = (1, 2, 3, 4).
  const float b[] = {4 - 2, -1 + 8 - 6, -2 + 15 - 4, -6 + 12};
  std::vector<float> w(16), x(4);
  solve_tridiagonal(t, 4, w.data(), b, x.data());
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(x[i], i + 1.0f, 1e-5f);

  std::vector<float> a(16, 0.0f);
  for (int32_t i = 1; i <= 4; ++i) {
    if (i > 1) a[(i - 1) + 4 * (i - 2)] = t.lo[i];
    a[(i - 1) + 4 * (i - 1)] = t.di[i];
    if (i < 4) a[(i - 1) + 4 * i] = t.up[i];
  }
  INVERS1(a.data(), 4);
  for (int32_t i = 0; i < 4; ++i) {
    float s = 0.0f;
    for (int32_t j = 0; j < 4; ++j) s += a[i + 4 * j] * b[j];
    EXPECT_NEAR(s, i + 1.0f, 1e-5f);
  }
}

// Where elimination meets a zero pivot the solve gives what the inversion rule gives.
TEST(Invers1, ZeroPivotSolveAgreesWithTheInversion) {
  Tridiagonal t{};
  const float lo[] = {0, 1, 1}, di[] = {1, 1, 2}, up[] = {1, 1, 0};  // pivot 2 is 1 - 1 = 0
  for (int32_t i = 1; i <= 3; ++i) {
    t.lo[i] = lo[i - 1];
    t.di[i] = di[i - 1];
    t.up[i] = up[i - 1];
  }
  const float b[] = {1, 2, 3};
  std::vector<float> w(9), x(3);
  solve_tridiagonal(t, 3, w.data(), b, x.data());
  std::vector<float> a = {1, 1, 0, 1, 1, 1, 0, 1, 2};
  INVERS1(a.data(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    float s = 0.0f;
    for (int32_t j = 0; j < 3; ++j) s = a[i + 3 * j] * b[j] + s;
    EXPECT_EQ(x[i], s);
    EXPECT_TRUE(std::isfinite(x[i]));
  }
}

// Small matrices (up to one row per stream tube) are eliminated a column at a time, larger
// ones a row at a time. Bordered by an identity to past the tube capacity, a matrix goes the
// other way, and its block of the inverse must come out bit for bit the same (the border only
// ever subtracts +0 while every value stays finite): for every order from 1 to past the
// capacity, with zero pivots (first, inner, last), signed zeros and large multiples.
TEST(Invers1, ColumnWiseEliminationGivesTheRowWiseNumbers) {
  struct Case {
    const char* what;
    float diagonal, off;  // of a tridiagonal matrix, varied along it
    int32_t zero_pivot;   // a row whose diagonal is 0, none if 0
    bool dense;           // every element set
  };
  const Case cases[] = {
      {"tube exchange", 1.5f, -0.25f, 0, false},   {"first pivot zero", 1.0f, -0.5f, 1, false},
      {"inner pivot zero", 2.0f, 0.75f, 3, false}, {"last pivot zero", 1.0f, 1.0f, 99, false},
      {"signed zeros", 1.0f, -0.0f, 0, false},     {"dense", 3.0f, -1.0f, 0, true},
      {"large multiples", 1e-3f, 10.0f, 0, true},
  };
  constexpr int32_t B = JNTUBE + 3;  // order of the bordered matrix
  for (const Case& c : cases) {
    for (int32_t N = 1; N <= JNTUBE + 2; ++N) {
      std::vector<float> a(static_cast<size_t>(N * N), 0.0f), b(B * B, 0.0f);
      for (int32_t i = 0; i < B; ++i) b[i + B * i] = 1.0f;
      for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) {
          const float x = static_cast<float>(1 + i + 2 * j);
          float v = 0.0f;
          if (i == j)
            v = i + 1 == std::min(c.zero_pivot, N) ? 0.0f : c.diagonal + 0.1f * x;
          else if (c.dense || i == j + 1 || j == i + 1)
            v = c.off * (1.0f + 0.01f * x);
          a[i + N * j] = v;
          b[i + B * j] = v;
        }
      INVERS1(a.data(), N);
      INVERS1(b.data(), B);
      for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
          EXPECT_EQ(std::bit_cast<uint32_t>(a[i + N * j]), std::bit_cast<uint32_t>(b[i + B * j]))
              << c.what << " N " << N << " (" << i + 1 << ", " << j + 1 << ")";
    }
  }
}

// The inversion of a matrix given by its three diagonals works only the block of rows and
// columns that the elimination changes, and must give INVERS1's numbers bit for bit: for every
// order up to the tube capacity, with diagonals of the tube exchange and with what makes it
// take the full elimination (pivots zero or negative, signed zeros, denormals, overflow).
TEST(Invers1, TridiagonalInversionGivesTheFullEliminationsNumbers) {
  struct Case {
    const char* what;
    float diagonal, lower, upper;  // varied along the matrix
    int32_t odd_row;               // a row whose diagonal is `odd`, none if 0
    float odd;
  };
  const float denormal = std::numeric_limits<float>::denorm_min() * 3.0f;
  const Case cases[] = {
      {"tube exchange", 1.5f, -0.25f, -0.3f, 0, 0.0f},
      {"uneven exchange", 40.0f, -30.0f, -9.0f, 0, 0.0f},
      {"no exchange", 1.0f, 0.0f, 0.0f, 0, 0.0f},
      {"first pivot zero", 1.0f, -0.5f, -0.5f, 1, 0.0f},
      {"inner pivot zero", 2.0f, 0.75f, 0.5f, 3, 0.0f},
      {"negative pivot", 2.0f, -0.75f, -0.5f, 2, -3.0f},
      {"signed zeros", 1.0f, -0.0f, -0.0f, 0, 0.0f},
      {"denormal", 1.0f, denormal, -0.5f, 0, 0.0f},
      {"overflow", 1e-30f, 3e37f, 3e37f, 0, 0.0f},
      {"not a number", 1.0f, -0.5f, -0.5f, 2, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const Case& c : cases) {
    for (int32_t N = 1; N <= JNTUBE; ++N) {
      float lo[JNTUBE + 1] = {}, di[JNTUBE + 1] = {}, up[JNTUBE + 1] = {};
      std::vector<float> full(static_cast<size_t>(N * N), 0.0f);
      for (int32_t i = 1; i <= N; ++i) {
        const float x = 1.0f + 0.07f * static_cast<float>(i);
        lo[i] = c.lower * x;
        di[i] = i == c.odd_row ? c.odd : c.diagonal * x;
        up[i] = c.upper / x;
        if (i > 1) full[(i - 1) + N * (i - 2)] = lo[i];
        full[(i - 1) + N * (i - 1)] = di[i];
        if (i < N) full[(i - 1) + N * i] = up[i];
      }
      std::vector<float> a(kInverseRows * JNTUBE, -1.0f);
      invert_tridiagonal(lo, di, up, N, a.data());
      INVERS1(full.data(), N);
      for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
          EXPECT_EQ(std::bit_cast<uint32_t>(a[i + kInverseRows * j]),
                    std::bit_cast<uint32_t>(full[i + N * j]))
              << c.what << " N " << N << " (" << i + 1 << ", " << j + 1 << ")";
    }
  }
}

}  // namespace
}  // namespace corvala
