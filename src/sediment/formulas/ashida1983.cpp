#include "sediment/formulas/ashida1983.h"

#include <cmath>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

float ashida_critical_velocity(float d) {
  const double X = 302.5 * static_cast<double>(d);
  if (X >= 3.03) return std::sqrt(80.9f * d);
  if (X >= 1.18) return std::sqrt(134.6f * std::pow(d, 0.96875f));
  if (X >= 0.565) return std::sqrt(55.0f * d);
  if (X >= 0.065) return std::sqrt(8.4f * std::pow(d, 0.34375f));
  return std::sqrt(226.0f * d);
}

void ASHIDA1983(Model& m, int32_t I) {
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  const float u2 = kGravityTransport * R * S;  // shear velocity squared
  const float gS = kGravityTransport * S;
  const float V = std::fabs(m.VTUBE);
  // A level or dry tube has no shear number (0/0): it carries nothing.
  const bool degenerate = !(R > 0.0f && S > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    m.QTI(k) = 0.0f;
    const float d = m.DX(k);  // mm, set against lengths in ft as the form was made
    if (!degenerate) {
      const float tau = u2 / (gS * d);
      // The velocity law gives no effective shear velocity where its denominator is not
      // positive (a narrow, deep tube): the class carries nothing there.
      const float law = 6.0f + 5.75f * std::log10((m.ATUBE / R) / d / (1.0f + 2.0f * tau));
      if (law > 0.0f) {
        const float ue = V / law;
        const float uc = ashida_critical_velocity(d);
        const float r = (uc * uc / (gS * d)) / tau;
        const float gd3 = gS * (d * d * d);
        const float q = 17.0f * m.WTUBE * std::sqrt(gd3) * (36.0f * m.VISCW / gd3) * std::sqrt(ue) *
                        ue * std::fabs(1.0f - r);
        m.QTI(k) = m.FB(k) * 86400.0f * (q * 0.454f / 1e6f);
      }
    }
    tail(k);
  }
  print_table(m, Heading::B, "Ashida 1983 TOTAL BED MATERIAL LOAD =    ");
}

}  // namespace corvala
