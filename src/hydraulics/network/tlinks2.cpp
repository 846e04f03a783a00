/*
 * Applies the node stage corrections to the links. For each link, the relation of its last reach
 * gives a single discharge correction dQ, which is added at every section. Each reach relation,
 * solved backwards, then gives the stage correction of its upstream section.
 */
#include "hydraulics/network/tlinks2.h"

#include <cmath>

#include "hydraulics/network/keep_depth.h"
#include "hydraulics/section/geobra.h"

namespace corvala {

void TLINKS2(Model& m) {
  m.DQMAX = 0.0f;
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    const int32_t n = m.II(L);
    if (n < 2) continue;  // a link without a reach has no relation
    const float dD = m.DYN(m.MD(L)), dU = m.DYN(m.MU(L));
    const float dQ = m.E(n - 1, L) * dD + m.F(n - 1, L) + m.H(n - 1, L) * dU;
    m.DQMAX = std::fmax(m.DQMAX, std::fabs(dQ));
    m.Y(1, L) = m.Y(1, L) + dD;
    m.Q(1, L) = m.Q(1, L) + dQ;
    for (int32_t I = 1; I <= n; ++I) {
      m.CURLINK = L;
      GEOBRA(m, I);
      if (m.Q(I, L) == 0.0f) m.Q(I, L) = 0.01f;
      m.VEL(I, L) = m.Q(I, L) / m.AREA(I, L);
      if (I < n) {
        const int32_t k = I;
        // This inverts dQ = E dY(1) + F + H dY(k+1). Section k+1 is evaluated by GEOBRA on the
        // next pass, after it has received this correction.
        const float dY = m.H(k, L) == 0.0f ? 0.0f : (dQ - m.E(k, L) * dD - m.F(k, L)) / m.H(k, L);
        m.Y(k + 1, L) = m.Y(k + 1, L) + keep_depth(dY, m.Y(k + 1, L), m.TALWEG(k + 1, L));
        m.Q(k + 1, L) = m.Q(k + 1, L) + dQ;
      }
    }
  }
}

}  // namespace corvala
