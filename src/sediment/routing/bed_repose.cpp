#include "sediment/routing/bed_repose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/bed_column.h"
#include "sediment/routing/point_floor.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/timestp.h"
#include "state/physics.h"

namespace corvala {
namespace {

// Sweeps over a section's points, alternately rightward and leftward: a slide can steepen the
// next slope, which the next sweep eases. A section still steeper after them keeps the rest
// (warning 36 lists a slot that stays).
constexpr int kMostSweeps = 40;
// ft: a slope steeper than allowed by less than this is left (below what a listing shows).
constexpr float kSlopeTolerance = 1.0e-4f;
// ft: a rock cell and a section point this close stand at one station.
constexpr float kStationTolerance = 0.01f;

// The rock surface under point cell p of network section (I, L), where the rock line has a
// cell at the point's station; none otherwise.
bool rock_under(const Model& m, int32_t I, int32_t L, int32_t p, float station, float& rock) {
  if (I < 1 || I > JIMAX || L < 1 || L > JLINKS) return false;
  if (rock_record_at(m, I, L) == 0) return false;
  const int32_t points = static_cast<int32_t>(m.ROCKBOTTOM(I, L, 1));
  if (p > points + 2 || std::fabs(m.ROCKCROSS(I, L, p) - station) > kStationTolerance) return false;
  rock = m.ROCKBOTTOM(I, L, p);
  return true;
}

// One working section of the loaded link.
class SectionSlopes {
 public:
  SectionSlopes(Model& m, int32_t J, const float* before)
      : m_(m), J_(J), before_(before), last_(last_point_cell(m, J)), at_(rest_place(m, J)) {
    I_ = net_section(m, J);
    L_ = m.CURLINK;
    nfrac_ = class_count(m);
    althk_ = m.FIXBED == 0 ? active_layer_thickness(m, J) : 0.0f;
    below_ = bed_below(m, J);
    for (int32_t p = 3; p <= last_; ++p) {
      const float z = m.BOTTOM(J, p);
      dry_[p] = !(z < m.WSE(J));
      held_[p] = point_on_own_rule(m, I_, L_, p, z);
      floor_[p] = -std::numeric_limits<float>::max();
      float rock = 0.0f;
      if (rock_under(m, I_, L_, p, m.CROSLOC(J, p), rock)) floor_[p] = rock;
    }
    for (int32_t p = 3; p <= last_; ++p) slot_[p] = !dry_[p] && slot(p);
  }

  void hold() {
    if (last_ < 4) return;
    const float slope = slope_;
    for (int s = 0; s < kMostSweeps; ++s) {
      bool slid = false;
      if (s % 2 == 0) {
        for (int32_t p = 3; p < last_; ++p) slid = ease(p, p + 1, slope) || slid;
      } else {
        for (int32_t p = last_ - 1; p >= 3; --p) slid = ease(p, p + 1, slope) || slid;
      }
      if (!slid) return;
    }
  }

 private:
  float was(int32_t p) const { return before_[p - 3]; }

  // The slope between cells p and q = p + 1, eased to what it may be; true when it was. A dry
  // point counts only beside a cell the step left a wetted slot (past the slope to both its
  // neighbours), which its bank then slides into.
  bool ease(int32_t p, int32_t q, float slope) {
    if (held_[p] || held_[q] || (dry_[p] && dry_[q])) return false;
    const float zp = m_.BOTTOM(J_, p), zq = m_.BOTTOM(J_, q);
    if ((dry_[p] || dry_[q]) && !slot_[dry_[p] ? q : p]) return false;
    if (zp == was(p) && zq == was(q)) return false;  // the step moved neither
    const float run = m_.CROSLOC(J_, q) - m_.CROSLOC(J_, p);
    if (!(run > 0.0f)) return false;
    const int32_t hi = zp > zq ? p : q, lo = hi == p ? q : p;
    const float drop = m_.BOTTOM(J_, hi) - m_.BOTTOM(J_, lo);
    const float allowed = std::max(slope * run, was(hi) - was(lo));
    if (!(drop > allowed + kSlopeTolerance)) return false;
    const float wh = point_width(m_, J_, hi, last_), wl = point_width(m_, J_, lo, last_);
    if (!(wh > 0.0f) || !(wl > 0.0f)) return false;
    float sink = (drop - allowed) * wl / (wh + wl);
    sink = std::min(sink, m_.BOTTOM(J_, hi) - floor_[hi]);
    if (!(sink > 0.0f)) return false;
    const float rise = sink * wh / wl;
    set_point_level(m_, at_, J_, hi, shifted_level(point_level(m_, at_, J_, hi), -sink));
    set_point_level(m_, at_, J_, lo, shifted_level(point_level(m_, at_, J_, lo), rise));
    slide_layers(hi, lo, sink, rise);
    return true;
  }

  // Whether cell w stands below each of its neighbours (a section's end cell has one) by more
  // than the slope allows over the run to it: a slot.
  bool slot(int32_t w) const {
    const auto below = [&](int32_t n) {
      const float run = std::fabs(m_.CROSLOC(J_, n) - m_.CROSLOC(J_, w));
      return m_.BOTTOM(J_, n) - m_.BOTTOM(J_, w) > slope_ * run;
    };
    return (w == 3 || below(w - 1)) && (w == last_ || below(w + 1));
  }

  // The material of thickness `sink` leaves the layers of cell hi and enters those of cell lo
  // as thickness `rise` (the same volume over the lower point's width).
  void slide_layers(int32_t hi, int32_t lo, float sink, float rise) {
    if (m_.FIXBED != 0 || !(althk_ > 0.0f) || nfrac_ < 1) return;
    Column from = column(m_, J_, hi, nfrac_);
    Column to = column(m_, J_, lo, nfrac_);
    const Classes taken = take_top(from, sink, below_, nfrac_);
    Classes put{};
    for (int32_t k = 0; k < nfrac_; ++k) put[k] = taken[k] * (rise / sink);
    put_top(to, put, rise, nfrac_);
    store(m_, J_, hi, from, althk_, nfrac_);
    store(m_, J_, lo, to, althk_, nfrac_);
  }

  Model& m_;
  int32_t J_;
  const float* before_;
  int32_t last_;
  RestPlace at_;
  int32_t I_ = 0, L_ = 0, nfrac_ = 0;
  float althk_ = 0.0f;
  Classes below_{};
  // Set and read for cells 3..last only.
  std::array<bool, JCELLS + 1> held_;  // on a rule of its own (pier hole, rock)
  std::array<bool, JCELLS + 1> dry_;   // at or above the water surface
  std::array<bool, JCELLS + 1> slot_;  // a wetted slot as the step left it
  const float slope_ = std::tan(physics::kReposeAngle * std::numbers::pi_v<float> / 180.0f);
  std::array<float, JCELLS + 1> floor_;
};

}  // namespace

BedLevels bed_levels(const Model& m) {
  BedLevels b;
  const int32_t nsec = std::clamp(m.NSECW, 0, JIMAX);
  b.first.reserve(static_cast<std::size_t>(nsec));
  for (int32_t J = 1; J <= nsec; ++J) {
    b.first.push_back(b.z.size());
    for (int32_t p = 3; p <= last_point_cell(m, J); ++p) b.z.push_back(m.BOTTOM(J, p));
  }
  return b;
}

void hold_repose(Model& m, const BedLevels& before) {
  if (m.FIXBED != 0) return;
  const int32_t nsec =
      std::min(std::clamp(m.NSECW, 0, JIMAX), static_cast<int32_t>(before.first.size()));
  for (int32_t J = 1; J <= nsec; ++J) {
    const std::size_t from = before.first[static_cast<std::size_t>(J - 1)];
    const std::size_t to = static_cast<std::size_t>(J) < before.first.size()
                               ? before.first[static_cast<std::size_t>(J)]
                               : before.z.size();
    // A section whose point count changed in the step (none does) is left alone.
    if (to - from != static_cast<std::size_t>(std::max(last_point_cell(m, J) - 2, 0))) continue;
    SectionSlopes(m, J, before.z.data() + from).hold();
  }
}

bool point_on_own_rule(const Model& m, int32_t I, int32_t L, int32_t p, float z) {
  if (I < 1 || I > JIMAX || L < 1 || L > JLINKS) return false;
  if (m.pier_cut(I, L, p) > 0.0f) return true;
  if (m.release == Release::v36 && m.IBRID(I, L) == 1) return true;
  const int32_t rock_points = static_cast<int32_t>(m.ROCKBOTTOM(I, L, 1));
  return p <= rock_points + 2 && z <= m.ROCKBOTTOM(I, L, p);
}

}  // namespace corvala
