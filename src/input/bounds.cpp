#include "input/bounds.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "input/errwar.h"
#include "textio/units.h"

namespace corvala {

namespace {

constexpr double kNone = 1.0e30;  // no bound on that side

// Wide enough that no river is refused: the impossible bounds are those of water, sediment
// and the flow laws; the unlikely ones lie beyond what rivers are measured to hold.
constexpr FieldBound kBounds[] = {
    {Bounded::SedimentSwitch, "ISEDI", "iteration card, columns 17-24", "", -kNone, 99999.0, false,
     false, -kNone, 1.0, Unjudged::none, false},
    // A network solution accepted with its stages a foot apart is as coarse as a scour model
    // can use; ten feet passes stages that no flow gives. A discharge tolerance of 1 % of the
    // largest flood a river is likely to carry (1000000 cfs, below) passes discharges that no
    // gauge would accept; 1000 cfs is already coarse for all but the largest rivers.
    {Bounded::StageTolerance, "EPSHYD", "tolerance card, columns 3-8", "ft", -kNone, 10.0, false,
     false, -kNone, 1.0, Unjudged::not_positive, false},
    {Bounded::DischargeTolerance, "EPSQ", "tolerance card, columns 9-16", "cfs", -kNone, 10000.0,
     false, false, -kNone, 1000.0, Unjudged::not_positive, false},
    {Bounded::SpecificGravity, "SGRAV", "constants card, columns 3-8", "", 1.0, 20.0, true, false,
     1.2, 5.5, Unjudged::not_positive, false},
    {Bounded::Porosity, "POROS", "constants card, columns 9-16", "", -kNone, 1.0, false, true, 0.15,
     0.85, Unjudged::not_positive, false},
    {Bounded::TimeWeight, "THETA", "constants card, columns 17-24", "", -kNone, 2.0, false, false,
     0.5, 1.0, Unjudged::not_positive, false},
    {Bounded::SpaceWeight, "PSI", "constants card, columns 25-32", "", -kNone, 1.0, false, false,
     -kNone, 1.0, Unjudged::not_positive, false},
    {Bounded::ManningN, "roughness, Manning n", "second section card, columns 33-40", "", -kNone,
     1.0, false, false, 0.008, 0.25, Unjudged::not_positive, false},
    {Bounded::ChezyC, "roughness, Chezy C", "second section card, columns 33-40", "", 1.0, 1000.0,
     false, false, 5.0, 300.0, Unjudged::not_positive, false},
    {Bounded::DarcyF, "roughness, Darcy f", "second section card, columns 33-40", "", -kNone, 10.0,
     false, false, 0.003, 1.0, Unjudged::not_positive, false},
    {Bounded::EnergyCoefficient, "ALPHA", "second section card, columns 41-48", "", -kNone, 10.0,
     false, false, 0.9, 3.0, Unjudged::not_positive, false},
    {Bounded::MomentumCoefficient, "BETA", "second section card, columns 49-56", "", -kNone, 10.0,
     false, false, -kNone, 2.0, Unjudged::not_positive, false},
    {Bounded::LossCoefficient, "loss coefficient", "cross-section header card, columns 65-72", "",
     0.0, 10.0, false, false, 0.0, 2.0, Unjudged::none, false},
    // The link's sediment inflow is its loads times this factor: a negative load is none a
    // river brings, and ten times every measured load is more likely a slip than a calibration.
    {Bounded::RateFactor, "RATEP", "link card, columns 33-40", "", 0.0, kNone, false, false, 0.0,
     10.0, Unjudged::none, false},
    {Bounded::Discharge, "discharge (magnitude)",
     "second section card, columns 25-32; boundary records, discharge series", "cfs", -kNone, 3.5e7,
     false, false, -kNone, 1.0e6, Unjudged::none, true},
    {Bounded::Stage, "stage (magnitude)",
     "second section card, columns 17-24; boundary records, stage series", "ft", -kNone, 99999.0,
     false, true, -kNone, 30000.0, Unjudged::none, true},
    {Bounded::WaterTemperature, "water temperature", "boundary records, columns 9-16", "F", -40.0,
     212.0, false, false, 32.0, 212.0, Unjudged::blank, false},
};

// bound_of finds a field's entry at the place its enumerator names: an entry out of that
// order, or a field without its entry, does not build.
constexpr bool in_field_order() {
  for (std::size_t k = 0; k < std::size(kBounds); ++k)
    if (static_cast<std::size_t>(kBounds[k].field) != k) return false;
  return std::size(kBounds) == static_cast<std::size_t>(Bounded::WaterTemperature) + 1;
}
static_assert(in_field_order(), "kBounds lists one entry per field, in the order of Bounded");

}  // namespace

std::span<const FieldBound> field_bounds() { return kBounds; }

const FieldBound& bound_of(Bounded f) { return kBounds[static_cast<int32_t>(f)]; }

// The readers keep single-precision values: the value and the bounds are compared in that
// precision, so a value written at a bound (a porosity of 0.85, an alpha of 0.9) lies on it,
// whichever way the rounding of its float went.
Judgement judge(const FieldBound& b, double value) {
  if (b.unjudged == Unjudged::not_positive && value <= 0.0) return Judgement::sound;
  if (b.unjudged == Unjudged::blank && value == 0.0) return Judgement::sound;
  const auto single = [](double x) { return static_cast<float>(x); };
  const float v = single(b.magnitude ? std::fabs(value) : value);
  const bool above =
      b.upper_open ? !(v < single(b.impossible_high)) : !(v <= single(b.impossible_high));
  const bool below =
      b.lower_open ? !(v > single(b.impossible_low)) : !(v >= single(b.impossible_low));
  if (above || below) return Judgement::impossible;
  if (v < single(b.unlikely_low)) return Judgement::unlikely_low;
  if (v > single(b.unlikely_high)) return Judgement::unlikely_high;
  return Judgement::sound;
}

bool check_bound(Model& m, Bounded f, int unit, int64_t record, Columns cols, double value,
                 float as_read) {
  switch (judge(bound_of(f), value)) {
    case Judgement::impossible:
      card_error(m, err::ValueImpossible, unit, record, cols, as_read);
      return false;
    case Judgement::unlikely_low:
    case Judgement::unlikely_high:
      card_error(m, err::ValueUnlikely, unit, record, cols, as_read);
      return true;
    case Judgement::sound:
      return true;
  }
  return true;
}

bool check_bound(Model& m, Bounded f, int unit, Columns cols, double value, float as_read) {
  return check_bound(m, f, unit, m.io->records(unit), cols, value, as_read);
}

}  // namespace corvala
