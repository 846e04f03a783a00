#include "hydraulics/section/fallvel.h"

#include <algorithm>
#include <cmath>

namespace corvala {

namespace {

// Viscosity of the fits at TEMPF, taken once for each temperature: false above 40 C, where
// no fit holds. The fits are evaluated in double precision and stored single.
bool fitted_viscosity(Model& m) {
  if (m.rubey_fit_taken && m.rubey_tempf == m.TEMPF) return m.rubey_fit;
  const float T = (m.TEMPF - 32.0f) / 1.8f;
  const double t = T;
  m.rubey_fit = true;
  if (T <= 10.0f) {
    m.rubey_fit_viscosity = static_cast<float>(1.93e-5 * std::exp(-0.03 * t));
  } else if (T <= 25.0f) {
    m.rubey_fit_viscosity = static_cast<float>(1.41e-5 * std::exp(0.02666 * (10.0 - t)));
  } else if (T <= 40.0f) {
    m.rubey_fit_viscosity = static_cast<float>(9.6e-6 * std::exp(0.0207 * (25.0 - t)));
  } else {
    m.rubey_fit = false;
  }
  m.rubey_tempf = m.TEMPF;
  m.rubey_fit_taken = true;
  return m.rubey_fit;
}

// Whether the kept velocities were taken for n classes of the present sizes and viscosity.
bool velocities_kept(const Model& m, int32_t n, float nu) {
  if (m.rubey_classes != n || !(m.rubey_viscosity == nu)) return false;
  for (int32_t k = 1; k <= n; ++k)
    if (!(m.rubey_size[k - 1] == m.DD(k))) return false;
  return true;
}

}  // namespace

void FALLVEL(Model& m) {
  m.TEMPW = m.TEMPF;
  if (fitted_viscosity(m)) m.VISCW = m.rubey_fit_viscosity;
  const float nu = m.VISCW;
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  if (!velocities_kept(m, n, nu)) {
    for (int32_t k = 1; k <= n; ++k) {
      const float d = m.DD(k);
      // Rubey's velocity tends to 0 with the diameter.
      m.rubey_fv[k - 1] =
          d > 0.0f ? (std::sqrt(35.387f * (d * d * d) + 36.0f * (nu * nu)) - 6.0f * nu) / d : 0.0f;
      m.rubey_size[k - 1] = d;
    }
    m.rubey_classes = n;
    m.rubey_viscosity = nu;
  }
  for (int32_t k = 1; k <= n; ++k) m.FV(k) = m.rubey_fv[k - 1];
}

}  // namespace corvala
