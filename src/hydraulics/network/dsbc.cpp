#include "hydraulics/network/dsbc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hydraulics/section/geobra.h"
#include "input/errwar.h"
#include "state/limits.h"

namespace corvala {

int32_t outlet_link(const Model& m, int32_t N) {
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t entry = m.LL(N, j);
    if (entry < 0 && m.MD(-entry) == N) return -entry;
  }
  return 0;
}

namespace {

// The stage imposed at N from the rated discharge Qr and its derivative Qrp at section 1.
float impose(Model& m, int32_t N, int32_t L, float Qr, float Qrp) {
  const float H = m.H(1, L);
  float dy = NAN;
  if (Qrp != 0.0f && H != 0.0f) dy = ((m.Q(1, L) - Qr) * (1.0f - m.E(1, L) / Qrp) - m.F(1, L)) / H;
  if (!std::isfinite(dy) || !std::isfinite(Qr)) {
    report_once(m, err::OutletRelationUndefined, m.NODNAM(N), m.LNKNAM(L), m.YN(N));
    dy = 0.0f;
  }
  m.DYN(N) = dy;
  const float y = m.YN(N) + m.DYN(N);
  if (m.NINQ(N) < 0) m.QTR(-m.NINQ(N)) = y;
  return y;
}

}  // namespace

void rated_discharge(Model& m, int32_t L, int32_t code, float& Qr, float& Qrp) {
  if (code == 1) {
    m.SF(1, L) = m.SLOPEDS;
    const float root = std::sqrt(m.SF(1, L));
    Qr = m.RK(1, L) * root;
    Qrp = m.RPK(1, L) * root;
  } else if (code == 2) {
    const float Y = m.Y(1, L);
    Qr = m.DSA * powf(m.UFAC * Y, m.DSB) / m.QFAC;
    Qrp = m.DSA * m.DSB * powf(m.UFAC, m.DSB) * powf(Y, m.DSB - 1.0f) / m.QFAC;
  } else if (code == 4) {
    const float e = std::exp(m.DSB * m.UFAC * m.Y(1, L));
    Qr = m.DSA * e / m.QFAC;
    Qrp = m.DSB * m.DSA * e * m.UFAC / m.QFAC;
  }
}

bool rated_stage(const Model& m, int32_t code, float Q, float& y) {
  const float q = Q * m.QFAC;
  if (!(q > 0.0f && m.DSA > 0.0f && m.DSB != 0.0f)) return false;
  const float lq = std::log(q / m.DSA);
  y = code == 2 ? std::exp(lq / m.DSB) / m.UFAC : lq / m.DSB / m.UFAC;
  return true;
}

namespace {

float rated(Model& m, int32_t N, int32_t code) {
  const int32_t L = outlet_link(m, N);
  if (L == 0) return series_stage(m, N);
  float Qr = 0.0f, Qrp = 0.0f;
  rated_discharge(m, L, code, Qr, Qrp);
  return impose(m, N, L, Qr, Qrp);
}

}  // namespace

float DSBC(Model& m, int32_t N) { return rated(m, N, 1); }
float DSBC2(Model& m, int32_t N) { return rated(m, N, 2); }
float DSBC4(Model& m, int32_t N) { return rated(m, N, 4); }

bool normal_stage(Model& m, int32_t L, float Q, float& y) {
  if (!(Q > 0.0f && m.SLOPEDS > 0.0f)) return false;
  const float root = std::sqrt(m.SLOPEDS);
  const float bed = m.TALWEG(1, L);
  auto carries = [&](float stage) { return network_section_at(m, 1, L, stage).K * root >= Q; };
  // A depth that carries Q, doubled from 1 ft; then bisection down to the last place.
  float lo = bed, depth = 1.0f;
  for (int32_t k = 0; k < 40 && !carries(bed + depth); ++k) depth = depth * 2.0f;
  float hi = bed + depth;
  if (!carries(hi)) return false;
  for (int32_t k = 0; k < 64; ++k) {
    const float mid = 0.5f * (lo + hi);
    if (mid <= lo || mid >= hi) break;
    (carries(mid) ? hi : lo) = mid;
  }
  y = hi;
  return true;
}

namespace {

// The value that decides whether the outlet relation can give a stage at all: the slope of
// normal flow (IDSBC 1) or the rating coefficient DSA (IDSBC 2, 4); zero otherwise.
float relation_value(const Model& m) { return m.IDSBC == 1 ? m.SLOPEDS : m.DSA; }

// A zero (or negative) slope passes no water at any depth, and a rating with DSA not above 0
// or DSB 0 holds no discharge that leaves to a stage.
bool relation_gives_stage(const Model& m) {
  if (m.IDSBC == 1) return m.SLOPEDS > 0.0f;
  return m.DSA > 0.0f && m.DSB != 0.0f;
}

}  // namespace

void check_outlet_relations(Model& m) {
  const bool rated = m.IDSBC == 1 || m.IDSBC == 2 || m.IDSBC == 4;
  for (int32_t N = 1; N <= std::clamp(m.NODES, 0, JNODES); ++N) {
    if (!stage_imposed(m, N)) continue;
    const bool rates = rated && outlet_link(m, N) != 0;
    if (m.NINQ(N) == 0 && !rates)
      ERRWAR(m, err::OutletWithoutStage, 0, m.NODNAM(N), m.IDSBC, 0.0f);
    else if (rates && !relation_gives_stage(m))
      ERRWAR(m, err::OutletWithoutStage, 0, m.NODNAM(N), m.IDSBC, relation_value(m));
  }
}

}  // namespace corvala
