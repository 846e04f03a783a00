#include "sediment/suspended/tridiagonal.h"

#include <algorithm>

#include "sediment/suspended/invers1.h"

namespace corvala {

namespace {

void solve_dense(const Tridiagonal& t, int32_t n, float* WORK1, const float* WORA, float* WORB) {
  std::fill(WORK1, WORK1 + static_cast<std::ptrdiff_t>(n) * n, 0.0f);
  auto a = [WORK1, n](int32_t i, int32_t j) -> float& { return WORK1[(i - 1) + n * (j - 1)]; };
  for (int32_t i = 1; i <= n; ++i) {
    if (i > 1) a(i, i - 1) = t.lo[i];
    a(i, i) = t.di[i];
    if (i < n) a(i, i + 1) = t.up[i];
  }
  INVERS1(WORK1, n);
  for (int32_t i = 1; i <= n; ++i) {
    WORB[i - 1] = 0.0f;
    for (int32_t j = 1; j <= n; ++j) WORB[i - 1] = a(i, j) * WORA[j - 1] + WORB[i - 1];
  }
}

}  // namespace

void factor_tridiagonal(const Tridiagonal& t, int32_t n, TridiagonalFactor& f) {
  f.ok = true;
  for (int32_t i = 1; i <= n; ++i) {
    const float piv = i == 1 ? t.di[1] : t.di[i] - t.lo[i] * f.c[i - 1];
    if (piv == 0.0f) {
      f.ok = false;
      return;
    }
    f.piv[i] = piv;
    f.c[i] = i < n ? t.up[i] / piv : 0.0f;
  }
}

void solve_factored(const Tridiagonal& t, const TridiagonalFactor& f, int32_t n, float* WORK1,
                    const float* WORA, float* WORB) {
  if (!f.ok) {
    solve_dense(t, n, WORK1, WORA, WORB);
    return;
  }
  WORB[0] = WORA[0] / f.piv[1];
  for (int32_t i = 2; i <= n; ++i) WORB[i - 1] = (WORA[i - 1] - t.lo[i] * WORB[i - 2]) / f.piv[i];
  for (int32_t i = n - 1; i >= 1; --i) WORB[i - 1] = WORB[i - 1] - f.c[i] * WORB[i];
}

void solve_tridiagonal(const Tridiagonal& t, int32_t n, float* WORK1, const float* WORA,
                       float* WORB) {
  TridiagonalFactor f;
  factor_tridiagonal(t, n, f);
  solve_factored(t, f, n, WORK1, WORA, WORB);
}

}  // namespace corvala
