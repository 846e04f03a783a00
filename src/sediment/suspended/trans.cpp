#include "sediment/suspended/trans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "sediment/suspended/invers1.h"
#include "sediment/suspended/node_rules.h"
#include "state/lanes.h"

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

// Neighbouring sections of a link are exchanged together, with the sections innermost in
// every value of a block (one value per section, as two vectors), so that the field is read
// and written in whole vectors along its first index and every pass works the sections of a
// block element by element, each section with its own numbers.
constexpr int32_t kBlock = 2 * lanes::kWidth;
using Lanes = std::array<float, kBlock>;

// What the exchange of a block of sections is for every fraction, for each section b: the
// exchange numbers of each tube, the inverse of the matrix of both passes (the same matrix),
// and, for a section below the upstream end (`along`), the relative change of area and depth
// of each tube toward the next section upstream, by which the exchange also changes the
// gradient. Sections beyond those of the block carry zeros.
struct BlockExchange {
  Lanes eL[JNTUBE], eR[JNTUBE], dA[JNTUBE], dH[JNTUBE];
  std::array<int32_t, kBlock> along;
  Lanes inverse[JNTUBE][JNTUBE];  // [row][column]
};

// The exchange matrix of section I, tridiagonal: row t holds 1 + eL + eR on the diagonal,
// 0 - eL and 0 - eR beside it; its numbers into element b of x.
void prepare(Model& m, int32_t I, int32_t L, int32_t n, int32_t b, BlockExchange& x) {
  const float DT = m.DTSUB;
  float lo[JNTUBE + 1] = {}, di[JNTUBE + 1] = {}, up[JNTUBE + 1] = {};
  for (int32_t t = 1; t <= n; ++t) {
    const Faces f = faces(m, I, L, t, n, DT);
    x.eL[t - 1][b] = f.eL;
    x.eR[t - 1][b] = f.eR;
    di[t] = 1.0f + f.eL + f.eR;
    lo[t] = 0.0f - f.eL;
    up[t] = 0.0f - f.eR;
  }
  float inverse[kInverseRows * JNTUBE];
  invert_tridiagonal(lo, di, up, n, inverse);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) x.inverse[i][j][b] = inverse[i + kInverseRows * j];
  const bool along = I < m.II(L);
  x.along[b] = along ? -1 : 0;
  const float R = std::fabs(m.REACH(I, L));
  for (int32_t t = 1; t <= n; ++t) {
    const float A = m.AREA4(I, L, t), H = m.HYD4(I, L, t);
    x.dA[t - 1][b] = along ? (A - m.AREA4(I + 1, L, t)) / R / A : 0.0f;
    x.dH[t - 1][b] = along ? (H - m.HYD4(I + 1, L, t)) / R / H : 0.0f;
  }
}

// Element b of x for a section beyond those of the block.
void clear(int32_t n, int32_t b, BlockExchange& x) {
  for (int32_t t = 0; t < n; ++t) {
    x.eL[t][b] = x.eR[t][b] = x.dA[t][b] = x.dH[t][b] = 0.0f;
    for (int32_t j = 0; j < n; ++j) x.inverse[t][j][b] = 0.0f;
  }
  x.along[b] = 0;
}

// The values of a block for every tube and fraction.
using BlockField = std::array<std::array<Lanes, JNFRAC>, JNTUBE>;

lanes::Vec at(const Lanes& v, int32_t h) { return lanes::load(v.data() + h); }
void put(Lanes& v, int32_t h, lanes::Vec x) { lanes::store(v.data() + h, x); }

// Element (i, k) of B := W1 x P for fractions k .. k + 3 (four) or k alone (one), W1 each
// section's inverse, each element summed over the columns in order; the sums are held at hand
// while the columns pass.
void multiply_four(const BlockExchange& x, int32_t n, int32_t i, int32_t k, const BlockField& P,
                   BlockField& B) {
  using lanes::Vec, lanes::kWidth;
  Vec b0{}, b1{}, b2{}, b3{}, b4{}, b5{}, b6{}, b7{};
  for (int32_t j = 0; j < n; ++j) {
    const Vec a0 = at(x.inverse[i][j], 0), a1 = at(x.inverse[i][j], kWidth);
    const auto& p = P[j];
    b0 = a0 * at(p[k], 0) + b0;
    b1 = a1 * at(p[k], kWidth) + b1;
    b2 = a0 * at(p[k + 1], 0) + b2;
    b3 = a1 * at(p[k + 1], kWidth) + b3;
    b4 = a0 * at(p[k + 2], 0) + b4;
    b5 = a1 * at(p[k + 2], kWidth) + b5;
    b6 = a0 * at(p[k + 3], 0) + b6;
    b7 = a1 * at(p[k + 3], kWidth) + b7;
  }
  auto& r = B[i];
  put(r[k], 0, b0);
  put(r[k], kWidth, b1);
  put(r[k + 1], 0, b2);
  put(r[k + 1], kWidth, b3);
  put(r[k + 2], 0, b4);
  put(r[k + 2], kWidth, b5);
  put(r[k + 3], 0, b6);
  put(r[k + 3], kWidth, b7);
}

void multiply_one(const BlockExchange& x, int32_t n, int32_t i, int32_t k, const BlockField& P,
                  BlockField& B) {
  using lanes::Vec, lanes::kWidth;
  Vec b0{}, b1{};
  for (int32_t j = 0; j < n; ++j) {
    b0 = at(x.inverse[i][j], 0) * at(P[j][k], 0) + b0;
    b1 = at(x.inverse[i][j], kWidth) * at(P[j][k], kWidth) + b1;
  }
  put(B[i][k], 0, b0);
  put(B[i][k], kWidth, b1);
}

// B := W1 x P over fractions 0 .. nk - 1.
void multiply(const BlockExchange& x, int32_t n, int32_t nk, const BlockField& P, BlockField& B) {
  for (int32_t i = 0; i < n; ++i) {
    int32_t k = 0;
    for (; k + 4 <= nk; k += 4) multiply_four(x, n, i, k, P, B);
    for (; k < nk; ++k) multiply_one(x, n, i, k, P, B);
  }
}

// The concentration pass, then the gradient pass, of a block: from the saved concentrations P
// (worked over) and gradients X to the new ones C and G.
void exchange(const Model& m, const BlockExchange& x, int32_t n, int32_t nk, BlockField& P,
              const BlockField& X, BlockField& C, BlockField& G) {
  using lanes::Vec, lanes::kWidth;
  const bool clip = m.release == Release::v36 || m.NOCLIP == 0;
  const Vec zero{}, conmax = lanes::splat(m.conmax), conxmax = lanes::splat(m.conxmax);
  multiply(x, n, nk, P, C);
  for (int32_t t = 0; t < n; ++t)
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t h = 0; h < kBlock; h += kWidth) {
        Vec c = at(C[t][k], h);
        c = c < zero ? zero : c;
        if (clip) c = c > conmax ? conmax : c;
        put(C[t][k], h, c);
      }

  for (int32_t t = 0; t < n; ++t)
    for (int32_t h = 0; h < kBlock; h += kWidth) {
      const Vec eL = at(x.eL[t], h), eR = at(x.eR[t], h), dA = at(x.dA[t], h), dH = at(x.dH[t], h);
      lanes::Mask along;
      std::memcpy(&along, x.along.data() + h, sizeof along);
      for (int32_t k = 0; k < nk; ++k) {
        const Vec Ct = at(C[t][k], h);
        Vec G = t == 0 ? zero : (0.0f - eL) * (Ct - at(C[t - 1][k], h));
        if (t + 1 < n) G = G + (at(C[t + 1][k], h) - Ct) * eR;
        Vec TA = 0.0f - dA * G;
        TA = along & lanes::finite(TA) ? TA : zero;
        Vec TH = dH * G;
        TH = along & lanes::finite(TH) ? TH : zero;
        put(P[t][k], h, TA + at(X[t][k], h) + TH);
      }
    }
  multiply(x, n, nk, P, G);
  if (!clip) return;
  for (int32_t t = 0; t < n; ++t)
    for (int32_t k = 0; k < nk; ++k)
      for (int32_t h = 0; h < kBlock; h += kWidth)
        put(G[t][k], h, lanes::magnitude_within(at(G[t][k], h), conxmax));
}

// The values of a block of sections.
struct BlockValues {
  BlockField P, X, C, G;
};

// Which field the passes start from: the saved field CONP/CONXP; CON/CONX, copied into
// CONP/CONXP as they are read; or CON/CONX alone, CONP/CONXP left as they are.
enum class Start { saved, save, current };

// The first nb values (1..kBlock) from `from` to `to`: a whole block as two vectors.
void copy_sections(const float* from, float* to, int32_t nb) {
  if (nb == kBlock) {
    lanes::store(to, lanes::load(from));
    lanes::store(to + lanes::kWidth, lanes::load(from + lanes::kWidth));
    return;
  }
  for (int32_t b = 0; b < nb; ++b) to[b] = from[b];
}

// Sections I0 .. I0 + nb - 1 of link L, fractions K1 .. K1 + nk - 1. The values of a section
// are reached from (I, L, K1, 1) by the strides of the fraction and tube indices; the values of
// a block beyond its sections are zeros.
void exchange_block(Model& m, int32_t I0, int32_t nb, int32_t L, int32_t K1, int32_t nk,
                    BlockExchange& x, BlockValues& v, Start start) {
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
      Lanes &P = v.P[t][k], &X = v.X[t][k];
      if (nb < kBlock) P.fill(0.0f), X.fill(0.0f);
      copy_sections(from_c + at, P.data(), nb);
      copy_sections(from_x + at, X.data(), nb);
      if (start == Start::save) {
        copy_sections(P.data(), conp + at, nb);
        copy_sections(X.data(), conxp + at, nb);
      }
    }
  for (int32_t b = 0; b < kBlock; ++b)
    if (b < nb)
      prepare(m, I0 + b, L, n, b, x);
    else
      clear(n, b, x);
  exchange(m, x, n, nk, v.P, v.X, v.C, v.G);
  for (int32_t t = 0; t < n; ++t)
    for (int32_t k = 0; k < nk; ++k) {
      const std::ptrdiff_t at = k * sk + t * st;
      copy_sections(v.C[t][k].data(), con + at, nb);
      copy_sections(v.G[t][k].data(), conx + at, nb);
    }
}

// The exchange of every section of the network.
void exchange_network(Model& m, int32_t K1, int32_t K2, Start start) {
  const int32_t K1c = std::max(K1, 1), nk = std::min(K2, JNFRAC) - K1c + 1;
  const auto x = std::make_unique<BlockExchange>();
  const auto v = std::make_unique<BlockValues>();
  for (int32_t L = 1; L <= m.LINKS; ++L)
    for (int32_t I = 1; I <= m.II(L); I += kBlock)
      exchange_block(m, I, std::min(kBlock, m.II(L) - I + 1), L, K1c, nk, *x, *v, start);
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
