#include "sediment/suspended/invers1.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "state/lanes.h"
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
constexpr int32_t kRows = kInverseRows;
static_assert(kRows % lanes::kWidth == 0 && kRows >= JNTUBE);

// Step k of that elimination in the padded copy w, over rows and columns 1..n with P vectors of
// rows (those of rows 1..n), row k already divided by its pivot and kept aside in rk: every
// row of a column takes the update, and row k then its own value back.
template <int32_t P>
void eliminate_rows(float* w, int32_t k, int32_t n, const float* rk) {
  using lanes::load, lanes::store, lanes::Vec, lanes::kWidth;
  auto a = [w](int32_t i, int32_t j) -> float* { return &w[(i - 1) + kRows * (j - 1)]; };
  // The multiples f(i), taken before column k is set to 0.
  Vec f[P];
  for (int32_t v = 0; v < P; ++v) {
    f[v] = load(a(1 + v * kWidth, k));
    store(a(1 + v * kWidth, k), Vec{});
  }
  for (int32_t j = 1; j <= n; ++j) {
    const float akj = rk[j];
    for (int32_t v = 0; v < P; ++v)
      store(a(1 + v * kWidth, j), load(a(1 + v * kWidth, j)) - akj * f[v]);
    *a(k, j) = akj;
  }
}

// Step k with the pivot piv over rows and columns 1..n.
void eliminate(float* w, int32_t k, float piv, int32_t n) {
  static_assert(kRows / lanes::kWidth == 3);
  auto a = [w](int32_t i, int32_t j) -> float& { return w[(i - 1) + kRows * (j - 1)]; };
  float rk[JNTUBE + 1];
  a(k, k) = 1.0f;
  for (int32_t j = 1; j <= n; ++j) rk[j] = a(k, j) = a(k, j) / piv;
  switch ((n + lanes::kWidth - 1) / lanes::kWidth) {
    case 1:
      return eliminate_rows<1>(w, k, n, rk);
    case 2:
      return eliminate_rows<2>(w, k, n, rk);
    default:
      return eliminate_rows<3>(w, k, n, rk);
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
  const uint32_t bits = std::bit_cast<uint32_t>(x), exponent = bits & 0x7f800000u;
  return bits == 0u || (exponent != 0u && exponent != 0x7f800000u);
}

// Every element of columns 1..N of the padded copy w is finite.
bool all_finite(const float* w, int32_t N) {
  lanes::Mask all = lanes::finite(lanes::load(w));
  for (int32_t i = lanes::kWidth; i < kRows * N; i += lanes::kWidth)
    all = all & lanes::finite(lanes::load(w + i));
  return lanes::all(all);
}

// invert_by_columns of a tridiagonal matrix whose elements are all plain, in the padded copy w.
// Before column k is eliminated, rows and columns beyond k + 1 still hold the matrix's own
// elements, +0 off its diagonals; with a positive finite pivot the row k divided by it is +0
// beyond column k + 1, and column k is +0 below row k + 1, so that the elimination subtracts
// (finite) x 0 from every element outside rows and columns 1..k+1: it keeps them as they are,
// and only that block is worked. False (w undefined) where a pivot is not positive and finite
// or a number is not finite (the rows beyond N stay finite while the others do): the full
// elimination is then the one to take.
bool invert_tridiagonal_block(const float* lo, const float* di, const float* up, int32_t N,
                              float* w) {
  for (int32_t i = 1; i <= N; ++i)
    if (!plain(di[i]) || (i > 1 && !plain(lo[i])) || (i < N && !plain(up[i]))) return false;
  write_tridiagonal(lo, di, up, N, w, kRows);
  for (int32_t k = 1; k <= N; ++k) {
    const float piv = w[(k - 1) + kRows * (k - 1)];
    if (!(piv > 0.0f && piv <= std::numeric_limits<float>::max())) return false;
    eliminate(w, k, piv, std::min(k + 1, N));
  }
  // A number that is not finite stays so to the end: none there, none on the way.
  return all_finite(w, N);
}

}  // namespace

void invert_tridiagonal(const float* lo, const float* di, const float* up, int32_t N, float* A) {
  if (invert_tridiagonal_block(lo, di, up, N, A)) return;
  float full[JNTUBE * JNTUBE];
  write_tridiagonal(lo, di, up, N, full, N);
  INVERS1(full, N);
  for (int32_t j = 0; j < N; ++j) std::copy_n(full + N * j, N, A + kRows * j);
}

void INVERS1(float* A, int32_t N) {
  if (N >= 1 && N <= JNTUBE)
    invert_by_columns(A, N);
  else
    invert_by_rows(A, N);
}

}  // namespace corvala
