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

void solve_tridiagonal(const Tridiagonal& t, int32_t n, float* WORK1, const float* WORA,
                       float* WORB) {
  std::array<float, JIMAX + 1> c{};  // the eliminated upper diagonal
  float piv = 0.0f;
  for (int32_t i = 1; i <= n; ++i) {
    piv = i == 1 ? t.di[1] : t.di[i] - t.lo[i] * c[i - 1];
    if (piv == 0.0f) {
      solve_dense(t, n, WORK1, WORA, WORB);
      return;
    }
    c[i] = i < n ? t.up[i] / piv : 0.0f;
    WORB[i - 1] = i == 1 ? WORA[0] / piv : (WORA[i - 1] - t.lo[i] * WORB[i - 2]) / piv;
  }
  for (int32_t i = n - 1; i >= 1; --i) WORB[i - 1] = WORB[i - 1] - c[i] * WORB[i];
}

}  // namespace corvala
