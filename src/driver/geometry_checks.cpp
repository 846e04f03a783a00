#include "driver/geometry_checks.h"

#include <algorithm>
#include <cmath>

#include "driver/previous_step.h"
#include "hydraulics/section/geobra.h"
#include "input/errwar.h"
#include "state/limits.h"

namespace corvala {

namespace {

void widen(float v, float& lo, float& hi) {
  lo = std::min(lo, v);
  hi = std::max(hi, v);
}

// A value that came out of a division by a zero area or roughness is no value.
void keep_finite(float& v) {
  if (!std::isfinite(v)) v = 0.0f;
}

// Section properties at the initial stage; the previous step starts equal to them. A
// section without points has no area, width or conveyance at any stage; one without
// roughness has no finite conveyance (both are reported by the caller).
void initial_properties(Model& m, int32_t I, int32_t L) {
  m.CURLINK = L;
  const bool points = m.NPOS(I, L) > 0;
  if (points) GEOBRA(m, I);
  for (auto* a : {&m.AREA, &m.WIDTH, &m.D, &m.RH, &m.RK, &m.RPK, &m.DADY, &m.DRDY, &m.DPDY, &m.VEL,
                  &m.WIDTHP, &m.RHP}) {
    if (!points) (*a)(I, L) = 0.0f;
    keep_finite((*a)(I, L));
  }
  if (I > 1) keep_finite(m.VELP(I - 1, L));
  const float rk = m.RK(I, L);
  if (rk > 0.0f && std::isfinite(rk)) {
    const float q = m.Q(I, L);
    m.SF(I, L) = q * q / (rk * rk);
    keep_finite(m.SF(I, L));
  } else {
    m.SF(I, L) = 0.0f;
  }
  m.AREAP(I, L) = m.AREA(I, L);
  keep_section_flow(m, I, L);
}

}  // namespace

PhysicalRanges check_section_geometry(Model& m) {
  PhysicalRanges r;
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t L = 1; L <= links; ++L) {
    m.DRYBED(L) = 0;
    const int32_t N = std::clamp(m.II(L), 0, JIMAX);
    const int32_t name = m.LNKNAM(L);
    for (int32_t I = 1; I <= N; ++I) {
      initial_properties(m, I, L);

      const bool no_geometry = m.NSEC(I, L) <= 0;
      const bool no_roughness = m.FFACT(I, L) == 0.0f;
      if (no_geometry) ERRWAR(m, err::SectionWithoutRecord, 0, name, I, 0.0f);
      if (no_roughness) ERRWAR(m, err::ZeroRoughness, 0, name, I, 0.0f);
      if (I < N && m.D50R(I, L) == 0.0f && m.ISEDI >= 1)
        ERRWAR(m, err::NoMedianBedSize, 0, name, I, 0.0f);
      if (I < N && m.REACH(I, L) <= 0.0f)
        ERRWAR(m, err::ReachNotPositive, 0, name, I, m.REACH(I, L));
      // A record without points leaves the section without conveyance: no friction slope
      // to start from, which 17 and 4 do not explain.
      const float rk = m.RK(I, L);
      if (!(rk > 0.0f && std::isfinite(rk)) && !no_geometry && !no_roughness)
        ERRWAR(m, err::NoConveyance, 0, name, I, rk);

      widen(m.TALWEG(I, L), r.talweg_min, r.talweg_max);
      widen(m.FFACT(I, L), r.friction_min, r.friction_max);
      widen(m.D50P(I, L), r.d50_min, r.d50_max);
      widen(m.ACF(I, L), r.acf_min, r.acf_max);
      if (I < N) widen(m.REACH(I, L), r.reach_min, r.reach_max);
    }
  }
  return r;
}

}  // namespace corvala
