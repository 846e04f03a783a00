#include "sediment/suspended/longdiff.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "sediment/suspended/tridiagonal.h"
#include "state/lanes.h"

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
  concentration_rows(k, DT * 0.5f, s);
  s.grad_formed = false;
  s.conc_formed.fill(false);
}

void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, float* WORK1, float* WORA,
              float* WORB, DispersionEnd down, DispersionEnd up) {
  if (N < 2 || N > JIMAX) return;
  DispersionSystems s;
  dispersion_systems(m, M, L, N, s);
  LONGDIFF(m, K, M, L, N, s, WORK1, WORA, WORB, down, up);
}

namespace {

bool clipping(const Model& m) { return m.release == Release::v36 || m.NOCLIP == 0; }

// The new gradient of N sections, limited to conxmax where clipping applies; four sections
// at a time, element by element the same choice.
void store_gradient(const Model& m, int32_t N, const float* from, float* conx) {
  using lanes::Vec, lanes::kWidth;
  const bool clip = clipping(m);
  const float conxmax = m.conxmax;
  const Vec limit = lanes::splat(conxmax);
  int32_t i = 0;
  for (; clip && i + kWidth <= N; i += kWidth) {
    const Vec CX = lanes::load(from + i);
    lanes::store(conx + i, lanes::magnitude_within(CX, limit));
  }
  for (; i < N; ++i) {
    float CX = from[i];
    if (clip && std::fabs(CX) > conxmax) CX = CX < 0.0f ? -std::fabs(conxmax) : std::fabs(conxmax);
    conx[i] = CX;
  }
}

// The new concentration of N sections, not negative and limited to conmax where clipping
// applies; four sections at a time, element by element the same choices.
void store_concentration(const Model& m, int32_t N, const float* from, float* con) {
  using lanes::Vec, lanes::kWidth;
  const bool clip = clipping(m);
  const float conmax = m.conmax;
  const Vec zero{}, limit = lanes::splat(conmax);
  int32_t i = 0;
  for (; i + kWidth <= N; i += kWidth) {
    Vec C = lanes::load(from + i);
    C = C < zero ? zero : C;
    if (clip) C = C > limit ? limit : C;
    lanes::store(con + i, C);
  }
  for (; i < N; ++i) {
    float C = from[i];
    if (C < 0.0f) C = 0.0f;
    if (clip && C > conmax) C = conmax;
    con[i] = C;
  }
}

// The eliminations a group of links needs, formed side by side.
struct Factorings {
  std::array<Factoring, kSideBySide> todo;
  int32_t count = 0;
  void need(const Tridiagonal& t, TridiagonalFactor& f, bool& formed, int32_t N) {
    if (formed) return;
    todo[count++] = {&t, &f, N};
    formed = true;
  }
  void form() {
    factor_side_by_side(todo.data(), count);
    count = 0;
  }
};

// The end rows of the concentration pass for the new gradient conx of the link: their index
// into the eliminations.
size_t held_ends(DispersionSystems& s, int32_t N, const float* conx, DispersionEnd down,
                 DispersionEnd up) {
  const bool hold1 = down == DispersionEnd::by_gradient && conx[0] != 0.0f;
  const bool holdN = up == DispersionEnd::by_gradient && conx[N - 1] != 0.0f;
  concentration_ends(s, N, hold1, holdN, s.conc);
  return (hold1 ? 1 : 0) + (holdN ? 2 : 0);
}

// Up to kSideBySide links: the gradient passes, then the concentration passes, from the saved
// field, or with `in_place` from CON/CONX themselves.
void longdiff_group(Model& m, int32_t K, int32_t M, const DispersionLink* k, int32_t n,
                    float* WORK1, bool in_place) {
  Factorings factorings;
  std::array<FactoredSolve, kSideBySide> grad, conc;
  for (int32_t j = 0; j < n; ++j) {
    DispersionSystems& s = *k[j].s;
    factorings.need(s.grad, s.grad_factor, s.grad_formed, k[j].N);
    float* conx = &m.CONX(1, k[j].L, K, M);
    grad[j] = {&s.grad, &s.grad_factor, k[j].N, in_place ? conx : &m.CONXP(1, k[j].L, K, M), conx};
  }
  factorings.form();
  solve_side_by_side(grad.data(), n, WORK1);
  for (int32_t j = 0; j < n; ++j) {
    float* conx = grad[j].x;
    store_gradient(m, k[j].N, conx, conx);
    DispersionSystems& s = *k[j].s;
    const size_t ends = held_ends(s, k[j].N, conx, k[j].down, k[j].up);
    factorings.need(s.conc, s.conc_factor[ends], s.conc_formed[ends], k[j].N);
    float* con = &m.CON(1, k[j].L, K, M);
    conc[j] = {&s.conc, &s.conc_factor[ends], k[j].N, in_place ? con : &m.CONP(1, k[j].L, K, M),
               con};
  }
  factorings.form();
  solve_side_by_side(conc.data(), n, WORK1);
  for (int32_t j = 0; j < n; ++j) store_concentration(m, k[j].N, conc[j].x, conc[j].x);
}

}  // namespace

void LONGDIFF(Model& m, int32_t K, int32_t M, int32_t L, int32_t N, DispersionSystems& s,
              float* WORK1, float* WORA, float*, DispersionEnd down, DispersionEnd up) {
  if (N < 2 || N > JIMAX) return;
  const DispersionLink link{L, N, &s, down, up};
  longdiff_group(m, K, M, &link, 1, WORK1, false);
  std::copy_n(&m.CONP(1, L, K, M), N, WORA);
}

void longdiff_side_by_side(Model& m, int32_t K, int32_t M, const DispersionLink* links,
                           int32_t count, float* WORK1, bool in_place) {
  for (int32_t first = 0; first < count; first += kSideBySide)
    longdiff_group(m, K, M, links + first, std::min(kSideBySide, count - first), WORK1, in_place);
}

}  // namespace corvala
