// What every pier-scour method shares: the routine type and its selection by the method code
// of a bridge record, the tube and pier values in the deck's length unit, the projected
// width, the angle and depth factors, the critical velocity, the guard against unusable
// inputs and the store-and-report step; and Laursen's (1962) method, solved by Newton's rule.
//
// A method computes the local scour depth beside the piers of bridge record IBCUR for stream
// tube J of working section I and leaves it in YSE(I) in feet, divided by the scour divisor
// NSCDIV, with one "3.Bridge scouring-depth" record on the echo log. Release 3.6 has no
// method codes: its sediment routing calls the factor method BRIDGE for every pier section.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "input/error_numbers.h"
#include "state/model.h"
#include "state/physics.h"

namespace corvala {

using PierFormula = void (*)(Model& m, int32_t I, int32_t J);

inline constexpr int32_t kPierCodes = 19;

// The routine of pier-scour method `code` (IBRINO of a bridge record); nullptr for a code
// outside 1..19, which selects no method.
PierFormula pier_formula(int32_t code);

// Code 1: Laursen (1962).
void LAURSEN1962(Model& m, int32_t I, int32_t J);

namespace pier {

using physics::kGravitySI;
inline constexpr float kPi = 3.1415925f;

// Metres in one length unit of the deck: 1 with metric decks, 0.3048 with English ones. A
// method published with dimensional constants takes its lengths in metres through it and
// gives its depth back in the deck's unit, so that both decks of one pier get one hole.
float metres_per_unit(const Model& m);
// Gravity (9.81 m/s2) in the deck's length unit.
float gravity(const Model& m);
// Kinematic viscosity of the water at its temperature now, in the deck's length unit squared
// per second.
float viscosity(const Model& m);

// The tube and pier values of a call: y, V in the deck's length unit (m with metric decks),
// the slope, and b, L, K1 and the angle of attack of bridge record IBCUR.
struct Tube {
  float y;    // flow depth: UFAC x HYDRAST(I,J)
  float V;    // approach velocity: UFAC x VELST(I,J)
  float S;    // energy slope SFAVEST(I,J)
  double b;   // pier width
  double L;   // pier length
  double K1;  // pier-shape factor
  float a;    // angle of attack, radians
};
Tube tube(const Model& m, int32_t I, int32_t J);

// Width of the pier projected across the flow: b cos a + L sin a.
float projected_width(const Tube& t);
// Writes the "Dp=" record to the echo log.
void report_dp(Model& m, float Dp);
// Angle factor: 1 for a pier as long as it is wide, else cos a + min(12, L / Dp) sin a.
float angle_factor(const Tube& t, float Dp);
// Depth factor from y / b: 1 at 2.6 and above, else 0.78 (y / b)^0.255.
float depth_factor(const Tube& t);
// The bed grain sizes of working section I (D50(I), D95(I), D16S, D84S), through DIST.
void grain_sizes(Model& m, int32_t I);
// Yang's dimensionless critical velocity at the shear Reynolds number Re*: 2.05 above 70
// and below 1.5, else 2.5 / (log10 Re* - 0.06) + 0.66.
float critical_phi(float re);
// Yang's dimensionless critical velocity taken as a velocity (deck unit), from the tube's
// depth and slope and D50(I). With `default_viscosity` a viscosity of exactly 0 becomes
// 1e-6 in the model state first. 0 when the tube gives no shear velocity or Reynolds number
// (negative slope, no viscosity with a bed at rest): the caller then has no usable value.
float critical_velocity(Model& m, int32_t I, int32_t J, bool default_viscosity);

// One input a method needs, with the warning that names it when it is unusable: it must
// be above zero (or at least zero with `zero_ok`, as a slope may be).
struct Need {
  float value;
  const ErrorNumber* warning;
  bool zero_ok = false;
};
inline Need depth(float v) { return {v, &err::PierDepthNotPositive}; }
inline Need velocity(float v) { return {v, &err::PierVelocityNotPositive}; }
inline Need width(float v) { return {v, &err::PierWidthNotPositive}; }
inline Need grain(float v) { return {v, &err::PierBedNotUsable}; }
inline Need slope(float v) { return {v, &err::PierBedNotUsable, true}; }

// True when every input is usable. Otherwise the first unusable one is reported, once per
// section (ID1 the network section, ID2 the link, PARAM the value): the method then gives no
// scour.
bool usable(Model& m, int32_t I, std::initializer_list<Need> needs);

// The scaled depth ys / NSCDIV / UFAC in single precision.
float scaled(const Model& m, float ys);
// Stores the depth (ft, already divided) in YSE(I) and writes the report record. A negative
// or non-finite depth is reported (once per section) and stored as 0: it would raise the bed
// at the pier.
void store_and_report(Model& m, int32_t I, float yse);
// The depth of a call whose inputs are unusable: 0, stored and reported.
void no_scour(Model& m, int32_t I);
// The report record alone: "3.Bridge scouring-depth  ys(m)=" and UFAC x YSE(I).
void report(Model& m, int32_t I);

}  // namespace pier
}  // namespace corvala
