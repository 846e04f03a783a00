#include "sediment/formulas/schoklitch1935.h"

#include <cmath>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;
using physics::kMetrePerFoot;

namespace {

constexpr float kMmPerInch = 25.4f;

// The critical discharges are inverse powers of the slope and the loads products with the
// width: a tube without slope or width carries nothing rather than 0 x infinity.
bool moves_nothing(const Model& m) { return !(m.SFTUBE > 0.0f) || !(m.WTUBE > 0.0f); }

// The class loop of both Schoklitch forms: the capacity of class k from `capacity`, none in a
// tube that moves nothing; printed under the label of the 1934/35 form (the 1943 form too).
template <class Capacity>
void schoklitch_classes(Model& m, int32_t I, Capacity capacity) {
  const bool none = moves_nothing(m);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    m.QTI(k) = none ? 0.0f : capacity(k);
    tail(k);
  }
  print_table(m, Heading::A, "Schoklitch1935 BED LOAD = ");
}

}  // namespace

void SCHOKLITCH1935(Model& m, int32_t I) {
  const float S = m.SFTUBE;
  const float Q = std::fabs(m.Q1(I));
  schoklitch_classes(m, I, [&](int32_t k) {
    // The English form takes the diameter in inches: 12 d with d in ft; qc in cfs per ft.
    const float d = m.DD(k);
    const float qc = 0.06384f * d / std::pow(S, 4.0f / 3.0f);
    const float excess = std::fmax(Q - m.WTUBE * qc, 0.0f);  // none at or below the critical
    const float g = 86.7f / std::sqrt(12.0f * d) * std::pow(S, 1.5f) * excess;
    return m.FB(k) * 86400.0f * g / 2000.0f;  // lb/s into short tons per day
  });
}

void SCHOKLITCH1943(Model& m, int32_t I) {
  const float S = m.SFTUBE;
  const float Q = std::fabs(m.Q1(I));
  schoklitch_classes(m, I, [&](int32_t k) {
    // The 1943 form is metric: d in m, q and qc in m2/s, g in kg/s per m of width.
    const float d = m.DD(k) * kMetrePerFoot;
    const float q = Q / m.WTUBE * (kMetrePerFoot * kMetrePerFoot);
    const float qc = 0.6f * std::pow(d, 1.5f) / std::pow(S, 1.1666666f);
    const float g = 2500.0f * std::fmax(q - qc, 0.0f) * std::pow(S, 1.5f);
    const float tonnes = m.WTUBE * kMetrePerFoot * 86400.0f * g / 1000.0f;
    return tonnes * physics::kTonsPerTonne * m.FB(k);
  });
}

void SCHOK(Model& m, int32_t I) {
  const float S = m.SFTUBE;
  const bool none = moves_nothing(m);
  const float W = m.WTUBE;
  float D = m.DRL(1);  // mm
  float G = 0.0f;
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k, D = 2.0f * D) {
    const float p = m.P(I, k);
    if (p == 0.0f) {
      m.QTI(k) = 0.0f;
      continue;
    }
    const float d = std::sqrt(2.0f * D * D);  // mm, between D and 2D
    float g = 0.0f;
    if (!none && d > 0.0f) {
      // Schoklitch in cfs per ft and lb/s per ft: qc = 0.00021 d with d in mm, the scale
      // 86.7 / sqrt(d) with d in inches.
      const float q = std::fabs(m.Q1(I)) / W;
      const float qc = 0.00021f * d / std::pow(S, 4.0f / 3.0f);
      g = std::fmax(0.0f, 86.7f * p / std::sqrt(d / kMmPerInch) * (q - qc) * std::sqrt(S) * S);
    }
    G = G + g;
    m.QTI(k) = 43.2f * W * g;
    tail(k);
  }
  // The total is that of the loads before the rating cap.
  m.QTISUM = 43.2f * W * G;
  print_table(m, Heading::B, "SCHOK BED LOAD =    ");
}

}  // namespace corvala
