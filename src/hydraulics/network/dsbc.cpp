#include "hydraulics/network/dsbc.h"

#include <cmath>
#include <cstdlib>

#include "hydraulics/network/network_report.h"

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
    network_warn_once(m, err::OutletRelationUndefined, m.NODNAM(N), m.LNKNAM(L), m.YN(N));
    dy = 0.0f;
  }
  m.DYN(N) = dy;
  m.QTR(k) = m.YN(N) + m.DYN(N);
}

}  // namespace

void DSBC(Model& m, int32_t N) {
  const int32_t L = outlet_link(m, N);
  if (L == 0) return;
  m.SF(1, L) = m.SLOPEDS;
  const float root = std::sqrt(m.SF(1, L));
  impose(m, N, L, m.RK(1, L) * root, m.RPK(1, L) * root);
}

void DSBC2(Model& m, int32_t N) {
  const int32_t L = outlet_link(m, N);
  if (L == 0) return;
  const float Y = m.Y(1, L);
  const float Qr = m.DSA * powf(m.UFAC * Y, m.DSB) / m.QFAC;
  const float Qrp = m.DSA * m.DSB * powf(m.UFAC, m.DSB) * powf(Y, m.DSB - 1.0f) / m.QFAC;
  impose(m, N, L, Qr, Qrp);
}

void DSBC4(Model& m, int32_t N) {
  const int32_t L = outlet_link(m, N);
  if (L == 0) return;
  const float e = std::exp(m.DSB * m.UFAC * m.Y(1, L));
  impose(m, N, L, m.DSA * e / m.QFAC, m.DSB * m.DSA * e * m.UFAC / m.QFAC);
}

}  // namespace corvala
