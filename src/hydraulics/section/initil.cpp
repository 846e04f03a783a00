#include "hydraulics/section/initil.h"

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geobra.h"
#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/reach_spacing.h"
#include "state/file_units.h"
#include "state/physics.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

namespace {

constexpr int32_t kMaxNewton = 2000;  // Newton steps per section
constexpr int32_t kMaxHalvings = 200;

// Friction slope at velocity V and hydraulic radius R for roughness f under the friction law
// in force: Manning's n, Chezy's C or the Darcy-Weisbach factor.
float friction_slope(int32_t law, float f, float V, float R) {
  if (law == 2) return V * V / (f * f * R);
  if (law == 3) return f * V * V / (257.6f * R);
  return f * f * V * V / 2.22f / std::pow(R, 1.3333334f);
}

// Critical depth of network section k of link CURLINK for its discharge, found on the
// section's working slot (which GEOBRA has just filled). 0.1 ft without discharge.
float critical_depth(Model& m, int32_t k) {
  const int32_t L = m.CURLINK;
  const float Q = m.Q(k, L);
  const float bed = m.TALWEG(k, L);
  constexpr float kNoFlowDepth = 0.1f;
  if (Q == 0.0f) return kNoFlowDepth;
  const int32_t J = work_section(m, k);
  // Positive where the flow at depth y is subcritical.
  auto subcritical = [&](float y) {
    float A, R, D, W, K;
    GEOMTRY(m, J, A, R, D, W, K, bed + y);
    return D > 0.0f && Q * Q / (physics::kGravityHydraulics * A * A * D) < 1.0f;
  };
  float lo = 0.0f;
  float hi = 1.0f;
  for (int32_t t = 0; t < 30 && !subcritical(hi); ++t) {
    lo = hi;
    hi = hi * 2.0f;
  }
  for (int32_t t = 0; t < 40; ++t) {
    const float mid = 0.5f * (lo + hi);
    if (subcritical(mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

void write_console(Model& m, const std::vector<std::string>& lines) {
  for (const std::string& s : lines) m.io->console() << s << '\n';
}

}  // namespace

void INITIL(Model& m, int32_t DIR, int32_t ITER) {
  (void)DIR;  // the march always starts from the downstream end
  const int32_t L = m.CURLINK;
  const int32_t n = m.II(L);
  if (n < 1) return;

  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = n - i + 1;
    m.Y0(i) = m.Y(k, L) - m.TALWEG(k, L);
    m.Z0(i) = m.TALWEG(k, L);
    if (i < n) m.DX0(i) = m.REACH(k - 1, L);
  }
  m.ISEC(1) = 1;
  m.ISEC(2) = n;

  // A downstream stage at or below the bed leaves no depth to start from: the water leaves
  // the link at its critical depth (an outlet stage there is noted by the driver).
  if (!(m.Y0(n) > 0.0f)) {
    GEOBRA(m, 1);  // fills the section's working slot
    m.Y0(n) = critical_depth(m, 1);
    m.Y(1, L) = m.Y0(n) + m.TALWEG(1, L);
  }

  const int32_t law = m.IFRLAW;
  float Eprev = 0.0f;
  for (int32_t i = n; i >= 1; --i) {
    const int32_t k = n - i + 1;
    float E = 0.0f;
    for (int32_t count = 1;; ++count) {
      GEOBRA(m, k);
      m.A0(i) = m.AREA(k, L);
      m.B0(i) = m.WIDTH(k, L);
      m.R0(i) = m.RH(k, L);
      m.V0(i) = m.VEL(k, L);
      m.FR0(i) = m.V0(i) / std::sqrt(physics::kGravityHydraulics * m.A0(i) / m.B0(i));
      m.SF0(i) = friction_slope(law, m.FFACT(k, L), m.V0(i), m.R0(i));
      E = m.Z0(i) + m.Y0(i) + m.V0(i) * m.V0(i) / (2.0f * physics::kGravityHydraulics);
      if (i == n) break;  // the downstream stage is a boundary value
      const float F = (E - Eprev) - 0.5f * (m.SF0(i) + m.SF0(i + 1)) * m.DX0(i);
      if (std::fabs(F) <= 0.001f) break;
      if (count > kMaxNewton) {
        textio::write(*m.io, kMainListing,
                      "(' Iteration >',I5,', backwater computation may be error',' at section ',"
                      "I3,/,' Y(I1) =',F10.4,' Y(I2) =',F10.4)",
                      kMaxNewton, i, m.Y(k, L) * m.UFAC, m.Y(k - 1, L) * m.UFAC);
        break;
      }
      float dY = F / ((1.0f - m.FR0(i) * m.FR0(i)) + 1.5f * m.SF0(i) * m.DX0(i) / m.R0(i));
      if (!std::isfinite(dY)) break;  // no slope to follow: keep the depth
      // Halving keeps the depth positive.
      for (int32_t h = 0; dY >= m.Y0(i) && h < kMaxHalvings; ++h) dY = dY * 0.5f;
      if (dY >= m.Y0(i)) break;
      m.Y0(i) = m.Y0(i) - dY;
      m.Y(k, L) = m.Y0(i) + m.TALWEG(k, L);
    }
    Eprev = E;
    m.Y(k, L) = m.Y0(i) + m.TALWEG(k, L);
    if (i == m.ISEC(1)) break;
    m.Y0(i - 1) = m.Y0(i);
  }

  // The march averages the friction slopes of a reach's ends, as the standard step does.
  check_reach_spacing(m, L, [&m, n](int32_t k) { return m.FR0(n - k + 1); });

  write_console(
      m, textio::format_record("(' Backwater computation at section ',I3,'sec.=',I4,'iter=',I4)",
                               m.ISEC(1), n, ITER));

  if (m.IBEDLV == 3) {
    for (int32_t k = n; k >= 1; --k) m.AVTALW(k, L) = network_mean_bed(m, k, L);
  }
}

}  // namespace corvala
