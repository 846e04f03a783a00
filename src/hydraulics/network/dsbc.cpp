#include "hydraulics/network/dsbc.h"

#include <cmath>
#include <cstdlib>

#include "input/errwar.h"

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
void impose(Model& m, int32_t N, int32_t L, float Qr, float Qrp) {
  const int32_t k = std::abs(m.NINQ(N));
  const float H = m.H(1, L);
  float dy = NAN;
  if (Qrp != 0.0f && H != 0.0f) dy = ((m.Q(1, L) - Qr) * (1.0f - m.E(1, L) / Qrp) - m.F(1, L)) / H;
  if (!std::isfinite(dy) || !std::isfinite(Qr)) {
    report_once(m, err::OutletRelationUndefined, m.NODNAM(N), m.LNKNAM(L), m.YN(N));
    dy = 0.0f;
  }
  m.DYN(N) = dy;
  m.QTR(k) = m.YN(N) + m.DYN(N);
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

void rated(Model& m, int32_t N, int32_t code) {
  const int32_t L = outlet_link(m, N);
  if (L == 0) return;
  float Qr = 0.0f, Qrp = 0.0f;
  rated_discharge(m, L, code, Qr, Qrp);
  impose(m, N, L, Qr, Qrp);
}

}  // namespace

void DSBC(Model& m, int32_t N) { rated(m, N, 1); }
void DSBC2(Model& m, int32_t N) { rated(m, N, 2); }
void DSBC4(Model& m, int32_t N) { rated(m, N, 4); }

}  // namespace corvala
