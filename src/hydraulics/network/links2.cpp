#include "hydraulics/network/links2.h"

#include <algorithm>
#include <cmath>

#include "hydraulics/network/keep_depth.h"
#include "hydraulics/section/geobra.h"
#include "state/limits.h"

namespace corvala {

namespace {

// Section I of link L evaluated at its corrected stage; a discharge of exactly 0 becomes
// 0.01 cfs.
void evaluate(Model& m, int32_t I, int32_t L) {
  m.CURLINK = L;
  GEOBRA(m, I);
  if (m.Q(I, L) == 0.0f) m.Q(I, L) = 0.01f;
  m.VEL(I, L) = m.Q(I, L) / m.AREA(I, L);
}

}  // namespace

// Each section is evaluated as soon as its correction is in, from the downstream end up, as
// after the whole link: an evaluation reads nothing of the sections above it, and the
// corrections nothing an evaluation writes.
void LINKS2(Model& m) {
  m.DQMAX = 0.0f;
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t L = 1; L <= links; ++L) {
    const int32_t n = std::min(m.II(L), JIMAX);
    if (n < 2) continue;
    const bool evaluated = m.IFIRST != 1;
    const float dD = m.DYN(m.MD(L)), dU = m.DYN(m.MU(L));
    float dY = dD;
    float dQ = m.E(1, L) * dD + m.F(1, L) + m.H(1, L) * dU;
    const float dQn = m.EP(1, L) * dD + m.FP(1, L) + m.HP(1, L) * dU;
    m.Q(n, L) = m.Q(n, L) + dQn;
    m.Y(n, L) = m.Y(n, L) + dU;
    m.Q(1, L) = m.Q(1, L) + dQ;
    m.Y(1, L) = m.Y(1, L) + dD;
    m.DQMAX = std::max({m.DQMAX, std::fabs(dQn), std::fabs(dQ)});
    if (evaluated) evaluate(m, 1, L);
    for (int32_t I = 2; I <= n - 1; ++I) {
      dY = m.RL(I - 1, L) * dY + m.RMM(I - 1, L) * dQ + m.RNN(I - 1, L);
      dQ = m.E(I, L) * dY + m.F(I, L) + m.H(I, L) * dU;
      m.DYMAXA = std::max(m.DYMAXA, std::fabs(dY));
      m.DQMAX = std::max(m.DQMAX, std::fabs(dQ));
      m.Y(I, L) = m.Y(I, L) + keep_depth(dY, m.Y(I, L), m.TALWEG(I, L));
      m.Q(I, L) = m.Q(I, L) + dQ;
      if (evaluated) evaluate(m, I, L);
    }
    if (evaluated) evaluate(m, n, L);
  }
}

}  // namespace corvala
