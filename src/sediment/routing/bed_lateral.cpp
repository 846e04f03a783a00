#include "sediment/routing/bed_lateral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/bed_column.h"
#include "sediment/routing/point_floor.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/sedlod.h"
#include "sediment/routing/timestp.h"
#include "state/physics.h"

namespace corvala {
namespace {

// The wetted points of one tube of a working section, their bed width, their mean change since
// the run began and their mean station.
struct TubePoints {
  std::array<int32_t, JCELLS> cells{};
  int32_t n = 0;
  float width = 0.0f;   // ft
  float change = 0.0f;  // ft
  float centre = 0.0f;  // ft
};

TubePoints tube_points(const Model& m, int32_t J, int32_t t, int32_t I, int32_t L) {
  TubePoints s;
  const int32_t last = last_point_cell(m, J);
  double wz = 0.0, wx = 0.0;
  for (int32_t p = 3; p <= last; ++p) {
    const float x = m.CROSLOC(J, p);
    if (!point_in_tube(m, J, t, x) || !(m.BOTTOM(J, p) < m.WSE(J))) continue;
    const float w = point_width(m, J, p, last);
    if (!(w > 0.0f)) continue;
    s.cells[static_cast<std::size_t>(s.n++)] = p;
    s.width = s.width + w;
    wz += static_cast<double>(w) * (static_cast<double>(m.BOTTOM(J, p)) - m.BEDSTART(I, L, p));
    wx += static_cast<double>(w) * x;
  }
  if (s.width > 0.0f) {
    s.change = static_cast<float>(wz / s.width);
    s.centre = static_cast<float>(wx / s.width);
  }
  return s;
}

// The load of tube t per unit width as bed volume moved over the step (ft3 per ft per ft).
float bed_load_per_width(const Model& m, int32_t J, int32_t t, int32_t I, int32_t L, float width) {
  const float solids = sediment_volume(m, std::fabs(m.QSTUBE(I, L, t)));
  return solids / (1.0f - m.POROS) / std::max(m.WIDST(J, t), width);
}

// The most area (ft2) the points of `from` may give to those of `to`: no receiving point above
// the water surface, no giving point below the lower bed limit.
float room_for(const Model& m, int32_t J, const TubePoints& from, const TubePoints& to) {
  float rise = std::numeric_limits<float>::max(), sink = rise;
  for (int32_t i = 0; i < to.n; ++i)
    rise = std::min(rise, m.WSE(J) - m.BOTTOM(J, to.cells[static_cast<std::size_t>(i)]));
  if (m.CBLI(J) != 0.0f)
    for (int32_t i = 0; i < from.n; ++i)
      sink = std::min(sink, m.BOTTOM(J, from.cells[static_cast<std::size_t>(i)]) - m.CBLI(J));
  return std::max(std::min(rise * to.width, sink * from.width), 0.0f);
}

// Bed of area `area` (ft2 of the section) leaves the points of `from` evenly and enters those
// of `to`, the classes taken off the giving points' tops put on the receiving points' tops.
void move_bed(Model& m, int32_t J, const TubePoints& from, const TubePoints& to, float area) {
  const RestPlace at = rest_place(m, J);
  const int32_t n = class_count(m);
  const float sink = area / from.width, rise = area / to.width;
  const float althk = active_layer_thickness(m, J);
  const bool layers = n >= 1 && althk > 0.0f;
  const Classes below = bed_below(m, J);
  const int32_t last = last_point_cell(m, J);
  Classes moved{};  // ft2 of each class
  for (int32_t i = 0; i < from.n; ++i) {
    const int32_t p = from.cells[static_cast<std::size_t>(i)];
    set_point_level(m, at, J, p, shifted_level(point_level(m, at, J, p), -sink));
    if (!layers) continue;
    Column c = column(m, J, p, n);
    const Classes taken = take_top(c, sink, below, n);
    store(m, J, p, c, althk, n);
    const float w = point_width(m, J, p, last);
    for (int32_t k = 0; k < n; ++k) moved[k] = moved[k] + taken[k] * w;
  }
  const float sum = total(moved, n);
  for (int32_t i = 0; i < to.n; ++i) {
    const int32_t p = to.cells[static_cast<std::size_t>(i)];
    set_point_level(m, at, J, p, shifted_level(point_level(m, at, J, p), rise));
    if (!layers || !(sum > 0.0f)) continue;
    Column c = column(m, J, p, n);
    Classes put{};
    for (int32_t k = 0; k < n; ++k) put[k] = rise * moved[k] / sum;
    put_top(c, put, rise, n);
    store(m, J, p, c, althk, n);
  }
}

// The boundary between tubes t and t + 1 of working section J.
void slide_at_boundary(Model& m, int32_t J, int32_t t, int32_t I, int32_t L) {
  const TubePoints a = tube_points(m, J, t, I, L), b = tube_points(m, J, t + 1, I, L);
  const float run = b.centre - a.centre;
  if (!(a.width > 0.0f) || !(b.width > 0.0f) || !(run > 0.0f)) return;
  const float load = 0.5f * (bed_load_per_width(m, J, t, I, L, a.width) +
                             bed_load_per_width(m, J, t + 1, I, L, b.width));
  // The difference of the two changes decays at this rate (per step) while the volume is kept.
  const float spread = 1.0f / a.width + 1.0f / b.width;
  const float decay = physics::kLateralSlopeFactor * load / run * spread;
  const float diff = a.change - b.change;
  float area = std::fabs(diff) * (1.0f - std::exp(-decay)) / spread;
  const TubePoints& from = diff > 0.0f ? a : b;
  const TubePoints& to = diff > 0.0f ? b : a;
  area = std::min(area, room_for(m, J, from, to));
  if (area > 0.0f) move_bed(m, J, from, to, area);
}

}  // namespace

void slide_across_tubes(Model& m) {
  if (m.FIXBED != 0 || m.nstube < 2) return;
  const int32_t L = m.CURLINK;
  if (L < 1 || L > JLINKS || m.BEDSTARTN(L) == 0) return;
  const int32_t nsec = std::clamp(m.NSECW, 0, JIMAX);
  const int32_t ntube = std::clamp(m.nstube, 0, JNTUBE);
  for (int32_t J = 1; J <= nsec; ++J) {
    const int32_t I = net_section(m, J);
    if (I < 1 || I > JIMAX) continue;
    if (rock_record_at(m, I, L) != 0 || bridge_record_at(m, I, L) != 0) continue;
    for (int32_t t = 1; t < ntube; ++t) slide_at_boundary(m, J, t, I, L);
  }
}

}  // namespace corvala
