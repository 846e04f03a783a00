#include "sediment/formulas/ackers1973.h"

#include <cmath>
#include <string_view>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

constexpr std::string_view kLabel = "ACKERS AND WHITE SEDIMENT LOAD =   ";
// Weight of water carried per day per cfs, in tons: 62.4 x 86400 / 2000.
constexpr float kWeightToTons = 2695.6802f;

void ackers_white(Model& m, int32_t I, bool revised1990) {
  const float R = m.RTUBE;
  const float V = std::fabs(m.VTUBE);
  const float ustar = std::sqrt(kGravityTransport * R * m.SFTUBE);
  const float grain_scale = std::cbrt(kSubmergedG / (m.VISCW * m.VISCW));
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    m.QTI(k) = 0.0f;
    const float d = m.DD(k);
    const AckersCoefficients c = ackers_coefficients(d * grain_scale, revised1990);
    // The rough-bed velocity law with the tube radius for the depth. A tube no deeper than a
    // tenth of the grain has none (its negative base would go under a fractional power): the
    // class carries nothing there.
    const float log_law = std::log10(10.0f * R / d);
    if (!(log_law > 0.0f)) {
      tail(k);
      continue;
    }
    const float Fgr = std::pow(ustar, c.n) / std::sqrt(kSubmergedG * d) *
                      std::pow(V / (physics::kSqrtGravityTransport * log_law), 1.0f - c.n);
    const float excess = Fgr / c.A - 1.0f;
    if (excess > 0.0f) {
      const float Ggr = c.C * std::pow(excess, c.m);
      const float X = 2.65f * d * Ggr / R * std::pow(V / ustar, c.n);
      m.QTI(k) = kWeightToTons * std::fabs(m.Q1(I)) * m.FB(k) * X;
    }
    tail(k);
  }
  print_table(m, Heading::C, kLabel);
}

}  // namespace

AckersCoefficients ackers_coefficients(float Dgr, bool revised1990) {
  if (Dgr > 60.0f) return {0.0f, 0.17f, revised1990 ? 1.78f : 1.5f, 0.025f};
  if (!(Dgr >= 1.0f)) Dgr = 1.0f;
  const float lg = std::log10(Dgr);
  AckersCoefficients c;
  c.n = 1.0f - 0.56f * lg;
  c.A = 0.23f / std::sqrt(Dgr) + 0.14f;
  if (revised1990) {
    c.m = 6.83f / Dgr + 1.67f;
    c.C = std::pow(10.0f, (2.79f - 0.98f * lg) * lg - 3.46f);
  } else {
    c.m = 9.66f / Dgr + 1.34f;
    c.C = std::pow(10.0f, (2.86f - lg) * lg - 3.53f);
  }
  return c;
}

void ACKERS1973(Model& m, int32_t I) { ackers_white(m, I, false); }
void ACKERS_HR1990(Model& m, int32_t I) { ackers_white(m, I, true); }

}  // namespace corvala
