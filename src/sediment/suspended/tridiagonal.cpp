#include "sediment/suspended/tridiagonal.h"

#include <algorithm>
#include <array>

#include "sediment/suspended/invers1.h"

namespace corvala {

namespace {

void solve_dense(const Tridiagonal& t, int32_t n, float* WORK1, const float* rhs, float* WORB) {
  // The right-hand side is taken aside first: the solution may overwrite it.
  std::array<float, JIMAX> WORA;
  std::copy_n(rhs, n, WORA.begin());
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

// The eliminations of W systems in step over the rows they all have; the rows beyond those,
// forward and back, each system takes alone.
template <int32_t W>
void solve_in_step(const FactoredSolve* const* s) {
  std::array<const float*, W> rhs, lo, piv, c;
  std::array<float*, W> b;
  int32_t n = s[0]->n;
  for (int32_t j = 0; j < W; ++j) {
    rhs[j] = s[j]->rhs, lo[j] = s[j]->t->lo.data(), piv[j] = s[j]->f->piv.data();
    c[j] = s[j]->f->c.data(), b[j] = s[j]->x;
    n = std::min(n, s[j]->n);
  }
  std::array<float, W> x;  // the last value found in each system
  for (int32_t j = 0; j < W; ++j) x[j] = b[j][0] = rhs[j][0] / piv[j][1];
  for (int32_t i = 2; i <= n; ++i)
#pragma GCC unroll 8
    for (int32_t j = 0; j < W; ++j)
      x[j] = b[j][i - 1] = (rhs[j][i - 1] - lo[j][i] * x[j]) / piv[j][i];
  for (int32_t j = 0; j < W; ++j) {
    const int32_t nj = s[j]->n;
    for (int32_t i = n + 1; i <= nj; ++i)
      b[j][i - 1] = (rhs[j][i - 1] - lo[j][i] * b[j][i - 2]) / piv[j][i];
    for (int32_t i = nj - 1; i >= n; --i) b[j][i - 1] = b[j][i - 1] - c[j][i] * b[j][i];
    x[j] = b[j][n - 1];
  }
  for (int32_t i = n - 1; i >= 1; --i)
#pragma GCC unroll 8
    for (int32_t j = 0; j < W; ++j) x[j] = b[j][i - 1] = b[j][i - 1] - c[j][i] * x[j];
}

// solve_in_step of the first k systems.
template <int32_t W>
void solve_ready(const FactoredSolve* const* s, int32_t k) {
  if constexpr (W > 0) {
    if (k == W) return solve_in_step<W>(s);
    solve_ready<W - 1>(s, k);
  }
}

// Row i of an elimination: its pivot, and the eliminated upper diagonal (none in the last row).
void factor_row(const Tridiagonal& t, int32_t n, int32_t i, TridiagonalFactor& f) {
  const float piv = i == 1 ? t.di[1] : t.di[i] - t.lo[i] * f.c[i - 1];
  if (piv == 0.0f) f.ok = false;
  f.piv[i] = piv;
  f.c[i] = i < n ? t.up[i] / piv : 0.0f;
}

// The eliminations of W matrices in step over the rows below the first that all of them have
// (none of them their last); the first row, and the rows beyond those, each takes alone.
template <int32_t W>
void factor_in_step(const Factoring* s) {
  std::array<const float*, W> lo, di, up;
  std::array<float*, W> piv, c;
  int32_t n = s[0].n;
  for (int32_t j = 0; j < W; ++j) {
    const Tridiagonal& t = *s[j].t;
    TridiagonalFactor& f = *s[j].f;
    lo[j] = t.lo.data(), di[j] = t.di.data(), up[j] = t.up.data();
    piv[j] = f.piv.data(), c[j] = f.c.data();
    f.ok = true;
    factor_row(t, s[j].n, 1, f);
    n = std::min(n, s[j].n);
  }
  std::array<float, W> x;  // the last upper diagonal found in each matrix
  std::array<bool, W> ok;
  for (int32_t j = 0; j < W; ++j) x[j] = c[j][1], ok[j] = s[j].f->ok;
  for (int32_t i = 2; i < n; ++i)
#pragma GCC unroll 8
    for (int32_t j = 0; j < W; ++j) {
      const float p = piv[j][i] = di[j][i] - lo[j][i] * x[j];
      ok[j] = ok[j] && p != 0.0f;
      x[j] = c[j][i] = up[j][i] / p;
    }
  for (int32_t j = 0; j < W; ++j) {
    s[j].f->ok = ok[j];
    for (int32_t i = std::max(n, 2); i <= s[j].n; ++i) factor_row(*s[j].t, s[j].n, i, *s[j].f);
  }
}

// factor_in_step of the first k matrices.
template <int32_t W>
void factor_ready(const Factoring* s, int32_t k) {
  if constexpr (W > 0) {
    if (k == W) return factor_in_step<W>(s);
    factor_ready<W - 1>(s, k);
  }
}

}  // namespace

void factor_tridiagonal(const Tridiagonal& t, int32_t n, TridiagonalFactor& f) {
  const Factoring one{&t, &f, n};
  factor_in_step<1>(&one);
}

void factor_side_by_side(const Factoring* s, int32_t count) { factor_ready<kSideBySide>(s, count); }

void solve_factored(const Tridiagonal& t, const TridiagonalFactor& f, int32_t n, float* WORK1,
                    const float* WORA, float* WORB) {
  if (!f.ok) {
    solve_dense(t, n, WORK1, WORA, WORB);
    return;
  }
  const FactoredSolve one{&t, &f, n, WORA, WORB};
  const FactoredSolve* s = &one;
  solve_in_step<1>(&s);
}

void solve_side_by_side(const FactoredSolve* s, int32_t count, float* WORK1) {
  // A system whose elimination met a zero pivot takes the dense solve, alone.
  std::array<const FactoredSolve*, kSideBySide> ready;
  int32_t k = 0;
  for (int32_t j = 0; j < count; ++j) {
    if (s[j].f->ok)
      ready[k++] = &s[j];
    else
      solve_dense(*s[j].t, s[j].n, WORK1, s[j].rhs, s[j].x);
  }
  solve_ready<kSideBySide>(ready.data(), k);
}

void solve_tridiagonal(const Tridiagonal& t, int32_t n, float* WORK1, const float* WORA,
                       float* WORB) {
  TridiagonalFactor f;
  factor_tridiagonal(t, n, f);
  solve_factored(t, f, n, WORK1, WORA, WORB);
}

}  // namespace corvala
