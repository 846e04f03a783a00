#include "sediment/suspended/trans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>

#include "sediment/suspended/invers1.h"
#include "sediment/suspended/lanes.h"
#include "sediment/suspended/node_rules.h"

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

// What the exchange of one section is for every fraction: the exchange numbers of each tube,
// the inverse of the matrix of both passes (the same matrix), and for each tube the
// relative change of area and depth toward the next section upstream, by which the exchange
// also changes the gradient (none at the upstream end).
struct SectionExchange {
  int32_t n;
  Faces f[JNTUBE + 1];
  bool along;
  float dA[JNTUBE + 1], dH[JNTUBE + 1];
  float inverse[kInverseRows * JNTUBE];  // leading dimension kInverseRows
};

// The exchange matrix, tridiagonal: row t holds 1 + eL + eR on the diagonal, 0 - eL and
// 0 - eR beside it.
void prepare(Model& m, int32_t I, int32_t L, int32_t n, SectionExchange& x) {
  const float DT = m.DTSUB;
  x.n = n;
  float lo[JNTUBE + 1], di[JNTUBE + 1], up[JNTUBE + 1];
  for (int32_t t = 1; t <= n; ++t) {
    const Faces f = x.f[t] = faces(m, I, L, t, n, DT);
    di[t] = 1.0f + f.eL + f.eR;
    lo[t] = 0.0f - f.eL;
    up[t] = 0.0f - f.eR;
  }
  invert_tridiagonal(lo, di, up, n, x.inverse);
  x.along = I < m.II(L);
  if (!x.along) return;
  const float R = std::fabs(m.REACH(I, L));
  for (int32_t t = 1; t <= n; ++t) {
    const float A = m.AREA4(I, L, t), H = m.HYD4(I, L, t);
    x.dA[t] = (A - m.AREA4(I + 1, L, t)) / R / A;
    x.dH[t] = (H - m.HYD4(I + 1, L, t)) / R / H;
  }
}

// The values of one section for every tube (rows) and fraction (columns, a whole row of the
// capacity so that the loops over the fractions run at full width; the columns beyond the
// fractions in use carry zeros that are never stored).
using ClassRow = std::array<float, JNFRAC>;
using SectionField = std::array<ClassRow, JNTUBE>;

// B := W1 x P (W1 of leading dimension kInverseRows), each row summed over the columns in
// order; a row of B is formed as the five vectors of its fractions, held at hand while the
// columns pass.
void multiply(const float* W1, int32_t n, const SectionField& P, SectionField& B) {
  using lanes::load, lanes::store, lanes::Vec;
  static_assert(JNFRAC == 5 * lanes::kWidth);
  for (int32_t i = 0; i < n; ++i) {
    Vec b0{}, b1{}, b2{}, b3{}, b4{};
    for (int32_t j = 0; j < n; ++j) {
      const float a = W1[i + kInverseRows * j];
      const float* p = P[j].data();
      b0 = a * load(p) + b0;
      b1 = a * load(p + 4) + b1;
      b2 = a * load(p + 8) + b2;
      b3 = a * load(p + 12) + b3;
      b4 = a * load(p + 16) + b4;
    }
    float* b = B[i].data();
    store(b, b0);
    store(b + 4, b1);
    store(b + 8, b2);
    store(b + 12, b3);
    store(b + 16, b4);
  }
}

// The concentration pass, then the gradient pass, of one section: from the saved
// concentrations P (worked over) and gradients X to the new ones C and G. A row is worked as
// whole vectors, its columns beyond the fractions in use carrying values that are never stored.
void exchange(const Model& m, const SectionExchange& x, SectionField& P, const SectionField& X,
              SectionField& C, SectionField& G) {
  using lanes::Vec, lanes::kWidth;
  static_assert(JNFRAC % kWidth == 0);
  const int32_t n = x.n;
  const bool clip = m.release == Release::v36 || m.NOCLIP == 0;
  const Vec zero{}, conmax = lanes::splat(m.conmax), conxmax = lanes::splat(m.conxmax);
  multiply(x.inverse, n, P, C);
  for (int32_t t = 0; t < n; ++t) {
    for (int32_t k = 0; k < JNFRAC; k += kWidth) {
      Vec c = lanes::load(&C[t][k]);
      c = c < zero ? zero : c;
      if (clip) c = c > conmax ? conmax : c;
      lanes::store(&C[t][k], c);
    }
  }

  for (int32_t t = 0; t < n; ++t) {
    const Faces& f = x.f[t + 1];
    for (int32_t k = 0; k < JNFRAC; k += kWidth) {
      const Vec Ct = lanes::load(&C[t][k]);
      Vec G = t == 0 ? zero : (0.0f - f.eL) * (Ct - lanes::load(&C[t - 1][k]));
      if (t + 1 < n) G = G + (lanes::load(&C[t + 1][k]) - Ct) * f.eR;
      Vec TA = zero, TH = zero;
      if (x.along) {
        TA = 0.0f - x.dA[t + 1] * G;
        TA = lanes::finite(TA) ? TA : zero;
        TH = x.dH[t + 1] * G;
        TH = lanes::finite(TH) ? TH : zero;
      }
      lanes::store(&P[t][k], TA + lanes::load(&X[t][k]) + TH);
    }
  }
  multiply(x.inverse, n, P, G);
  for (int32_t t = 0; t < n; ++t) {
    for (int32_t k = 0; k < JNFRAC; k += kWidth) {
      const Vec CX = lanes::load(&G[t][k]);
      if (clip)
        lanes::store(&G[t][k], lanes::abs_of(CX) > conxmax ? lanes::signed_as(conxmax, CX) : CX);
    }
  }
}

// Neighbouring sections of a link are gathered and scattered together, with the sections
// innermost, so that each page of the field is visited once per block rather than once per
// section (a fraction's values lie a page or more apart).
constexpr int32_t kBlock = 8;

// The values of a block of sections; the columns beyond the fractions in use start at zero.
struct BlockValues {
  std::array<SectionField, kBlock> P, X, C, G;
};

// Which field the passes start from: the saved field CONP/CONXP; CON/CONX, copied into
// CONP/CONXP as they are read; or CON/CONX alone, CONP/CONXP left as they are.
enum class Start { saved, save, current };

// Sections I0 .. I0 + nb - 1 of link L, fractions K1 .. K1 + nk - 1. The values of a section
// are reached from (I, L, K1, 1) by the strides of the fraction and tube indices.
void exchange_block(Model& m, int32_t I0, int32_t nb, int32_t L, int32_t K1, int32_t nk,
                    SectionExchange& x, BlockValues& v, Start start) {
  constexpr std::ptrdiff_t sk = decltype(m.CON)::stride(3), st = decltype(m.CON)::stride(4);
  const int32_t n = m.nstube;
  float* conp = &m.CONP(I0, L, K1, 1);
  float* conxp = &m.CONXP(I0, L, K1, 1);
  float* con = &m.CON(I0, L, K1, 1);
  float* conx = &m.CONX(I0, L, K1, 1);
  const float* from_c = start == Start::saved ? conp : con;
  const float* from_x = start == Start::saved ? conxp : conx;
  for (int32_t t = 0; t < n; ++t)
    for (int32_t k = 0; k < nk; ++k) {
      const std::ptrdiff_t at = k * sk + t * st;
      for (int32_t b = 0; b < nb; ++b) {
        v.P[b][t][k] = from_c[at + b];
        v.X[b][t][k] = from_x[at + b];
        if (start == Start::save) {
          conp[at + b] = v.P[b][t][k];
          conxp[at + b] = v.X[b][t][k];
        }
      }
    }
  for (int32_t b = 0; b < nb; ++b) {
    prepare(m, I0 + b, L, n, x);
    exchange(m, x, v.P[b], v.X[b], v.C[b], v.G[b]);
  }
  for (int32_t t = 0; t < n; ++t)
    for (int32_t k = 0; k < nk; ++k) {
      const std::ptrdiff_t at = k * sk + t * st;
      for (int32_t b = 0; b < nb; ++b) {
        con[at + b] = v.C[b][t][k];
        conx[at + b] = v.G[b][t][k];
      }
    }
}

// The exchange of every section of the network.
void exchange_network(Model& m, int32_t K1, int32_t K2, Start start) {
  const int32_t K1c = std::max(K1, 1), nk = std::min(K2, JNFRAC) - K1c + 1;
  SectionExchange x;
  const auto v = std::make_unique<BlockValues>();
  for (int32_t L = 1; L <= m.LINKS; ++L)
    for (int32_t I = 1; I <= m.II(L); I += kBlock)
      exchange_block(m, I, std::min(kBlock, m.II(L) - I + 1), L, K1c, nk, x, *v, start);
}

bool exchanges(const Model& m, int32_t K1, int32_t K2) {
  return m.nstube > 1 && m.nstube <= JNTUBE && std::min(K2, JNFRAC) >= std::max(K1, 1);
}

}  // namespace

void TRANS(Model& m, int32_t K1, int32_t K2, int32_t N, float*) {
  (void)N;  // the matrix follows the tube count, which the caller passes as N
  if (exchanges(m, K1, K2)) exchange_network(m, K1, K2, Start::saved);
}

void transverse_exchange(Model& m, int32_t fractions, float* WORK1, bool save) {
  const bool inside = m.LINKS <= JLINKS && std::all_of(&m.II(1), &m.II(1) + std::max(m.LINKS, 0),
                                                       [](int32_t n) { return n <= JIMAX; });
  if (inside && exchanges(m, 1, fractions)) {
    exchange_network(m, 1, fractions, save ? Start::save : Start::current);
    return;
  }
  for (int32_t K = 1; K <= std::min(fractions, JNFRAC); ++K)
    for (int32_t M = 1; M <= std::clamp(m.nstube, 0, JNTUBE); ++M) save_field(m, K, M);
  TRANS(m, 1, fractions, m.nstube, WORK1);
}

}  // namespace corvala
