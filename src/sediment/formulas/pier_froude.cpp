#include "sediment/formulas/pier_froude.h"

#include <cmath>

#include "sediment/formulas/pier_scour.h"
#include "state/file_units.h"
#include "state/fmath.h"
#include "textio/record.h"

namespace corvala {

using namespace pier;

namespace {

double widen(float x) { return static_cast<double>(x); }

float width_of(const Tube& t) { return static_cast<float>(t.b); }

// The cap of both methods: 2.4 projected widths up to a Froude number of 0.8, 3 above.
float capped(float ys, float Dp, float Fr) {
  if (Fr <= 0.8f) return std::fmin(2.4f * Dp, ys);
  return std::fmin(3.0f * Dp, ys);
}

// Armouring factor from the d50 and d95 of a coarse bed; 1 otherwise. All lengths in m.
float armouring_factor(float y, float V, float Dp, float D50m, float D95m) {
  if (!(D50m >= 0.002f && D95m >= 0.02f)) return 1.0f;
  const float c = 6.19f * fpow(y, 1.0f / 6.0f);
  const float Vc95 = c * std::cbrt(D95m);
  const float Vi95 = 0.645f * fpow(D95m / Dp, 0.053f) * Vc95;
  const float Vc50 = c * std::cbrt(D50m);
  const float Vi50 = 0.645f * fpow(D50m / Dp, 0.053f) * Vc50;
  const float VR = std::fabs((V - Vi50) / (Vc50 - Vi95));
  // fmax/fmin keep the factor in [0.4, 1] even for the 0/0 of a bed at both thresholds.
  return std::fmin(1.0f, std::fmax(0.4f, 0.4f * fpow(VR, 0.15f)));
}

}  // namespace

void FROEHLICH1988(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Dp = projected_width(t);
  const float D50 = m.D50(I);
  if (!usable(m, I, {depth(t.y), velocity(t.V), width(width_of(t)), width(Dp), grain(D50)}))
    return no_scour(m, I);
  report_dp(m, Dp);
  const float Fr = t.V / std::sqrt(gravity(m) * t.y);
  // The shape factor as the exponent of 0.32, as the method has it; d50 in the deck's unit,
  // like the depth and the widths.
  const double ys = std::pow(widen(0.32f), t.K1) * widen(fpow(Dp, 0.62f)) *
                        widen(fpow(t.y, 0.47f)) * widen(fpow(Fr, 0.22f)) *
                        widen(fpow(D50 * m.UFAC, -0.09f)) +
                    t.b;
  store_and_report(m, I, scaled(m, capped(static_cast<float>(ys), Dp, Fr)));
}

void MODCSU1995(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  const float y = t.y;
  const float Dp = projected_width(t);
  if (!usable(m, I, {depth(y), velocity(t.V), width(width_of(t)), width(Dp)}))
    return no_scour(m, I);
  report_dp(m, Dp);
  const float Kt = angle_factor(t, Dp);
  const float Fr1 = t.V / std::sqrt(gravity(m) * y);
  grain_sizes(m, I);
  const float u = metres_per_unit(m);
  const float K4 = armouring_factor(y * u, t.V * u, Dp * u, m.D50(I) * physics::kMetrePerFoot,
                                    m.D95(I) * physics::kMetrePerFoot);
  textio::list_line(*m.io, kEchoLog, "ak4=", K4, "fr1=", Fr1);
  const float base = (y + y) * Kt;
  const double ys = widen(base) * t.K1 * widen(1.1f) * widen(K4) * widen(fpow(Dp / y, 0.65f)) *
                    widen(fpow(Fr1, 0.43f));
  store_and_report(m, I, scaled(m, capped(static_cast<float>(ys), Dp, Fr1)));
}

}  // namespace corvala
