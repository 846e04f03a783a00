#include "sediment/formulas/myptmu1948.h"

#include <cmath>

#include "hydraulics/section/dist.h"
#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

float myptmu_log_constant(float Re) {
  if (Re <= 5.0f) return 5.5f + 2.5f * std::log(Re);
  if (Re <= 15.0f) return 9.5236f;
  if (Re <= 70.0f) return 9.5236f - 0.6645f * std::log(Re / 15.0f);
  return 8.5f;
}

void MYPTMU1948(Model& m, int32_t I) {
  if (m.RTUBE <= 0.0f) m.RTUBE = 0.001f;
  if (m.SFTUBE <= 0.0f) m.SFTUBE = 0.001f;
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  const float ustar = std::sqrt(kGravityTransport * R * S);
  float D90 = 0.0f;
  DIST(m, D90, I);
  if (D90 <= 0.0f) D90 = 0.001f;
  const float Re = ustar * D90 / m.VISCW;
  const float Cg = 2.5f * std::log(R / D90) + myptmu_log_constant(Re);
  // Without a positive grain Chezy number the roughness ratio has no value: no load.
  const bool no_log_law = !(Cg > 0.0f);
  const float ratio =
      no_log_law ? 0.0f : std::fabs(m.VTUBE) * std::sqrt(8.0f / (Cg * Cg) * 0.125f) / ustar;
  const float tau = kUnitWeight * S * std::pow(ratio, 1.5f) * R;
  const float K = std::pow(1.939394f, 0.3333f) * 0.25f * std::pow(0.6226415f, 0.6667f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float X = tau - 4.8391204f * m.DD(k);
    if (!(X > 0.0f)) {
      m.QTI(k) = 0.0f;  // below the critical stress: nothing to clip, cap or add
      continue;
    }
    const float y = std::pow(X / K, 1.5f);
    m.QTI(k) = m.WTUBE * 43.2f * m.FB(k) * y;
    tail(k);
  }
  print_table(m, Heading::A, "MEYER-PETER MULLER BED LOAD = ");
}

void WANGPARKER_MYPTMU2006(Model& m, int32_t I) {
  // The Shields number R S / ((s - 1) d) with the tube's radius standing for the depth.
  const float RS = m.RTUBE > 0.0f ? m.RTUBE * m.SFTUBE : 0.0f;
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);  // ft, like the radius, in the Shields number and Einstein's scale
    const float x = RS / (kSubmerged * d) - 0.0495f;
    if (x > 0.0f) {
      // Einstein's scale turns q* into a volume of grains per unit width, weighed in tons.
      const float qstar = 3.97f * std::sqrt(x) * x;
      const float qb = m.WTUBE * qstar * std::sqrt(kSubmergedG * (d * d * d));
      m.QTI(k) = m.FB(k) * kTonsPerDayOfGrains * qb;
    } else {
      m.QTI(k) = 0.0f;
    }
    tail(k);
  }
  print_table(m, Heading::A, "WangParker_MYPTMU 2006 BED LOAD = ");
}

}  // namespace corvala
