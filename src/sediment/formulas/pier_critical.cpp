/*
 * Pier-scour depths from methods that compare the approach velocity or Froude number with the
 * critical velocity of the bed. Each routine reads the tube and bridge record through tube() and
 * refreshes the grain sizes with grain_sizes() before critical_velocity() or any D50 read. It
 * checks its inputs with usable(), where the first failing input writes its warning and no_scour()
 * stores zero. Otherwise the depth, divided by NSCDIV and UFAC, goes to store_and_report().
 */
#include "sediment/formulas/pier_critical.h"

#include <cmath>

#include "sediment/formulas/pier_scour.h"
#include "state/file_units.h"
#include "state/fmath.h"
#include "textio/record.h"

namespace corvala {

using namespace pier;

namespace {

double widen(float x) { return static_cast<double>(x); }

// usable() takes floats, so the double width of the bridge record is narrowed for the check only;
// the formulas keep t.b in double.
float width_of(const Tube& t) { return static_cast<float>(t.b); }

// ys / NSCDIV / UFAC with the quotient in double precision, rounded once when stored.
float scaled_double(const Model& m, double ys) {
  // NSCDIV passes through float first, so the divisor is the same one that scaled() uses.
  return static_cast<float>(ys / widen(static_cast<float>(m.NSCDIV)) / widen(m.UFAC));
}

}  // namespace

void HANCU1971(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Vc = critical_velocity(m, I, J, false);
  if (!usable(m, I, {depth(t.y), velocity(t.V), width(width_of(t)), velocity(Vc)}))
    return no_scour(m, I);
  // Below V = Vc/2 the excess is negative, so ys is negative and store_and_report() stores zero
  // with a warning; at V = Vc the excess is 1.
  const float excess = 2.0f * t.V / Vc - 1.0f;
  const float vc2g = Vc * Vc / gravity(m);
  const double p = std::pow(widen(vc2g) / t.b, widen(1.0f / 3.0f));
  const double ys = 2.0 * t.b * widen(2.42f) * widen(excess) * p;
  store_and_report(m, I, scaled_double(m, ys));
}

void BREUSERS1977(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Vc = critical_velocity(m, I, J, false);
  if (!usable(m, I, {depth(t.y), velocity(t.V), width(width_of(t)), velocity(Vc)}))
    return no_scour(m, I);
  const float r = t.V / Vc;
  const float Dp = projected_width(t);
  const float Kt = angle_factor(t, Dp);
  float Kv;
  // Kv rises linearly from 0 at V/Vc = 0.5 to 1 at V/Vc = 1 and stays there; V/Vc = 0.75 gives Kv
  // = 0.5.
  if (r <= 0.5f) {
    Kv = 0.0f;
  } else if (r < 1.0f) {
    Kv = 2.0f * t.V / Vc - 1.0f;
  } else {
    Kv = 1.0f;
  }
  const double th = std::tanh(widen(t.y) / t.b);
  // The division by NSCDIV and UFAC is inside this expression, so the result is stored without
  // scaled().
  const double yse = 2.0 * t.b * widen(Kv) * (2.0 * th) / widen(static_cast<float>(m.NSCDIV)) /
                     widen(m.UFAC) * widen(Kt) * t.K1;
  store_and_report(m, I, static_cast<float>(yse));
}

void JAIN1980(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  const float y = t.y;
  const float Dp = projected_width(t);
  // Geometry is checked before grain_sizes() and the critical velocity, so a tube without depth or
  // width warns about that and never reaches DIST.
  if (!usable(m, I, {depth(y), velocity(t.V), width(width_of(t)), width(Dp)}))
    return no_scour(m, I);
  textio::list_line(*m.io, kEchoLog, "Dp=", Dp, " sf=", t.S);
  grain_sizes(m, I);
  const float Vc = critical_velocity(m, I, J, true);
  if (!usable(m, I, {velocity(Vc)})) return no_scour(m, I);

  const float root = std::sqrt(gravity(m) * y);
  const float Fr = t.V / root;
  const float Frc = Vc / root;
  const float d = Fr - Frc;
  // Live bed, well above the threshold, and clear water at the threshold Froude number.
  auto live = [&] { return (Dp + Dp) * std::sqrt(y / Dp) * std::sqrt(std::sqrt(d)); };
  auto clear = [&] { return 1.84f * Dp * fpow(y / Dp, 0.3f) * std::sqrt(std::sqrt(Frc)); };
  // Cases by d = Fr - Frc: above 2 the live-bed form, below 0 the clear-water form, between them
  // the larger of both; Fr = 1.5 and Frc = 0.5 give d = 1 and the larger of 2 Dp sqrt(y/Dp) and
  // 1.84 Dp (y/Dp)^0.3 0.5^0.25.
  float ys = 0.0f;
  if (d > 2.0f) ys = live();
  if (Frc > Fr) ys = clear();
  if (d > 0.0f && d <= 2.0f) ys = std::fmax(live(), clear());
  store_and_report(m, I, scaled(m, ys));
}

void JAIN1981(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Vc = critical_velocity(m, I, J, true);
  if (!usable(m, I, {depth(t.y), width(width_of(t)), velocity(Vc)})) return no_scour(m, I);
  const float Frc = Vc / std::sqrt(gravity(m) * t.y);
  // Frc as a factor and 0.25 as a further factor, as the method has always had it.
  const double ys = 2.0 * t.b * widen(1.84f) * std::pow(widen(t.y) / t.b, widen(0.3f)) *
                    widen(Frc) * widen(0.25f);
  store_and_report(m, I, scaled(m, static_cast<float>(ys)));
}

void LIN1993(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Vc = critical_velocity(m, I, J, true);
  const float D50 = m.D50(I);
  if (!usable(
          m, I,
          {depth(t.y), velocity(t.V), width(width_of(t)), slope(t.S), grain(D50), velocity(Vc)}))
    return no_scour(m, I);
  const float S = t.S >= 1.0f ? 0.01f : t.S;
  const double p1 = std::pow(widen(t.y) / t.b, widen(0.83f));
  const double p2 = std::pow(t.b / widen(D50) / widen(m.UFAC), widen(0.045f));
  const float p3 = fpow(t.V / Vc, 0.24f);
  const float p4 = fpow(1.0f - S, -1.47f);
  // When the product is below the depth, ys is negative and store_and_report() stores zero with a
  // warning.
  const double ys = 2.0 * (t.b * widen(1.378f) * p1 * p2 * widen(p3) * widen(p4) - widen(t.y));
  store_and_report(m, I, scaled(m, static_cast<float>(ys)));
}

void CHIEW1995(Model& m, int32_t I, int32_t J) {
  const Tube t = tube(m, I, J);
  grain_sizes(m, I);
  const float Vc = critical_velocity(m, I, J, true);
  if (!usable(m, I, {depth(t.y), velocity(t.V), width(width_of(t)), velocity(Vc)}))
    return no_scour(m, I);
  const float Ky = depth_factor(t);
  // KI is negative below V/Vc = 1.13/3.77, about 0.30, and ys is clipped to zero here, so no
  // warning follows; V/Vc = 1 gives KI = 2.64.
  const float KI = 3.77f * t.V / Vc - 1.13f;
  float ys = static_cast<float>(2.0 * t.b * widen(1.1f) * widen(Ky) * widen(KI));
  if (ys < 0.0f) ys = 0.0f;
  store_and_report(m, I, scaled(m, ys));
}

}  // namespace corvala
