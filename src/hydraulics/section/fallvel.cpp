#include "hydraulics/section/fallvel.h"

#include <cmath>

namespace corvala {

void FALLVEL(Model& m) {
  const float T = (m.TEMPF - 32.0f) / 1.8f;
  m.TEMPW = m.TEMPF;
  // The fits are evaluated in double precision and stored single.
  const double t = T;
  if (T <= 10.0f) {
    m.VISCW = static_cast<float>(1.93e-5 * std::exp(-0.03 * t));
  } else if (T <= 25.0f) {
    m.VISCW = static_cast<float>(1.41e-5 * std::exp(0.02666 * (10.0 - t)));
  } else if (T <= 40.0f) {
    m.VISCW = static_cast<float>(9.6e-6 * std::exp(0.0207 * (25.0 - t)));
  }
  const float nu = m.VISCW;
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);
    if (d > 0.0f) {
      m.FV(k) = (std::sqrt(35.387f * (d * d * d) + 36.0f * (nu * nu)) - 6.0f * nu) / d;
    } else {
      m.FV(k) = 0.0f;  // Rubey's velocity tends to 0 with the diameter
    }
  }
}

}  // namespace corvala
