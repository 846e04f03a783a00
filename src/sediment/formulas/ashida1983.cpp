#include "sediment/formulas/ashida1983.h"

#include <cmath>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

float ashida_critical_velocity(float d) {
  // Iwagaki's fits take the diameter in cm and give u*c^2 in cm2/s2; the ranges are in mm.
  const float cm = d * kCmPerFoot;
  const double X = static_cast<double>(d) * kMmPerFoot;
  float uc2;
  if (X >= 3.03) {
    uc2 = 80.9f * cm;
  } else if (X >= 1.18) {
    uc2 = 134.6f * std::pow(cm, 0.96875f);
  } else if (X >= 0.565) {
    uc2 = 55.0f * cm;
  } else if (X >= 0.065) {
    uc2 = 8.4f * std::pow(cm, 0.34375f);
  } else {
    uc2 = 226.0f * cm;
  }
  return std::sqrt(uc2) / kCmPerFoot;
}

void ASHIDA1983(Model& m, int32_t I) {
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  const float u2 = kGravityTransport * R * S;  // shear velocity squared
  const float V = std::fabs(m.VTUBE);
  // A level or dry tube has no shear: its critical ratio has no value and it carries nothing.
  const bool degenerate = !(R > 0.0f && S > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    m.QTI(k) = 0.0f;
    const float d = m.DD(k);
    if (!degenerate) {
      const float tau = u2 / (kSubmergedG * d);  // Shields number
      // The velocity law gives no effective shear velocity where its denominator is not
      // positive (a narrow, deep tube): the class carries nothing there.
      const float law = 6.0f + 5.75f * std::log10((m.ATUBE / R) / d / (1.0f + 2.0f * tau));
      if (law > 0.0f) {
        const float ue = V / law;
        const float uc = ashida_critical_velocity(d);
        const float r = (uc * uc / (kSubmergedG * d)) / tau;
        const float gd3 = kSubmergedG * (d * d * d);
        // The rate as the form is arranged, read in lb/s per ft.
        const float q = 17.0f * std::sqrt(gd3) * (36.0f * m.VISCW / gd3) * std::sqrt(ue) * ue *
                        std::fabs(1.0f - r);
        m.QTI(k) = pounds_load(m, k, q);
      }
    }
    tail(k);
  }
  print_table(m, Heading::B, "Ashida 1983 TOTAL BED MATERIAL LOAD =    ");
}

}  // namespace corvala
