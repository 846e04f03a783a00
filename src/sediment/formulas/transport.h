// What every transport-capacity formula shares: the routine type and its selection by code,
// the constants, the conversion of a concentration to tons per day, the common tail applied
// to each size class (negative clip, rating-curve cap, running total) and the printed table.
//
// A formula computes, for the current stream tube of working section I, the capacity QTI(k)
// of every size class k = 1..NFRAC in short tons per day. The caller sets VTUBE, RTUBE,
// WTUBE, ATUBE, SFTUBE, FB(1..NFRAC) and calls FALLVEL just before; the formula also reads
// the class sizes, D50(I), Q1(I) and the rating curve AC, BC of link CURLINK.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "state/model.h"
#include "state/physics.h"

namespace corvala {

using TransportFormula = void (*)(Model& m, int32_t I);

inline constexpr int32_t kTransportCodes = 26;

// The routine of transport code `code` (ISEDL of a link); nullptr for a code outside 1..26,
// which selects no formula, and for a code whose formula is not part of the build.
TransportFormula transport_formula(int32_t code);

namespace transport {

// Gravity and length units of the formulas.
using physics::kCmPerFoot;
using physics::kGravityTransport;
using physics::kMmPerFoot;

// English-unit constants of the formulas.
inline constexpr float kUnitWeight = 62.4f;       // lb/ft3, water
inline constexpr float kDensity = 1.94f;          // slug/ft3, water
inline constexpr float kSubmerged = 1.65f;        // submerged specific gravity of the sediment
inline constexpr float kSubmergedG = 53.088753f;  // (s - 1) g, ft/s2
// A concentration in ppm by weight times a discharge in cfs gives tons per day:
// 62.4 x 86400 / 2000 / 1e6.
inline constexpr float kPpmToTons = 0.0027f;
// A volume rate of grains (ft3/s) in short tons per day: 86400 x 2.65 x 62.4 / 2000.
inline constexpr float kTonsPerDayOfGrains = 7143.552f;

// Water temperature of the formulas in degrees C.
inline float celsius(const Model& m) { return physics::celsius(m.TEMPW); }

// Fall velocities FV(1..NFRAC) of the classes (ft/s) from the fall-velocity table at the
// formula temperature; kept between calls and taken again only when the temperature or a
// class size differs from the last call's.
void table_fall_velocities(Model& m);

// Concentration form: class k carrying C ppm of the tube discharge, in tons per day.
inline float concentration_load(const Model& m, int32_t I, int32_t k, float C) {
  return kPpmToTons * std::fabs(m.Q1(I)) * m.FB(k) * C;
}

// Unit-width form of a rate in pounds per second per unit width: short tons per day.
inline float pounds_load(const Model& m, int32_t k, float lb_rate) {
  return m.WTUBE * 86400.0f * m.FB(k) * lb_rate / 2000.0f;
}

// The common tail. Constructed at the start of a capacity call (it clears QTISUM); applied
// to each class right after its capacity is computed: a negative capacity becomes 0; in
// release 3.8 a capacity above 100 times the class's share of the link's rating-curve load
// QR = AC |Q1|^BC, Q1 in the deck's unit as the rating cards give it, is replaced by that share
// QR / NFRAC (warning 14, once per section); then the capacity is added to QTISUM.
class CapacityTail {
 public:
  CapacityTail(Model& m, int32_t I);
  void operator()(int32_t k) {
    float q = m_.QTI(k);
    if (q < 0.0f) q = 0.0f;
    if (capped_ && q > limit_) {
      report_cap(k, q);
      q = share_;
    }
    m_.QTI(k) = q;
    m_.QTISUM = m_.QTISUM + q;
  }

 private:
  // Warning 14 for class k whose capacity q the cap replaces; the console names the share.
  void report_cap(int32_t k, float q);

  Model& m_;
  int32_t I_;
  bool capped_;
  float share_ = 0.0f;
  float limit_ = 0.0f;
};

// Column headings of the printed table (the formulas each use one of them).
enum class Heading {
  A,  // "...FRACTIONBED MAT LOAD", 8-digit class numbers
  B,  // "...FRACTION    BED MAT LOAD", 8-digit class numbers
  C,  // as B with one more trailing blank, 5-digit class numbers
};

// Whether the formulas print their tables now: ISEDPR set (and in release 3.6 also the
// print level IPRT at least 2).
bool tables_due(const Model& m);

// The table of a capacity call on the sediment listing, when tables_due(): heading and two
// empty records, one record per size class, and the total line with the formula's label.
// `two_blank_after` adds two empty records after the total.
void print_table(Model& m, Heading heading, std::string_view label, bool two_blank_after = false);

}  // namespace transport
}  // namespace corvala
