#include "hydraulics/section/fallvel.h"

#include <algorithm>
#include <cstring>

#include "state/physics.h"

namespace corvala {

namespace {

// Viscosity of the fits at TEMPF, taken once for each temperature: false above 40 C, where
// no fit holds. The fits are evaluated in double precision and stored single.
bool fitted_viscosity(Model& m) {
  if (m.rubey_fit_taken && m.rubey_tempf == m.TEMPF) return m.rubey_fit;
  const double tc = physics::celsius(m.TEMPF);
  m.rubey_fit =
      physics::water_viscosity_fit(tc, physics::TenDegrees::first_fit, m.rubey_fit_viscosity);
  m.rubey_tempf = m.TEMPF;
  m.rubey_fit_taken = true;
  return m.rubey_fit;
}

// Whether the kept velocities were taken for n classes of the present sizes and viscosity. The
// sizes are compared bit for bit (the same bits give the same velocities), in one pass.
bool velocities_kept(const Model& m, int32_t n, float nu) {
  if (m.rubey_classes != n || !(m.rubey_viscosity == nu)) return false;
  return std::memcmp(m.rubey_size, m.DD.data(), sizeof(float) * static_cast<size_t>(n)) == 0;
}

}  // namespace

void rubey_fall_velocities(Model& m, float nu) {
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  if (!velocities_kept(m, n, nu)) {
    for (int32_t k = 1; k <= n; ++k) {
      const float d = m.DD(k);
      m.rubey_fv[k - 1] = d > 0.0f ? physics::rubey_fall_velocity(d, nu) : 0.0f;
      m.rubey_size[k - 1] = d;
    }
    m.rubey_classes = n;
    m.rubey_viscosity = nu;
  }
  std::copy_n(m.rubey_fv, n, m.FV.data());
}

void FALLVEL(Model& m) {
  m.TEMPW = m.TEMPF;
  if (fitted_viscosity(m)) m.VISCW = m.rubey_fit_viscosity;
  rubey_fall_velocities(m, m.VISCW);
}

}  // namespace corvala
