#include "sediment/suspended/trans.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/invers1.h"

namespace corvala {

namespace {

// A number whose divisor vanishes (a tube without area, depth or width, a zero reach)
// carries no exchange.
float finite_or_zero(float x) { return std::isfinite(x) ? x : 0.0f; }

// The width of tube t at (I, L); an exactly zero width becomes area / depth in the state,
// where that is defined.
float width(Model& m, int32_t I, int32_t L, int32_t t) {
  float& W = m.WID4(I, L, t);
  if (W == 0.0f) {
    const float w = m.AREA4(I, L, t) / m.HYD4(I, L, t);
    if (std::isfinite(w)) W = w;
  }
  return W;
}

struct Faces {
  float eL, eR;
};

// Share of a face's exchange that tube t takes over its own area: the face passes DT FZ
// (mean depth) / (width of its left tube) times the concentration difference per foot of
// link, so the section keeps its sum of area x concentration whatever the tube areas. Tubes
// of equal area take the number as it stands; a face to a tube without area passes nothing.
float own_share(float At, float Af) {
  if (!(At > 0.0f) || !(Af > 0.0f)) return 0.0f;
  return (At + Af) * 0.5f / At;
}

// Exchange numbers of tube t with its left and right neighbours.
Faces faces(Model& m, int32_t I, int32_t L, int32_t t, int32_t n, float DT) {
  const float Z = m.FZ(I, L);
  auto A = [&](int32_t j) { return m.AREA4(I, L, j); };
  auto H = [&](int32_t j) { return m.HYD4(I, L, j); };
  Faces f{0.0f, 0.0f};
  if (t > 1) {
    const float W = width(m, I, L, t - 1);
    const float e = Z * 0.5f * (H(t - 1) + H(t)) / W * (2.0f * DT) / (A(t) + A(t - 1));
    f.eL = finite_or_zero(e * own_share(A(t), A(t - 1)));
  }
  if (t < n) {
    const float W = width(m, I, L, t);
    const float e = (2.0f * DT) * (Z * 0.5f * (H(t + 1) + H(t)) / W) / (A(t) + A(t + 1));
    f.eR = finite_or_zero(e * own_share(A(t), A(t + 1)));
  }
  return f;
}

// Row t of the exchange matrix (column-major, leading dimension n).
void set_row(float* W1, int32_t n, int32_t t, const Faces& f) {
  auto a = [W1, n](int32_t i, int32_t j) -> float& { return W1[(i - 1) + n * (j - 1)]; };
  a(t, t) = 1.0f + f.eL + f.eR;
  if (t > 1) a(t, t - 1) = 0.0f - f.eL;
  if (t < n) a(t, t + 1) = 0.0f - f.eR;
}

void clear(float* W1, float* WA, float* WB, int32_t n) {
  std::fill(W1, W1 + n * n, 0.0f);
  std::fill(WA, WA + n, 0.0f);
  std::fill(WB, WB + n, 0.0f);
}

// WORB := inverse(WORK1) x WORA.
void solve(float* W1, const float* WA, float* WB, int32_t n) {
  INVERS1(W1, n);
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = 1; j <= n; ++j) WB[i - 1] = W1[(i - 1) + n * (j - 1)] * WA[j - 1] + WB[i - 1];
  }
}

void section(Model& m, int32_t I, int32_t L, int32_t K, int32_t n, float* W1, float* WA,
             float* WB) {
  const float DT = m.DTSUB;
  const bool clip = m.release == Release::v36 || m.NOCLIP == 0;
  clear(W1, WA, WB, n);
  for (int32_t t = 1; t <= n; ++t) {
    WA[t - 1] = m.CONP(I, L, K, t);
    set_row(W1, n, t, faces(m, I, L, t, n, DT));
  }
  solve(W1, WA, WB, n);
  for (int32_t t = 1; t <= n; ++t) {
    float& C = m.CON(I, L, K, t);
    C = WB[t - 1];
    if (C < 0.0f) C = 0.0f;
    if (clip && C > m.conmax) C = m.conmax;
  }

  clear(W1, WA, WB, n);
  auto C = [&](int32_t t) { return m.CON(I, L, K, t); };
  for (int32_t t = 1; t <= n; ++t) {
    const Faces f = faces(m, I, L, t, n, DT);
    float G = t == 1 ? 0.0f : (0.0f - f.eL) * (C(t) - C(t - 1));
    if (t < n) G = G + (C(t + 1) - C(t)) * f.eR;
    // Along the link the exchange also changes the gradient where the tube widens or
    // deepens; the upstream end has no next section.
    float TA = 0.0f, TH = 0.0f;
    if (I < m.II(L)) {
      const float R = std::fabs(m.REACH(I, L));
      const float A = m.AREA4(I, L, t), H = m.HYD4(I, L, t);
      TA = finite_or_zero(0.0f - (A - m.AREA4(I + 1, L, t)) / R / A * G);
      TH = finite_or_zero((H - m.HYD4(I + 1, L, t)) / R / H * G);
    }
    WA[t - 1] = TA + m.CONXP(I, L, K, t) + TH;
    set_row(W1, n, t, f);
  }
  solve(W1, WA, WB, n);
  for (int32_t t = 1; t <= n; ++t) {
    float& CX = m.CONX(I, L, K, t);
    CX = WB[t - 1];
    if (clip && std::fabs(CX) > m.conxmax)
      CX = CX < 0.0f ? -std::fabs(m.conxmax) : std::fabs(m.conxmax);
  }
}

}  // namespace

void TRANS(Model& m, int32_t K, int32_t N, float* WORK1, float* WORA, float* WORB) {
  (void)N;  // the matrix follows the tube count, which the caller passes as N
  const int32_t n = m.nstube;
  if (n <= 1 || n > JNTUBE) return;
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    for (int32_t I = 1; I <= m.II(L); ++I) section(m, I, L, K, n, WORK1, WORA, WORB);
  }
}

}  // namespace corvala
