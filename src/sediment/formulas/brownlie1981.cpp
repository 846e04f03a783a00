#include "sediment/formulas/brownlie1981.h"

#include <cmath>

#include "hydraulics/section/dist.h"
#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

void BROWNLIE1981(Model& m, int32_t I) {
  float d90 = 0.0f;
  DIST(m, d90, I);
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  // A dry or level tube, or a bed without a d16, has no critical grain Froude number (zero
  // slope or zero spread makes it infinite or zero): such a tube carries nothing.
  const bool degenerate = !(R > 0.0f && S > 0.0f && m.D16S > 0.0f);
  float E = 0.0f;
  if (!degenerate) {
    const float d = m.D50(I);
    const float Rg = std::sqrt(kGravityTransport * (d * d * d)) / m.VISCW;  // grain Reynolds number
    const float Y = std::pow(1.2845232f * Rg, -0.6f);  // 1.2845232 = sqrt(1.65)
    const float tau_c = 0.22f * Y + 0.06f / std::pow(10.0f, 7.7f * Y);
    const float sg = std::sqrt(m.D84S / m.D16S);
    const float Fo =
        4.596f * std::pow(tau_c, 0.5293f) / std::pow(S, 0.1405f) / std::pow(sg, 0.1606f);
    const float F = std::fabs(m.VTUBE) / std::sqrt(kSubmergedG * d);
    // At or below the critical grain Froude number nothing moves.
    E = F > Fo ? std::pow(F - Fo, 1.978f) : 0.0f;
  }
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    // The depth ratio with the class diameter in ft, like the radius; 9021.82 includes the
    // field coefficient.
    const float C =
        degenerate ? 0.0f : 9021.82f * E * std::pow(S, 0.6601f) * std::pow(R / m.DD(k), -0.3301f);
    m.QTI(k) = concentration_load(m, I, k, C);
    tail(k);
  }
  print_table(m, Heading::B, "Brownlie 1981 TOTAL BED MATERIAL LOAD =    ");
}

}  // namespace corvala
