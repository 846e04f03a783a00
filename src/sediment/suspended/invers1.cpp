#include "sediment/suspended/invers1.h"

#include <algorithm>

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

void invert_by_columns(float* A, int32_t N) {
  using lanes::load, lanes::store, lanes::Vec, lanes::Mask, lanes::kWidth;
  float w[kRows * JNTUBE] = {};
  for (int32_t j = 0; j < N; ++j) std::copy_n(A + N * j, N, w + kRows * j);
  auto a = [&w](int32_t i, int32_t j) -> float& { return w[(i - 1) + kRows * (j - 1)]; };
  const int32_t parts = (N + kWidth - 1) / kWidth;
  Mask row{};
  for (int32_t r = 0; r < kWidth; ++r) row[r] = r + 1;
  for (int32_t k = 1; k <= N; ++k) {
    const float piv = pivot(a, k, N);
    a(k, k) = 1.0f;
    for (int32_t j = 1; j <= N; ++j) a(k, j) = a(k, j) / piv;
    // The multiples f(i), taken before column k of the other rows is set to 0.
    Vec f[kRows / kWidth];
    for (int32_t v = 0; v < parts; ++v) {
      f[v] = load(&a(1 + v * kWidth, k));
      const Mask other = row + v * kWidth != k;
      store(&a(1 + v * kWidth, k), other ? Vec{} : f[v]);
    }
    for (int32_t j = 1; j <= N; ++j) {
      const float akj = a(k, j);
      for (int32_t v = 0; v < parts; ++v) {
        const Vec x = load(&a(1 + v * kWidth, j));
        const Mask other = row + v * kWidth != k;
        store(&a(1 + v * kWidth, j), other ? x - akj * f[v] : x);
      }
    }
  }
  for (int32_t j = 0; j < N; ++j) std::copy_n(w + kRows * j, N, A + N * j);
}

}  // namespace

void INVERS1(float* A, int32_t N) {
  if (N >= 1 && N <= JNTUBE)
    invert_by_columns(A, N);
  else
    invert_by_rows(A, N);
}

}  // namespace corvala
