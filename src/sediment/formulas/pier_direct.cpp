/*
 * Pier-scour depths from closed expressions in the pier geometry and the tube's depth or velocity,
 * with no critical velocity of the bed. Each routine reads the tube through tube(), checks its
 * inputs with usable() and stores zero through no_scour() on the first that fails. Relations
 * fitted in metres convert with metres_per_unit() on the way in and out. All routines divide by
 * NSCDIV and UFAC through scaled() or scaled_double() before store_and_report().
 */
#include "sediment/formulas/pier_direct.h"

#include <cmath>

#include "sediment/formulas/pier_scour.h"
#include "state/fmath.h"

namespace corvala {

using namespace pier;

namespace {

// ys / NSCDIV / UFAC with the quotient in double precision, rounded once when stored.
float scaled_double(const Model& m, double ys) {
  return static_cast<float>(ys / static_cast<double>(static_cast<float>(m.NSCDIV)) /
                            static_cast<double>(m.UFAC));
}

double widen(float x) { return static_cast<double>(x); }

float width_of(const Tube& t) { return static_cast<float>(t.b); }

}  // namespace

void LARRAS1963(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  if (!usable(m, I, {width(width_of(t))})) return no_scour(m, I);
  const double u = metres_per_unit(m);
  // The width goes to metres, Larras's 2.1 b^0.75 is applied, and the result goes back; a width of
  // 1 m gives 2.1 m before the division by u.
  const double ys = widen(2.1f) * std::pow(t.b * u, widen(0.75f)) / u;
  store_and_report(m, I, scaled_double(m, ys));
}

void NEIL1964(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  const float Dp = projected_width(t);
  // Dp is checked as well as b, since the relation divides by it.
  if (!usable(m, I, {depth(t.y), width(width_of(t)), width(Dp)})) return no_scour(m, I);
  report_dp(m, Dp);
  const float p = fpow(t.y / Dp, 0.3f);
  store_and_report(m, I, scaled(m, Dp * 1.5f * p));
}

void ARONCHELAM1965(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  if (!usable(m, I, {depth(t.y), width(width_of(t))})) return no_scour(m, I);
  const double p = std::pow(t.b / widen(t.y), widen(1.0f / 6.0f));
  const float two_y = 2.0f * t.y;
  // ys turns negative when (b/y)^(1/6) < 1/1.95, that is b below about 0.018 y, and
  // store_and_report() then stores zero with a warning.
  const double ys = widen(two_y) * (widen(1.95f) * p - 1.0);
  store_and_report(m, I, scaled_double(m, ys));
}

void SHEN1969(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  const float Dp = projected_width(t);
  if (!usable(m, I, {velocity(t.V), width(width_of(t)), width(Dp)})) return no_scour(m, I);
  report_dp(m, Dp);
  // Shen's relation gives metres.
  const float ys = 0.000223f * fpow(t.V * Dp / viscosity(m), 0.619f) / metres_per_unit(m);
  store_and_report(m, I, scaled(m, ys));
}

void COLEMAN1971(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  if (!usable(m, I, {velocity(t.V), width(width_of(t))})) return no_scour(m, I);
  // The relation is not homogeneous in its units: it takes m and m/s and gives metres.
  const float u = metres_per_unit(m);
  const float V = t.V * u;
  const float v6 = V / 0.6f;
  const double X = widen(v6) / std::pow(widen(V) / (t.b * widen(u)), widen(0.9f));
  // X^2 / g, as the method has always computed it (the published form has 2g).
  const double ys = X * X * 2.0 * 0.5 / widen(kGravitySI) / widen(u);
  store_and_report(m, I, scaled_double(m, ys));
}

void MELVILLE1988(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  if (!usable(m, I, {depth(t.y), width(width_of(t))})) return no_scour(m, I);
  float ys = static_cast<float>(widen(2.2457552f) * t.b);
  // Up to a relative depth y/b of 2.6 the depth is 2 x 2.2457552 b, about 4.49 b; deeper, it is
  // 2.4 b. K1 multiplies after scaling.
  if (widen(t.y) / t.b <= widen(2.6f)) {
    ys = 2.0f * ys;
  } else {
    ys = static_cast<float>(widen(2.4f) * t.b);
  }
  store_and_report(m, I, static_cast<float>(t.K1 * widen(scaled(m, ys))));
}

void CHITALE1988(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  if (!usable(m, I, {width(width_of(t))})) return no_scour(m, I);
  const float ys = static_cast<float>(widen(5.0f) * t.b);
  store_and_report(m, I, scaled(m, ys));
}

void BREUSERS1991(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Dp = projected_width(t);
  // grain_sizes() runs DIST before this check reads D16S and D84S; sigma = sqrt(D84/D16) needs
  // both positive.
  if (!usable(m, I, {depth(t.y), width(width_of(t)), width(Dp), grain(m.D16S), grain(m.D84S)}))
    return no_scour(m, I);
  report_dp(m, Dp);
  const float Kt = angle_factor(t, Dp);
  const float Ky = depth_factor(t);
  const float sigma = std::sqrt(m.D84S / m.D16S);
  const double ys =
      2.0 * t.b * widen(2.3f) * widen(Ky) * t.K1 * widen(1.1f) * widen(sigma) * widen(Kt);
  store_and_report(m, I, scaled(m, static_cast<float>(ys)));
}

void ANSAR1994(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  const float Dp = projected_width(t);
  if (!usable(m, I, {width(width_of(t)), width(Dp)})) return no_scour(m, I);
  report_dp(m, Dp);
  // The relation takes and gives metres.
  const float u = metres_per_unit(m);
  const float D = Dp * u;
  float ys;
  // D = 1 m gives 1.72 m; D = 3 m gives 7.2 x 3^0.4, about 11.2 m.
  if (D < 2.2f) {
    ys = D * D * D * 1.72f;
  } else {
    ys = 7.2f * fpow(D, 0.4f);
  }
  store_and_report(m, I, scaled(m, ys / u));
}

}  // namespace corvala
