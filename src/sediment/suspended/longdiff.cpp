#include "sediment/suspended/longdiff.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/tridiagonal.h"

namespace corvala {

namespace {

// A coefficient whose divisor vanishes (a zero area, reach or spacing) carries no exchange.
float coef(float x) { return std::isfinite(x) ? x : 0.0f; }

struct Link {
  const Model& m;
  int32_t L, M, N;
  float A(int32_t i) const { return m.AREA4(i, L, M); }
  float F(int32_t i) const { return m.FX(i, L); }
  // The reach beyond the last section is taken as the one before it.
  float R(int32_t i) const { return m.REACH(i < N ? i : N - 1, L); }
  float Dl(int32_t i) const { return (R(i - 1) + R(i)) * 0.5f; }
};

// Gradient pass: zero-flux rows at both ends.
void gradient_rows(const Link& k, float D, Tridiagonal& t) {
  const int32_t N = k.N;
  {
    const float a = coef(D * k.A(1) * k.F(1) / (k.A(1) + k.A(2)) / k.R(1) / k.R(1));
    const float b = coef(D * k.A(2) * k.F(2) / (k.A(1) + k.A(2)) / k.R(1) / k.R(1));
    t.di[1] = (1.0f - a) + a + b;
    t.up[1] = 0.0f - b;
  }
  for (int32_t i = 2; i < N; ++i) {
    const float s0 = k.A(i) + k.A(i - 1), s1 = k.A(i) + k.A(i + 1);
    const float al = coef(D * k.A(i - 1) * k.F(i - 1) / s0 / k.Dl(i) / k.R(i - 1));
    const float be = coef(D * k.A(i) * k.F(i - 1) / s0 / k.Dl(i) / k.R(i - 1));
    const float ga = coef(D * k.A(i) * k.F(i) / s1 / k.Dl(i) / k.R(i));
    const float de = coef(D * k.A(i + 1) * k.F(i) / s1 / k.Dl(i) / k.R(i));
    t.lo[i] = 0.0f - al;
    t.di[i] = be + 1.0f + ga;
    t.up[i] = 0.0f - de;
  }
  const float s = k.A(N) + k.A(N - 1);
  const float a = coef(D * k.A(N - 1) * k.F(N - 1) / s / k.R(N) / k.R(N - 1));
  const float b = coef(D * k.A(N) * k.F(N) / s / k.R(N) / k.R(N - 1));
  t.lo[N] = 0.0f - a;
  t.di[N] = a + 1.0f + b - b;
}

// Concentration pass: interior rows, and each end closed by a zero-flux row; the exchange
// number of each end is kept, so that an end holding its value can replace its row.
void concentration_rows(const Link& k, float Dh, DispersionSystems& s) {
  const int32_t N = k.N;
  Tridiagonal& t = s.conc;
  s.p1 = coef((k.A(2) * k.F(2) + k.F(1) * k.A(1)) * Dh / k.A(1) / k.R(1) / k.R(1));
  for (int32_t i = 2; i < N; ++i) {
    const float l =
        coef((k.A(i - 1) * k.F(i - 1) + k.F(i) * k.A(i)) * Dh / k.A(i) / k.Dl(i) / k.R(i - 1));
    const float r =
        coef((k.A(i + 1) * k.F(i + 1) + k.F(i) * k.A(i)) * Dh / k.A(i) / k.Dl(i) / k.R(i));
    t.lo[i] = 0.0f - l;
    t.di[i] = l + 1.0f + r;
    t.up[i] = 0.0f - r;
  }
  s.pN = coef((k.A(N - 1) * k.F(N - 1) + k.F(N) * k.A(N)) * Dh / k.A(N) / k.R(N) / k.R(N - 1));
}

// The end rows of the concentration pass: an end with a new gradient keeps its value.
void concentration_ends(const DispersionSystems& s, int32_t N, bool hold1, bool holdN,
                        Tridiagonal& t) {
  const float q1 = hold1 ? s.p1 : 0.0f;
  t.di[1] = 1.0f + s.p1 - q1;
  t.up[1] = q1 - s.p1;
  const float qN = holdN ? s.pN : 0.0f;
  t.lo[N] = qN - s.pN;
  t.di[N] = s.pN + 1.0f - qN;
}

}  // namespace

void dispersion_systems(const Model& m, int32_t M, int32_t L, int32_t N, DispersionSystems& s) {
  if (N < 2 || N > JIMAX) return;
  const float DT = m.DTSUB;
  const Link k{m, L, M, N};
  gradient_rows(k, 2.0f * DT, s.grad);
  factor_tridiagonal(s.grad, N, s.grad_factor);
  concentration_rows(k, DT * 0.5f, s);
  s.conc_formed.fill(false);
}

void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, float* WORK1, float* WORA,
              float* WORB, DispersionEnd down, DispersionEnd up) {
  if (N < 2 || N > JIMAX) return;
  DispersionSystems s;
  dispersion_systems(m, M, L, N, s);
  LONGDIFF(m, K, M, L, N, s, WORK1, WORA, WORB, down, up);
}

void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, DispersionSystems& s,
              float* WORK1, float* WORA, float* WORB, DispersionEnd down, DispersionEnd up) {
  if (N < 2 || N > JIMAX) return;
  const bool clip = m.release == Release::v36 || m.NOCLIP == 0;
  const float conmax = m.conmax, conxmax = m.conxmax;
  // The fraction and tube along the link, each array from its first section.
  const float* conp = &m.CONP(1, L, K, M);
  const float* conxp = &m.CONXP(1, L, K, M);
  float* con = &m.CON(1, L, K, M);
  float* conx = &m.CONX(1, L, K, M);

  solve_factored(s.grad, s.grad_factor, N, WORK1, conxp, WORB);
  for (int32_t i = 0; i < N; ++i) {
    float CX = WORB[i];
    if (clip && std::fabs(CX) > conxmax) CX = CX < 0.0f ? -std::fabs(conxmax) : std::fabs(conxmax);
    conx[i] = CX;
  }

  const bool hold1 = down == DispersionEnd::by_gradient && conx[0] != 0.0f;
  const bool holdN = up == DispersionEnd::by_gradient && conx[N - 1] != 0.0f;
  concentration_ends(s, N, hold1, holdN, s.conc);
  const size_t ends = (hold1 ? 1 : 0) + (holdN ? 2 : 0);
  if (!s.conc_formed[ends]) {
    factor_tridiagonal(s.conc, N, s.conc_factor[ends]);
    s.conc_formed[ends] = true;
  }
  solve_factored(s.conc, s.conc_factor[ends], N, WORK1, conp, WORB);
  for (int32_t i = 0; i < N; ++i) {
    float C = WORB[i];
    if (C < 0.0f) C = 0.0f;
    if (clip && C > conmax) C = conmax;
    con[i] = C;
  }
  std::copy_n(conp, N, WORA);
}

}  // namespace corvala
