#include "sediment/formulas/wu2000_bed.h"

#include <cmath>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

void wu(Model& m, int32_t I, bool total, const char* label) {
  table_fall_velocities(m);
  const float tau0 = kUnitWeight * m.RTUBE * m.SFTUBE;
  // Grain over total roughness, the grain's Manning n from d50 in metres: a section roughness
  // not above the grain's leaves all of the stress to the grains.
  const float n_grain = 0.05f * std::pow(m.D50(I) * physics::kMetrePerFoot, 0.16666667f);
  const float rn = m.RN(I, 1);
  const float form = rn > n_grain ? std::pow(n_grain / rn, 1.5f) : 1.0f;
  // Hiding-exposure factor of each class against the whole mixture.
  float ecx[JNFRAC + 1];
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    float ph = 0.0f;
    float pe = 0.0f;
    for (int32_t j = 1; j <= m.NFRAC; ++j) {
      ph = ph + m.FB(j) * m.DX(j) / (m.DX(k) + m.DX(j));
      pe = pe + m.FB(j) * m.DX(k) / (m.DX(k) + m.DX(j));
    }
    ecx[k] = std::pow(pe / ph, -0.6f);
  }
  // A tube without discharge carries nothing.
  const bool still = !(std::fabs(m.Q1(I)) > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);  // ft, like the radius
    // The critical stress 0.03 (gamma_s - gamma) d of the class, hidden or exposed.
    const float critical = 0.03f * kSubmerged * kUnitWeight * d * ecx[k];
    const float xb = form * tau0 / critical;
    float p = xb > 1.0f ? 0.0053f * std::pow(xb - 1.0f, 2.2f) : 0.0f;
    if (total) {
      const float xs = tau0 / critical;
      if (xs > 1.0f)
        p = p + 0.0000262f * std::pow(std::fabs(m.VTUBE) * (xs - 1.0f) / m.FV(k), 1.74f);
    }
    if (still) {
      m.QTI(k) = 0.0f;
    } else {
      // Einstein's scale turns p into a volume of grains per unit width, weighed in tons.
      const float q = p * std::sqrt(kSubmergedG * (d * d * d));
      m.QTI(k) = m.FB(k) * kTonsPerDayOfGrains * m.WTUBE * q;
    }
    tail(k);
  }
  print_table(m, Heading::B, label);
}

}  // namespace

void WU2000_BED(Model& m, int32_t I) { wu(m, I, false, "Wu2000 BED LOAD =    "); }
void WU2000_TOTAL(Model& m, int32_t I) { wu(m, I, true, "Wu 2000 TOTAL BED MATERIAL LOAD =    "); }

}  // namespace corvala
