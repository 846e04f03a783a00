#include "sediment/suspended/invers1.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "sediment/suspended/lanes.h"
#include "state/limits.h"

namespace corvala {

namespace {

// A pivot that is exactly zero drops the row's neighbours of the diagonal and is taken as 1.
template <class Element>
float pivot(Element a, int32_t k, int32_t N) {
  float piv = a(k, k);
  if (piv != 0.0f) return piv;
  if (k == 1) {
    if (N >= 2) a(1, 2) = 0.0f;
  } else if (k == N) {
    a(N, N - 1) = 0.0f;
  } else {
    a(k, k - 1) = 0.0f;
    a(k, k + 1) = 0.0f;
  }
  return 1.0f;
}

void invert_by_rows(float* A, int32_t N) {
  auto a = [A, N](int32_t i, int32_t j) -> float& { return A[(i - 1) + N * (j - 1)]; };
  for (int32_t k = 1; k <= N; ++k) {
    const float piv = pivot(a, k, N);
    a(k, k) = 1.0f;
    for (int32_t j = 1; j <= N; ++j) a(k, j) = a(k, j) / piv;
    for (int32_t i = 1; i <= N; ++i) {
      if (i == k) continue;
      const float f = a(i, k);
      a(i, k) = 0.0f;
      for (int32_t j = 1; j <= N; ++j) a(i, j) = a(i, j) - a(k, j) * f;
    }
  }
}

// The same elimination for a matrix of at most one row per stream tube, each column worked as
// whole vectors of rows in a copy whose columns are padded to a whole number of vectors: every
// element takes the same single update at each step, row k keeping its value.
constexpr int32_t kRows = (JNTUBE + lanes::kWidth - 1) / lanes::kWidth * lanes::kWidth;

// Step k of that elimination in the padded copy w, with the pivot piv, over rows and columns
// 1..n.
void eliminate(float* w, int32_t k, float piv, int32_t n) {
  using lanes::load, lanes::store, lanes::Vec, lanes::Mask, lanes::kWidth;
  auto a = [w](int32_t i, int32_t j) -> float& { return w[(i - 1) + kRows * (j - 1)]; };
  const int32_t parts = (n + kWidth - 1) / kWidth;
  Mask row{};
  for (int32_t r = 0; r < kWidth; ++r) row[r] = r + 1;
  a(k, k) = 1.0f;
  for (int32_t j = 1; j <= n; ++j) a(k, j) = a(k, j) / piv;
  // The multiples f(i), taken before column k of the other rows is set to 0.
  Vec f[kRows / kWidth];
  for (int32_t v = 0; v < parts; ++v) {
    f[v] = load(&a(1 + v * kWidth, k));
    const Mask other = row + v * kWidth != k;
    store(&a(1 + v * kWidth, k), other ? Vec{} : f[v]);
  }
  for (int32_t j = 1; j <= n; ++j) {
    const float akj = a(k, j);
    for (int32_t v = 0; v < parts; ++v) {
      const Vec x = load(&a(1 + v * kWidth, j));
      const Mask other = row + v * kWidth != k;
      store(&a(1 + v * kWidth, j), other ? x - akj * f[v] : x);
    }
  }
}

void invert_by_columns(float* A, int32_t N) {
  float w[kRows * JNTUBE] = {};
  for (int32_t j = 0; j < N; ++j) std::copy_n(A + N * j, N, w + kRows * j);
  auto a = [&w](int32_t i, int32_t j) -> float& { return w[(i - 1) + kRows * (j - 1)]; };
  for (int32_t k = 1; k <= N; ++k) eliminate(w, k, pivot(a, k, N), N);
  for (int32_t j = 0; j < N; ++j) std::copy_n(w + kRows * j, N, A + N * j);
}

// A tridiagonal matrix written out in full.
void write_tridiagonal(const float* lo, const float* di, const float* up, int32_t N, float* A,
                       int32_t rows) {
  auto a = [A, rows](int32_t i, int32_t j) -> float& { return A[(i - 1) + rows * (j - 1)]; };
  for (int32_t j = 1; j <= N; ++j) std::fill_n(&a(1, j), rows, 0.0f);
  for (int32_t i = 1; i <= N; ++i) {
    if (i > 1) a(i, i - 1) = lo[i];
    a(i, i) = di[i];
    if (i < N) a(i, i + 1) = up[i];
  }
}

// +0, or a normal finite number: a value from which subtracting a zero gives back the value
// itself, whatever the sign of the zero and the treatment of denormals.
bool plain(float x) {
  return std::bit_cast<uint32_t>(x) == 0u || (std::fabs(x) >= std::numeric_limits<float>::min() &&
                                              std::fabs(x) <= std::numeric_limits<float>::max());
}

// invert_by_columns of a tridiagonal matrix whose elements are all plain. Before column k is
// eliminated, rows and columns beyond k + 1 still hold the matrix's own elements, +0 off its
// diagonals; with a positive finite pivot the row k divided by it is +0 beyond column k + 1,
// and column k is +0 below row k + 1, so that the elimination subtracts (finite) x 0 from
// every element outside rows and columns 1..k+1: it keeps them as they are, and only that
// block is worked. False (A undefined) where a pivot is not positive and finite or a number
// of the inverse is not finite: the full elimination is then the one to take.
bool invert_tridiagonal_block(const float* lo, const float* di, const float* up, int32_t N,
                              float* A) {
  for (int32_t i = 1; i <= N; ++i)
    if (!plain(di[i]) || (i > 1 && !plain(lo[i])) || (i < N && !plain(up[i]))) return false;
  float w[kRows * JNTUBE];
  write_tridiagonal(lo, di, up, N, w, kRows);
  auto a = [&w](int32_t i, int32_t j) -> float& { return w[(i - 1) + kRows * (j - 1)]; };
  for (int32_t k = 1; k <= N; ++k) {
    const float piv = a(k, k);
    if (!(piv > 0.0f && piv <= std::numeric_limits<float>::max())) return false;
    eliminate(w, k, piv, std::min(k + 1, N));
  }
  // A number that is not finite stays so to the end: none there, none on the way.
  for (int32_t j = 1; j <= N; ++j)
    for (int32_t i = 1; i <= N; ++i)
      if (!(std::fabs(a(i, j)) <= std::numeric_limits<float>::max())) return false;
  for (int32_t j = 0; j < N; ++j) std::copy_n(w + kRows * j, N, A + N * j);
  return true;
}

}  // namespace

void invert_tridiagonal(const float* lo, const float* di, const float* up, int32_t N, float* A) {
  if (N >= 1 && N <= JNTUBE && invert_tridiagonal_block(lo, di, up, N, A)) return;
  write_tridiagonal(lo, di, up, N, A, N);
  INVERS1(A, N);
}

void INVERS1(float* A, int32_t N) {
  if (N >= 1 && N <= JNTUBE)
    invert_by_columns(A, N);
  else
    invert_by_rows(A, N);
}

}  // namespace corvala
