#include "sediment/formulas/kalinske1947.h"

#include <cmath>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

constexpr int32_t kCurvePoints = 14;
constexpr float USTAR_WI[kCurvePoints] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f,
                                          1.4f, 1.6f, 1.8f, 2.0f, 2.2f, 2.4f, 2.5f};
constexpr float FUNC[kCurvePoints] = {2.4f, 1.4f,  0.8f,   0.6f,   0.4f,   0.24f,  0.14f,
                                      0.1f, 0.04f, 0.024f, 0.012f, 0.005f, 0.002f, 0.001f};

}  // namespace

float kalinske_curve(float x) {
  if (x <= 0.0f) return FUNC[0];
  if (!(x <= USTAR_WI[kCurvePoints - 1])) return FUNC[kCurvePoints - 1];  // beyond, or no ratio
  int32_t j = 1;
  while (USTAR_WI[j] < x) ++j;
  const float x0 = USTAR_WI[j - 1];
  const float y0 = FUNC[j - 1];
  return y0 + (FUNC[j] - y0) * (x - x0) / (USTAR_WI[j] - x0);
}

void KALINSKE1947(Model& m, int32_t I) {
  const float tau0 = kUnitWeight * m.RTUBE * m.SFTUBE;
  const float st = tau0 > 0.0f ? std::sqrt(tau0) : 0.0f;
  // Every length in feet: the critical stress 12 d is in lb/ft2 with d in ft.
  float S = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) S = S + m.FB(k) / m.DD(k);
  // Every rate carries its class's fraction: a bed without any carries nothing.
  const bool empty = !(S > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = m.DD(k);
    const float critical = 12.0f * d;
    const float y = kalinske_curve(critical / tau0);
    const float qb = empty ? 0.0f : 25.8f * m.FB(k) * critical * st / d / S * y;
    // The fraction enters the rate and the conversion both.
    m.QTI(k) = pounds_load(m, k, qb);
    tail(k);
  }
  print_table(m, Heading::B, "Kalinske 1947 BED LOAD =    ");
}

void ROTTNER1959(Model& m, int32_t I) {
  const float R = m.RTUBE;
  const bool dry = !(R > 0.0f);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    float qb = 0.0f;
    if (!dry) {
      const float r = m.DD(k) / R;  // relative roughness, both in ft
      const float a = 0.667f * std::pow(r, 0.6666667f) - 0.14f;
      const float B = std::fabs(m.VTUBE) / std::sqrt(kSubmergedG * R) * a - 0.778f * r;
      // lb/s per ft: the unit weight of the grains times the bracket cubed, in magnitude.
      const float b = std::fabs(B);
      qb = 165.41168f * std::sqrt(kSubmergedG * (R * R * R)) * (b * b * b);
    }
    m.QTI(k) = pounds_load(m, k, qb);
    tail(k);
  }
  print_table(m, Heading::B, "Rottner 1959 BED LOAD =    ");
}

}  // namespace corvala
