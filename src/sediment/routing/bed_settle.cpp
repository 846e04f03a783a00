#include "sediment/routing/bed_settle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/point_floor.h"
#include "sediment/routing/raise.h"

namespace corvala {
namespace {

// Shares of the size classes in a volume taken from or given to the bed outside the
// booking: the section's active layer, else its bed fractions, else equal shares.
float class_share(const Model& m, int32_t j, int32_t k) {
  float pn = 0.0f;
  float p = 0.0f;
  for (int32_t kk = 1; kk <= m.NFRAC; ++kk) {
    pn = pn + std::fmax(m.PN(j, kk), 0.0f);
    p = p + std::fmax(m.P(j, kk), 0.0f);
  }
  if (pn > 0.0f) return std::fmax(m.PN(j, k), 0.0f) / pn;
  if (p > 0.0f) return std::fmax(m.P(j, k), 0.0f) / p;
  return 1.0f / static_cast<float>(m.NFRAC);
}

// Relative size, against the terms, of a sum that their float rounding cannot tell from zero.
constexpr float kCancel = 32.0f * std::numeric_limits<float>::epsilon();

// The load leaving section j takes `extra` (ft3 of solids) less than the booking left it:
// the part that undoes the booking goes back class by class as booked, the rest in the
// composition of the bed.
void hand_to_load(Model& m, int32_t j, float booked, float extra, float be_booked) {
  if (booked != 0.0f && extra * booked < 0.0f) {
    const float undone = std::fabs(extra) <= std::fabs(booked) ? -extra : booked;
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      const float load = m.QBN(j, k), back = undone * (m.DBE(k) / be_booked);
      // A load whose booking is undone to within the rounding of the two is none.
      const bool cancels = std::fabs(load + back) <= kCancel * (std::fabs(load) + std::fabs(back));
      m.QBN(j, k) = cancels ? 0.0f : load + back;
    }
    extra = extra + undone;
  }
  if (extra == 0.0f) return;
  for (int32_t k = 1; k <= m.NFRAC; ++k) m.QBN(j, k) = m.QBN(j, k) - extra * class_share(m, j, k);
}

// The network section of working section j when its points carry pier holes (release 3.8
// with pier scour and a bridge record there), else 0.
int32_t pier_section(const Model& m, int32_t j) {
  if (m.release != Release::v38 || m.IPIER == 0) return 0;
  const int32_t I = net_section(m, j);
  if (I < 1 || I > JIMAX || bridge_record_at(m, I, m.CURLINK) == 0) return 0;
  return I;
}

// The pier holes cut into the tube's points by the move just made (the points whose kept cut
// in pier_cut grew past `cut_before`, as far as they went below `planned`, where the plain
// shift would have left them) are billed to the section's own bed: the tube's wetted points,
// the holes with them, rise by the holes' area over their width. The scoured grains settle in
// the section instead of leaving it all in one step, where they would dam the sections below.
void bill_pier_holes(Model& m, const TubeCells& c, int32_t j, int32_t T, int32_t I,
                     const std::array<float, JCELLS>& cut_before,
                     const std::array<float, JCELLS>& planned) {
  float area = 0.0f;
  for (int32_t p = 3; p <= c.last; ++p) {
    if (!(m.pier_cut(I, m.CURLINK, p) > cut_before[p])) continue;
    const float deeper = planned[p] - m.BOTTOM(j, p);
    if (deeper > 0.0f) area = area + deeper * point_width(m, j, p, c.last);
  }
  const float width = tube_bed(m, c, j, T).width;
  if (area > 0.0f && width > 0.0f) RAISE(m, c, j, T, area / width);
}

}  // namespace

float solids_per_width(const Model& m, float dx1, float dx2) {
  return (1.0f - m.POROS) * 0.5f * (dx1 + dx2);
}

TubeBed tube_bed(const Model& m, const TubeCells& c, int32_t j, int32_t T) {
  const bool limited = m.CBLI(j) != 0.0f;
  TubeBed bed;
  bed.room = std::numeric_limits<float>::max();
  bool wetted = false;
  for (int32_t p = c.first; p <= c.last; ++p) {
    if (!moves_with_tube(m, c, j, T, p) || !(m.BOTTOM(j, p) < m.WSE(j))) continue;
    bed.width = bed.width + point_width(m, j, p, c.last);
    if (limited) bed.room = std::min(bed.room, m.BOTTOM(j, p) - m.CBLI(j));
    wetted = true;
  }
  if (limited) bed.room = wetted ? std::max(bed.room, 0.0f) : 0.0f;
  return bed;
}

void settle_section(Model& m, int32_t j, int32_t T, const ContinuityPath& path, float be_booked) {
  const float A = path.A;
  const TubeCells& c = path.cells;
  // Only the cells of the tube's points, 3..last, are set and read.
  // (Plain float arrays: a PointLevel array would be cleared whole at every call.)
  std::array<float, JCELLS> before_z;
  std::array<float, JCELLS> before_rest;
  std::array<bool, JCELLS> wet;
  const RestPlace at = rest_place(m, j);
  for (int32_t p = 3; p <= c.last; ++p) {
    const PointLevel level = point_level(m, at, j, p);
    before_z[p] = level.z;
    before_rest[p] = level.rest;
    wet[p] = moves_with_tube(m, c, j, T, p) && level.z < m.WSE(j);
  }
  const float dz = std::fabs(m.BE(j));
  const float shift = m.BE(j) >= 0.0f ? dz : -dz;
  const int32_t piers = pier_section(m, j);
  std::array<float, JCELLS> cut_before;
  std::array<float, JCELLS> planned;
  if (piers != 0) {
    for (int32_t p = 3; p <= c.last; ++p) {
      cut_before[p] = m.pier_cut(piers, m.CURLINK, p);
      planned[p] = wet[p] ? before_z[p] + shift : before_z[p];
    }
  }
  if (m.FIXBED == 0) {
    if (m.BE(j) >= 0.0f) {
      RAISE(m, c, j, T, dz);
    } else {
      DEEPEN(m, c, j, T, dz);
    }
    if (piers != 0) bill_pier_holes(m, c, j, T, piers, cut_before, planned);
  }
  // What the points did beside the plain shift of the wetted ones: stopped short, cut
  // deeper, or not moved at all.
  // Elevations with their remainders, so that a point held where its shift would have left it
  // departs by nothing.
  float departure = 0.0f;
  // A fixed bed moves no point: the whole booking goes back to the load, taken from the
  // booking itself (elevations rounded to a float's last place would leave part of a small
  // shift booked, which a load of nothing would then print as negative).
  const bool fixed = m.FIXBED != 0;
  for (int32_t p = 3; !fixed && p <= c.last; ++p) {
    const PointLevel now = point_level(m, at, j, p);
    PointLevel planned;
    planned.z = before_z[p];
    planned.rest = before_rest[p];
    if (wet[p]) planned = shifted_level(planned, shift);
    if (now.z != planned.z || now.rest != planned.rest) {
      const auto off = static_cast<float>(now.exact() - planned.exact());
      departure = departure + off * point_width(m, j, p, c.last);
    }
  }
  const float booked = be_booked * A;
  const float extra = fixed ? -booked : (m.BE(j) - be_booked) * A + departure * path.solids;
  if (extra == 0.0f) return;
  hand_to_load(m, j, booked, extra, be_booked);
  if (A > 0.0f) m.BE(j) = extra == -booked ? 0.0f : be_booked + extra / A;
}

}  // namespace corvala
