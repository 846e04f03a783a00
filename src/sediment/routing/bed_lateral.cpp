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

// The most area (ft2) the points of tube s may take: none may rise above the water surface.
float room_to_rise(const Model& m, int32_t J, const TubePoints& s) {
  float rise = std::numeric_limits<float>::max();
  for (int32_t i = 0; i < s.n; ++i)
    rise = std::min(rise, m.WSE(J) - m.BOTTOM(J, s.cells[static_cast<std::size_t>(i)]));
  return rise * s.width;
}

// The most area (ft2) the points of tube s may give: none may sink below the lower bed limit.
float room_to_sink(const Model& m, int32_t J, const TubePoints& s) {
  if (m.CBLI(J) == 0.0f) return std::numeric_limits<float>::max();
  float sink = std::numeric_limits<float>::max();
  for (int32_t i = 0; i < s.n; ++i)
    sink = std::min(sink, m.BOTTOM(J, s.cells[static_cast<std::size_t>(i)]) - m.CBLI(J));
  return sink * s.width;
}

// The points of tube s give bed of area `area` (ft2 of the section) evenly, sinking; returns
// the area of each class taken off their tops.
Classes lower_tube(Model& m, int32_t J, const TubePoints& s, float area) {
  const RestPlace at = rest_place(m, J);
  const int32_t n = class_count(m);
  const float sink = area / s.width;
  const float althk = active_layer_thickness(m, J);
  const bool layers = n >= 1 && althk > 0.0f;
  const Classes below = bed_below(m, J);
  const int32_t last = last_point_cell(m, J);
  Classes taken{};  // ft2 of each class
  for (int32_t i = 0; i < s.n; ++i) {
    const int32_t p = s.cells[static_cast<std::size_t>(i)];
    set_point_level(m, at, J, p, shifted_level(point_level(m, at, J, p), -sink));
    if (!layers) continue;
    Column c = column(m, J, p, n);
    const Classes top = take_top(c, sink, below, n);
    store(m, J, p, c, althk, n);
    const float w = point_width(m, J, p, last);
    for (int32_t k = 0; k < n; ++k) taken[k] = taken[k] + top[k] * w;
  }
  return taken;
}

// The points of tube s take bed of area `area` (ft2 of the section) evenly, rising, the classes
// in the shares of `put` laid on their tops.
void raise_tube(Model& m, int32_t J, const TubePoints& s, float area, const Classes& put) {
  const RestPlace at = rest_place(m, J);
  const int32_t n = class_count(m);
  const float rise = area / s.width;
  const float althk = active_layer_thickness(m, J);
  const float sum = total(put, n);
  const bool layers = n >= 1 && althk > 0.0f && sum > 0.0f;
  Classes top{};  // what each point's top takes of each class
  if (layers)
    for (int32_t k = 0; k < n; ++k) top[k] = rise * put[k] / sum;
  for (int32_t i = 0; i < s.n; ++i) {
    const int32_t p = s.cells[static_cast<std::size_t>(i)];
    set_point_level(m, at, J, p, shifted_level(point_level(m, at, J, p), rise));
    if (!layers) continue;
    Column c = column(m, J, p, n);
    put_top(c, top, rise, n);
    store(m, J, p, c, althk, n);
  }
}

// The exchange over the boundary between tubes a and b = a + 1 of working section J over the
// step: two tubes alone would move (a's change - b's change) * relaxed / spread ft2 from a to b,
// drawing towards each other without passing, the volume kept.
struct Boundary {
  float relaxed = 0.0f;  // 1 - exp(-decay)
  float spread = 1.0f;   // 1 / width of a + 1 / width of b
};

Boundary boundary_rate(const Model& m, int32_t J, int32_t t, int32_t I, int32_t L,
                       const TubePoints& a, const TubePoints& b) {
  const float run = b.centre - a.centre;
  if (!(a.width > 0.0f) || !(b.width > 0.0f) || !(run > 0.0f)) return {};
  const float load = 0.5f * (bed_load_per_width(m, J, t, I, L, a.width) +
                             bed_load_per_width(m, J, t + 1, I, L, b.width));
  // The difference of the two changes decays at this rate (per step) while the volume is kept.
  const float spread = 1.0f / a.width + 1.0f / b.width;
  const float decay = physics::kLateralSlopeFactor * load / run * spread;
  return {1.0f - std::exp(-decay), spread};
}

// The area (ft2) crossing each boundary t (from tube t to t + 1 where positive), all formed from
// the same bed: each boundary relaxes its pair exactly, one after another, once from the first
// tube and once from the last, on the tubes' changes alone; the two sweeps are mirror images of
// each other and their mean is the exchange, so a section symmetric about its axis stays so.
void exchange_areas(const std::array<TubePoints, JNTUBE + 1>& tube,
                    const std::array<Boundary, JNTUBE + 1>& rate, int32_t ntube,
                    std::array<float, JNTUBE + 1>& area) {
  const auto sweep = [&](int32_t first, int32_t step, std::array<float, JNTUBE + 1>& moved) {
    std::array<float, JNTUBE + 1> change{};
    for (int32_t t = 1; t <= ntube; ++t) change[t] = tube[t].change;
    for (int32_t t = first; t >= 1 && t < ntube; t += step) {
      const Boundary& r = rate[t];
      moved[t] = (change[t] - change[t + 1]) * r.relaxed / r.spread;
      if (!(r.relaxed > 0.0f)) continue;
      change[t] = change[t] - moved[t] / tube[t].width;
      change[t + 1] = change[t + 1] + moved[t] / tube[t + 1].width;
    }
  };
  std::array<float, JNTUBE + 1> down{}, up{};
  sweep(1, 1, down);
  sweep(ntube - 1, -1, up);
  for (int32_t t = 1; t < ntube; ++t) area[t] = 0.5f * (down[t] + up[t]);
}

// Tube t gives to or takes from its neighbour over boundary t: the giver where area[t] > 0 is t.
int32_t giver(const std::array<float, JNTUBE + 1>& area, int32_t t) {
  return area[t] > 0.0f ? t : t + 1;
}
int32_t taker(const std::array<float, JNTUBE + 1>& area, int32_t t) {
  return area[t] > 0.0f ? t + 1 : t;
}

// The area (ft2, >= 0) each boundary moves: what it asks, within the room of its two tubes to
// give and to take, each room read from the bed the step left and shared among a tube's
// boundaries in proportion to what each asks.
std::array<float, JNTUBE + 1> bounded_areas(const Model& m, int32_t J,
                                            const std::array<TubePoints, JNTUBE + 1>& tube,
                                            const std::array<float, JNTUBE + 1>& area,
                                            int32_t ntube) {
  std::array<float, JNTUBE + 1> gives{}, takes{}, moved{};
  for (int32_t t = 1; t < ntube; ++t) {
    gives[giver(area, t)] = gives[giver(area, t)] + std::fabs(area[t]);
    takes[taker(area, t)] = takes[taker(area, t)] + std::fabs(area[t]);
  }
  for (int32_t t = 1; t < ntube; ++t) {
    const float asked = std::fabs(area[t]);
    if (!(asked > 0.0f)) continue;
    const int32_t from = giver(area, t), to = taker(area, t);
    const float sink = room_to_sink(m, J, tube[from]) * (asked / gives[from]);
    const float rise = room_to_rise(m, J, tube[to]) * (asked / takes[to]);
    moved[t] = std::max(std::min({asked, sink, rise}), 0.0f);
  }
  return moved;
}

// Every boundary of working section J exchanges bed formed from the same bed, the one the step
// left, so that a section symmetric about its axis stays so: every tube first gives from the
// top of that bed, and only then takes what its neighbours gave, so the order of the
// boundaries changes nothing.
void slide_section(Model& m, int32_t J, int32_t ntube, int32_t I, int32_t L) {
  std::array<TubePoints, JNTUBE + 1> tube;
  for (int32_t t = 1; t <= ntube; ++t) tube[t] = tube_points(m, J, t, I, L);
  std::array<Boundary, JNTUBE + 1> rate{};
  for (int32_t t = 1; t < ntube; ++t) rate[t] = boundary_rate(m, J, t, I, L, tube[t], tube[t + 1]);
  std::array<float, JNTUBE + 1> area{};
  exchange_areas(tube, rate, ntube, area);
  const std::array<float, JNTUBE + 1> moved = bounded_areas(m, J, tube, area, ntube);

  std::array<float, JNTUBE + 1> given{}, taken{};
  for (int32_t t = 1; t < ntube; ++t) {
    given[giver(area, t)] = given[giver(area, t)] + moved[t];
    taken[taker(area, t)] = taken[taker(area, t)] + moved[t];
  }
  std::array<Classes, JNTUBE + 1> off{};  // ft2 of each class each tube gives
  for (int32_t t = 1; t <= ntube; ++t)
    if (given[t] > 0.0f) off[t] = lower_tube(m, J, tube[t], given[t]);
  // Each boundary carries its share of what its giving tube gave.
  const int32_t n = class_count(m);
  std::array<Classes, JNTUBE + 1> on{};
  for (int32_t t = 1; t < ntube; ++t) {
    if (!(moved[t] > 0.0f)) continue;
    const int32_t from = giver(area, t), to = taker(area, t);
    for (int32_t k = 0; k < n; ++k) on[to][k] = on[to][k] + off[from][k] * (moved[t] / given[from]);
  }
  for (int32_t t = 1; t <= ntube; ++t)
    if (taken[t] > 0.0f) raise_tube(m, J, tube[t], taken[t], on[t]);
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
    slide_section(m, J, ntube, I, L);
  }
}

}  // namespace corvala
