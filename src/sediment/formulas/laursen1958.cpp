#include "sediment/formulas/laursen1958.h"

#include <algorithm>
#include <cmath>

#include "sediment/formulas/errorf.h"
#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

float laursen1958_f(float G) {
  if (G <= 0.3f) return 10.781f * std::pow(G, 0.243f);
  if (G <= 3.0f) {
    const float L = std::log10(G);
    return std::pow(10.0f, (0.62f * L + 0.855f) * L + 1.2f);
  }
  if (G <= 20.0f) return 4.773f * std::pow(G, 2.304f);
  if (G <= 200.0f) {
    const float L = std::log10(G);
    return std::pow(10.0f, (3.764f - 0.803f * L) * L + 0.147f);
  }
  return 9680.5f * std::pow(G, 0.2531f);
}

float laursen_madden_f(float G) {
  if (G > 2.0f) return std::exp(9.64f * ERRORF(0.307f * std::log(G)) + 2.12f);
  return std::exp((0.094f * G + 1.17f) * G + 1.69f);
}

namespace {

// Shields' critical number of the fits, 0.039.
constexpr float kCriticalShields = 0.039f;
// Laursen's concentration is in per cent by weight; the concentration form takes parts per
// million: 0.01 of the fit's value by weight, in millionths.
constexpr float kPercentToPpm = 0.01f * 1e6f;

// Critical stress (lb/ft2) of a class diameter d (ft): theta_c (s - 1) gamma d.
float critical_stress(float d) { return kCriticalShields * kSubmerged * kUnitWeight * d; }

}  // namespace

void LAURSEN1958(Model& m, int32_t I) {
  table_fall_velocities(m);
  const float R = m.RTUBE;
  const float ustar = std::sqrt(kGravityTransport * R * m.SFTUBE);
  CapacityTail tail(m, I);
  // A tube without hydraulic radius carries nothing (the fit would give 0/0 there).
  const bool dry = !(R > 0.0f);
  // Grain shear stress (lb/ft2), not limited by the total bed shear.
  const float V = m.VTUBE;
  const float tau_grain =
      dry ? 0.0f : kDensity * (V * V) / 58.0f * std::pow(m.D50(I) / R, 0.3333333f);
  // The fit and the size ratio of every class are taken before the loads, so that one class's
  // powers need not wait for the class before.
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  float fit[JNFRAC];
  float ratio[JNFRAC];
  for (int32_t k = 1; !dry && k <= n; ++k) {
    fit[k - 1] = laursen1958_f(ustar / m.FV(k));
    ratio[k - 1] = std::pow(m.DD(k) / R, 1.166667f);
  }
  for (int32_t k = 1; k <= n; ++k) {
    if (dry) {
      m.QTI(k) = 0.0f;
    } else {
      const float tau_c = critical_stress(m.DD(k));
      const float C =
          ratio[k - 1] * kPercentToPpm * fit[k - 1] * std::fmax(tau_grain / tau_c - 1.0f, 0.0f);
      m.QTI(k) = concentration_load(m, I, k, C);
    }
    tail(k);
  }
  print_table(m, Heading::B, "Laursen 1958 TOTAL BED MATERIAL LOAD =    ");
}

void LAURSEN_MADDEN1993(Model& m, int32_t I) {
  if (m.WTUBE <= 0.0f || m.RTUBE <= 0.0f) {
    // A tube without width or depth carries nothing: clear the capacities rather than leave
    // the previous tube's in QTI for the caller.
    for (int32_t k = 1; k <= m.NFRAC; ++k) m.QTI(k) = 0.0f;
    m.QTISUM = 0.0f;
    return;
  }
  const float R = m.RTUBE;
  const float S = m.SFTUBE;
  const float V = m.VTUBE;
  const float ustar = std::sqrt(kGravityTransport * R * S);
  const float froude = std::fabs(V) / std::sqrt(kGravityTransport * m.ATUBE / m.WTUBE);
  const float tau0 = kUnitWeight * R * S;
  const float p = std::fmin(0.1616f / std::pow(froude, 0.904f), 2.0f);
  table_fall_velocities(m);
  const float D50 = m.D50(I);
  const float x = R * S / (kSubmerged * D50) / 0.04f;
  const float x2 = x * x;
  const float e = 0.9f / (1.0f + x2 * x2 * x);
  const float tau_grain = std::fmin(kDensity * (V * V) / 58.0f * std::pow(D50 / R, 0.33333f), tau0);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);  // ft, as RTUBE and D50
    const float f = laursen_madden_f(ustar / m.FV(k));
    const float tau_c = critical_stress(d);
    const float excess = std::fmax(tau_grain / tau_c - 1.0f, 0.0f);
    // Without excess shear the class carries nothing: the hiding factor has no value on a bed
    // without a median size in a tube without slope (0/0), and 0 x NaN would pass it on.
    const float C = excess > 0.0f ? f * (kPercentToPpm * p) * excess * std::pow(d / R, 1.16667f) *
                                        std::pow(d / D50, e)
                                  : 0.0f;
    m.QTI(k) = concentration_load(m, I, k, C);
    tail(k);
  }
  print_table(m, Heading::A, "laursen_madden 1993 Total LOAD = ");
}

}  // namespace corvala
