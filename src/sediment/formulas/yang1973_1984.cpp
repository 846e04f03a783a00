#include "sediment/formulas/yang1973_1984.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

// log10 C = a1 - a2 L1 - a3 L2 + (b1 - b2 L1 - b3 L2) log10 X.
struct Coefficients {
  float a1, a2, a3, b1, b2, b3;
};

constexpr Coefficients kSand1973 = {5.435f, 0.286f, 0.457f, 1.799f, 0.409f, 0.314f};
constexpr Coefficients kSand1979 = {5.165f, 0.153f, 0.297f, 1.78f, 0.36f, 0.48f};
constexpr Coefficients kGravel1984 = {6.681f, 0.633f, 4.816f, 2.784f, 0.305f, 0.282f};
constexpr Coefficients kGravelYellow = {4.988f, 0.114f, 3.608f, 1.374f, 0.019f, 0.605f};

struct Member {
  Coefficients sand;
  Coefficients gravel;
  bool critical;  // with the critical unit stream power
  std::string_view label;
};

constexpr Member kYang1973 = {kSand1973, kGravel1984, true,
                              "YANGS1973_1984 TOTAL BED MATERIAL LOAD =    "};
constexpr Member kYang1979 = {kSand1979, kGravel1984, false,
                              "YANGS 1979_1984 TOTAL BED MATERIAL LOAD =    "};
constexpr Member kYellow = {kSand1979, kGravelYellow, false,
                            "Yellow River TOTAL BED MATERIAL LOAD =    "};

// log10(w d / nu) of every class: it depends on the class and the viscosity only, so it is
// kept for the table velocities and viscosity it was taken with.
const float* size_logs(Model& m, float nu) {
  if (m.yang_gen != m.table_fv_gen || !(m.yang_nu == nu)) {
    for (int32_t k = 1; k <= m.table_fv_classes; ++k)
      m.yang_l1[k - 1] = std::log10(m.FV(k) * m.DX(k) / nu);
    m.yang_gen = m.table_fv_gen;
    m.yang_nu = nu;
  }
  return m.yang_l1;
}

void yang(Model& m, int32_t I, const Member& member) {
  table_fall_velocities(m);
  const float S = m.SFTUBE;
  const float ustar = std::sqrt(kGravityTransport * m.RTUBE * S);
  const float VS = std::fabs(m.VTUBE) * S;
  // A tube without hydraulic radius carries nothing (u* = 0 would put log10 0 in C).
  const bool dry = !(m.RTUBE > 0.0f);
  const float nu = m.VISCW * kMmPerFoot;  // diameters in mm against ft2/s
  const float* size_log = size_logs(m, nu);
  // log10 C of every class is taken before the loads, so that one class's logarithms need not
  // wait for the class before; a class without stream power to spare carries nothing.
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  float log_c[JNFRAC];
  bool carries[JNFRAC];
  for (int32_t k = 1; k <= n; ++k) {
    const float d = m.DX(k);
    const float w = m.FV(k);
    float X = 0.0f;
    if (!dry) {
      X = VS / w;
      if (member.critical) X = X - yang_critical_ratio(ustar * d / nu) * S;
    }
    carries[k - 1] = X > 0.0f;  // not in a dry tube
    if (!carries[k - 1]) continue;
    const float L1 = size_log[k - 1];
    const float L2 = std::log10(ustar / w);
    const Coefficients& c = d < 2.0f ? member.sand : member.gravel;
    log_c[k - 1] = c.a1 - c.a2 * L1 - c.a3 * L2 + (c.b1 - c.b2 * L1 - c.b3 * L2) * std::log10(X);
  }
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= n; ++k) {
    if (!carries[k - 1]) {
      m.QTI(k) = 0.0f;
      continue;  // no load: nothing to clip, cap or add
    }
    m.QTI(k) = concentration_load(m, I, k, std::pow(10.0f, log_c[k - 1]));
    tail(k);
  }
  print_table(m, Heading::B, member.label);
}

}  // namespace

float yang_critical_ratio(float re_star) {
  if (re_star > 70.0f) return 2.05f;
  const float re = re_star >= 1.2f ? re_star : 1.2f;
  return 2.5f / (std::log10(re) - 0.06f) + 0.66f;
}

void YANG1973_1984(Model& m, int32_t I) { yang(m, I, kYang1973); }
void YANG1979_1984(Model& m, int32_t I) { yang(m, I, kYang1979); }
void YELLOW1996(Model& m, int32_t I) { yang(m, I, kYellow); }

}  // namespace corvala
