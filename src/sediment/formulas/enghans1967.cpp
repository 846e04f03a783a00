#include "sediment/formulas/enghans1967.h"

#include <cmath>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

void ENGHANS1967(Model& m, int32_t I) {
  const float V = std::fabs(m.VTUBE);
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  const float P = 22.93f * R * S * (V * V);
  const float Q2 = (R * S) * (R * S);
  // Still water or a dry tube carries nothing (the concentration would be 0/0 there).
  const bool stagnant = !(V > 0.0f && R > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);
    // 2.72 stands for 1.65 squared: Q2 / (2.72 d^2) is the square of the Shields parameter.
    const float C =
        stagnant ? 0.0f
                 : P * std::sqrt(Q2 / (2.72f * (d * d)) + 0.15f) / std::sqrt(d) / (0.0027f * V * R);
    m.QTI(k) = 0.0026956801f * std::fabs(m.Q1(I)) * m.FB(k) * C;
    tail(k);
  }
  print_table(m, Heading::C, "ENGELUND AND HANSENS TOTAL BED MAT LOAD =    ", true);
}

void ENGHANS1972(Model& m, int32_t I) {
  const float V = m.VTUBE;
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  constexpr float g = physics::kGravityHydraulics;
  const float tau0 = (kDensity * g) * R * S;          // lb/ft2: rho g R S
  const float friction = S * (2.0f * g) * R / V / V;  // f' = 2 g R S / V^2
  // Without bed shear nothing moves (a dry tube would give 0/0 below).
  const bool no_shear = !(R > 0.0f && S > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);  // ft, like the radius in the Shields number
    float phi = 0.0f;
    if (!no_shear) {
      const float theta = tau0 / (103.07221f * d);
      phi = std::sqrt(theta) * 0.1f * theta * theta / friction;
    }
    // Einstein's scale turns phi into a volume of grains per unit width, weighed in tons.
    const float qs = phi * std::sqrt(53.130005f * (d * d * d));
    m.QTI(k) = m.FB(k) * kTonsPerDayOfGrains * m.WTUBE * qs;
    tail(k);
  }
  print_table(m, Heading::C, "ENGELUND 1972 TOTAL BED MATERIAL LOAD =    ", true);
}

}  // namespace corvala
