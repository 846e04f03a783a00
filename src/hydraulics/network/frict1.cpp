#include "hydraulics/network/frict1.h"

#include <cmath>

#include "hydraulics/network/roughness.h"
#include "state/fmath.h"

namespace corvala {

void FRICT1(Model& m) {
  // The velocity relation |V| = 10^0.4506 ((s-1) g)^0.31195 q^0.3761 S^(1/3.219575)
  // / d50^0.064149976 solved for the slope S; it is dimensionally homogeneous, so feet and
  // seconds stay as they are.
  const float F = powf(10.0f, -0.4506f) * powf((m.SGRAV - 1.0f) * m.GACC, -0.31195f);
  roughness::over_sections(m, [&](int32_t I, int32_t L) -> std::optional<float> {
    const float V = std::fabs(m.VEL(I, L));
    const float q = std::fabs(m.Q(I, L) / m.WIDTH(I, L));
    const float S = powf(V * F * powf(m.D50PP(I, L), 0.064149976f) * powf(q, -0.3761f), 3.219575f);
    if (S == 0.0f || m.VEL(I, L) == 0.0f) return std::nullopt;
    const float R = m.RH(I, L);
    switch (m.IFRLAW) {
      case 1:
        return roughness::scaled(m, 1.486f * powf(R, roughness::kTwoThirds) * sqrtf(S) / V);
      case 2:
        return roughness::scaled(m, V / sqrtf(S * R));
      case 3:
        return roughness::scaled(m, 8.0f * m.GACC * S * R / sq(m.VEL(I, L)));
      default:
        return std::nullopt;
    }
  });
}

}  // namespace corvala
