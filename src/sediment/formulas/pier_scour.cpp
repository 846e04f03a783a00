/*
 * Maps the method codes of a bridge record to the pier-scour routines and gives them the shared
 * steps in namespace pier. pier_formula() looks a code up in kPierFormulas and gives null for code
 * 0 or any code outside 1..kPierCodes. A routine reads the tube and the current bridge record
 * IBCUR through tube() and checks its inputs with usable(). It ends in store_and_report() or
 * no_scour(), which set YSE(I) and echo it. Laursen's (1962) method, solved by Newton's rule, is
 * defined here.
 */
#include "sediment/formulas/pier_scour.h"

#include <cmath>

#include "hydraulics/section/dist.h"
#include "input/errwar.h"
#include "sediment/formulas/bridge.h"
#include "sediment/formulas/pier_critical.h"
#include "sediment/formulas/pier_direct.h"
#include "sediment/formulas/pier_froude.h"
#include "state/file_units.h"
#include "state/fmath.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Routine of each method code of a bridge record.
constexpr PierFormula kPierFormulas[kPierCodes + 1] = {
    nullptr,         // 0: no method
    LAURSEN1962,     // 1
    LARRAS1963,      // 2
    NEIL1964,        // 3
    ARONCHELAM1965,  // 4
    SHEN1969,        // 5
    COLEMAN1971,     // 6
    HANCU1971,       // 7
    BREUSERS1977,    // 8
    JAIN1980,        // 9
    JAIN1981,        // 10
    FROEHLICH1988,   // 11
    MELVILLE1988,    // 12
    CHITALE1988,     // 13
    BREUSERS1991,    // 14
    LIN1993,         // 15
    ANSAR1994,       // 16
    MODCSU1995,      // 17
    CHIEW1995,       // 18
    BRIDGE,          // 19
};

constexpr int32_t kNewtonSteps = 20;
constexpr float kNewtonTolerance = 0.001f;

}  // namespace

PierFormula pier_formula(int32_t code) {
  if (code < 1 || code > kPierCodes) return nullptr;
  return kPierFormulas[code];
}

namespace pier {

Tube tube(const Model& m, int32_t I, int32_t J) {
  const int32_t k = m.IBCUR;
  Tube t;
  // Depth and velocity go from the model's feet into the deck's unit by UFAC; the angle goes from
  // degrees to radians.
  t.y = m.UFAC * m.HYDRAST(I, J);
  t.V = m.UFAC * m.VELST(I, J);
  t.S = m.SFAVEST(I, J);
  t.b = m.WIDTH_BRIDGE(k);
  t.L = m.WBRI(k);
  t.K1 = m.FKS11(k);
  t.a = static_cast<float>(m.ANG11(k) / 180.0 * static_cast<double>(kPi));
  return t;
}

float metres_per_unit(const Model& m) { return physics::kMetrePerFoot / m.UFAC; }

// In the deck's unit: with UFAC = 1 a unit is 0.3048 m and g is about 32.2 units per s^2.
float gravity(const Model& m) { return kGravitySI / metres_per_unit(m); }

float viscosity(const Model& m) {
  float nu = m.VISCW;  // ft2/s
  if (!(nu > 0.0f)) {
    nu = 1.41e-5f;  // 10 C; replaced by the fit where the temperature has one
    physics::water_viscosity_fit(physics::celsius(m.TEMPF), physics::TenDegrees::first_fit, nu);
  }
  return nu * m.UFAC * m.UFAC;
}

float projected_width(const Tube& t) {
  const double a = t.a;
  return static_cast<float>(t.b * std::cos(a) + t.L * std::sin(a));
}

void report_dp(Model& m, float Dp) { textio::list_line(*m.io, kEchoLog, "Dp=", Dp); }

// One when width and length are equal; otherwise cos a + (L/Dp) sin a with L/Dp at most 12, so a =
// 0 gives 1.
float angle_factor(const Tube& t, float Dp) {
  if (t.b == t.L) return 1.0f;
  const float r = static_cast<float>(std::fmin(12.0, t.L / static_cast<double>(Dp)));
  const double a = t.a;
  return static_cast<float>(std::cos(a) + static_cast<double>(r) * std::sin(a));
}

float depth_factor(const Tube& t) {
  const float q = static_cast<float>(static_cast<double>(t.y) / t.b);
  // From y/b = 2.6 on, the factor is 1; just below, 0.78 x 2.6^0.255 is about 0.995.
  if (q >= 2.6f) return 1.0f;
  return 0.78f * fpow(q, 0.255f);
}

void grain_sizes(Model& m, int32_t I) {
  // DIST is called for the grain sizes it sets in the model, and its d90 is dropped.
  float d90 = 0.0f;  // not used by the methods
  DIST(m, d90, I);
}

float critical_velocity(Model& m, int32_t I, int32_t J, bool default_viscosity) {
  const float ustar = std::sqrt(physics::kGravityTransport * m.HYDRAST(I, J) * m.SFAVEST(I, J));
  if (default_viscosity && m.VISCW == 0.0f) m.VISCW = 1e-6f;
  // HYDRAST and SFAVEST enter unscaled; a NaN Reynolds number gives Vc = 0, which then fails the
  // velocity check of usable().
  const float re = ustar * m.D50(I) / (m.VISCW * physics::kMmPerFoot);
  if (std::isnan(re)) return 0.0f;
  return critical_phi(re) * m.UFAC;
}

float critical_phi(float re) {
  // Outside 1.5 to 70 the value is 2.05; re = 10 gives 2.5 / 0.94 + 0.66, about 3.32.
  if (re > 70.0f || re < 1.5f) return 2.05f;
  return 2.5f / (std::log10(re) - 0.06f) + 0.66f;
}

bool usable(Model& m, int32_t I, std::initializer_list<Need> needs) {
  for (const Need& n : needs) {
    // NaN fails both tests. Only the first failing need is reported, at place NSECW - I + 1, and
    // the later needs are not checked.
    const bool ok = n.zero_ok ? n.value >= 0.0f : n.value > 0.0f;
    if (ok) continue;
    report_per_place(m, *n.warning, m.NSECW - I + 1, m.CURLINK, n.value);
    return false;
  }
  return true;
}

float scaled(const Model& m, float ys) { return ys / static_cast<float>(m.NSCDIV) / m.UFAC; }

void report(Model& m, int32_t I) {
  textio::write(*m.io, kEchoLog, "(A31,E12.5)",
                "3.Bridge scouring-depth  ys(m)=", m.UFAC * m.YSE(I));
}

void store_and_report(Model& m, int32_t I, float yse) {
  // NaN fails yse >= 0; NaN and infinities appear as 0 in the warning.
  if (!(yse >= 0.0f) || std::isinf(yse)) {
    const float shown = std::isfinite(yse) ? yse : 0.0f;
    report_per_place(m, err::PierScourNegative, m.NSECW - I + 1, m.CURLINK, shown);
    yse = 0.0f;
  }
  m.YSE(I) = yse;
  report(m, I);
}

void no_scour(Model& m, int32_t I) {
  m.YSE(I) = 0.0f;
  report(m, I);
}

}  // namespace pier

using namespace pier;

void LAURSEN1962(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  const float y = t.y;
  if (!usable(m, I, {depth(y), width(static_cast<float>(t.b))})) return no_scour(m, I);
  const float Dp = projected_width(t);
  report_dp(m, Dp);
  const float Kt = angle_factor(t, Dp);

  // Newton's rule on f(ys) = 5.5 ys/y (1 + ys/11.5y)^1.7 - 1 - Dp/y from half the depth.
  float ys = 0.5f * y;
  float next = ys;
  // After 20 steps without meeting the 0.001 tolerance, the last iterate is used.
  for (int32_t n = 1; n <= kNewtonSteps; ++n) {
    const float w = ys / 11.5f / y + 1.0f;
    const float f = (5.5f * ys / y) * fpow(w, 1.7f) - 1.0f - Dp / y;
    // df is the derivative of f: 9.35 = 5.5 x 1.7, and the inner derivative of w is 1/(11.5 y).
    const float df = fpow(w, 1.7f) * (5.5f / y) + (ys * 9.35f / y) * fpow(w, 0.7f) / 11.5f / y;
    next = ys - f / df;
    textio::list_line(*m.io, kEchoLog, "iterf=", n, " ys0=", ys, "  ys0p=", next);
    if (std::fabs(next - ys) <= kNewtonTolerance) break;
    ys = next;
  }
  const float part = Kt * scaled(m, next);
  store_and_report(m, I, static_cast<float>(t.K1 * static_cast<double>(part)));
}

}  // namespace corvala
