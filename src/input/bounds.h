// The physical bounds of the values the readers take: one table, field by field, of what no
// river can hold (error 89 at the card, naming the file, record and columns) and of what a
// river may hold but a deck most likely does not (warning 37: a slip of one column). The
// bounds are in the model's own units (ft, cfs, deg F); the reports give the value as read.
// The table of docs/decks.md is held to this one by a test.
#pragma once

#include <cstdint>
#include <span>

#include "input/card_error.h"
#include "state/model.h"

namespace corvala {

// The fields of the table of bounds, in its order (the last, WaterTemperature, closes it).
enum class Bounded : int32_t {
  SedimentSwitch,
  StageTolerance,
  DischargeTolerance,
  SpecificGravity,
  Porosity,
  TimeWeight,
  SpaceWeight,
  ManningN,
  ChezyC,
  DarcyF,
  EnergyCoefficient,
  MomentumCoefficient,
  LossCoefficient,
  RateFactor,
  Discharge,
  Stage,
  WaterTemperature,
};

// How the reader takes a value outside the judged range without judging it.
enum class Unjudged : int32_t {
  none,          // every value is judged
  not_positive,  // zero or less takes a default of the reader (or has a warning of its own)
  blank,         // zero, a blank field, is taken as given
};

struct FieldBound {
  Bounded field;
  const char* name;   // the value's name as the deck pages give it
  const char* where;  // card and columns
  const char* unit;   // the unit of the bounds
  // Impossible outside [impossible_low, impossible_high] (an end itself impossible where it
  // is open); unlikely outside [unlikely_low, unlikely_high].
  double impossible_low, impossible_high;
  bool lower_open, upper_open;
  double unlikely_low, unlikely_high;
  Unjudged unjudged;
  bool magnitude;  // the bounds hold the value's magnitude (a sign gives a direction)
};

std::span<const FieldBound> field_bounds();
const FieldBound& bound_of(Bounded f);

// Unlikely below or above the likely range, two kinds of slip.
enum class Judgement : int32_t { sound, unlikely_low, unlikely_high, impossible };
Judgement judge(const FieldBound& b, double value);

// Judges `value` (the model's units) of field f at the columns `cols` of record `record` of
// the file on `unit`, and reports error 89 or warning 37 there with `as_read`. Returns
// false when the value is impossible.
bool check_bound(Model& m, Bounded f, int unit, int64_t record, Columns cols, double value,
                 float as_read);

// The same for the record last read from `unit`.
bool check_bound(Model& m, Bounded f, int unit, Columns cols, double value, float as_read);

}  // namespace corvala
