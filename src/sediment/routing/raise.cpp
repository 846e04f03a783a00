#include "sediment/routing/raise.h"

#include <algorithm>
#include <cmath>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/point_floor.h"

namespace corvala {
namespace {

// The shift of one point below the water surface. The rock floor under the point and the
// local scour ramps beside bridge piers act on the shifted point here.
void shift_point(Model& m, RestPlace at, int32_t J, int32_t p, float dz) {
  set_point_level(m, at, J, p, shifted_level(point_level(m, at, J, p), dz));
}

// A point that a rule set elsewhere than its shift took keeps no remainder.
void settle_rest(Model& m, RestPlace at, int32_t J, int32_t p, float shifted_to) {
  if (m.BOTTOM(J, p) != shifted_to && at.I != 0) m.bed_rest(at.I, at.L, p) = 0.0f;
}

template <class Limit>
void move_tube(Model& m, const TubeCells& cells, int32_t J, int32_t T, float dz, PointMove move,
               Limit limit) {
  m.NSTUBE1 = m.nstube + 1;
  PointRules r = point_rules(m, J, move);
  const RestPlace at = rest_place(m, J);
  for (int32_t p = cells.first; p <= cells.last; ++p) {
    if (!moves_with_tube(m, cells, J, T, p)) continue;
    const float z0 = m.BOTTOM(J, p);
    float shifted_to = z0;
    if (z0 < m.WSE(J)) {
      shift_point(m, at, J, p, dz);
      shifted_to = m.BOTTOM(J, p);
      floor_and_ramps(m, r, J, T, p);
    }
    limit(r, p, z0);
    settle_rest(m, at, J, p, shifted_to);
  }
}

}  // namespace

RestPlace rest_place(const Model& m, int32_t J) {
  RestPlace at;
  const int32_t I = m.CURLINK >= 1 && m.CURLINK <= JLINKS ? net_section(m, J) : 0;
  if (I >= 1 && I <= JIMAX) {
    at.I = I;
    at.L = m.CURLINK;
  }
  return at;
}

PointLevel point_level(const Model& m, int32_t J, int32_t p) {
  return point_level(m, rest_place(m, J), J, p);
}

void set_point_level(Model& m, int32_t J, int32_t p, PointLevel at) {
  set_point_level(m, rest_place(m, J), J, p, at);
}

PointLevel shifted_level(PointLevel at, float dz) {
  const double sum = at.exact() + static_cast<double>(dz);
  PointLevel to;
  to.z = static_cast<float>(sum);
  to.rest = static_cast<float>(sum - static_cast<double>(to.z));
  return to;
}

TubeCells tube_cells(const Model& m, int32_t J, int32_t T) {
  TubeCells c;
  c.last = std::min(static_cast<int32_t>(m.BOTTOM(J, 1)) + 2, JCELLS - 1);
  c.bounded = true;
  for (int32_t p = 3; p <= c.last; ++p) {
    const float x = m.CROSLOC(J, p);
    if (point_in_tube(m, J, T, x)) {
      c.bounded = false;
      c.first = p;
      return c;
    }
    if (x < m.YLOC(J, T)) c.left = p;
    if (x > m.YLOC(J, T + 1) && c.right == 0) c.right = p;
  }
  // Bounded: the nearer of the two bounding cells that exist, past the last cell without any.
  c.first = c.last + 1;
  if (c.left != 0) c.first = std::min(c.first, c.left);
  if (c.right != 0) c.first = std::min(c.first, c.right);
  return c;
}

float point_width(const Model& m, int32_t J, int32_t p, int32_t last) {
  const float right = m.CROSLOC(J, std::min(p + 1, last));
  const float left = m.CROSLOC(J, std::max(p - 1, 3));
  return 0.5f * std::fabs(right - left);
}

void RAISE(Model& m, int32_t J, int32_t T, float DZ) { RAISE(m, tube_cells(m, J, T), J, T, DZ); }

void RAISE(Model& m, const TubeCells& c, int32_t J, int32_t T, float DZ) {
  move_tube(m, c, J, T, DZ, PointMove::raise, [&](const PointRules& r, int32_t p, float z0) {
    // A deposit deeper than the flow fills the point up to the water surface; the rest of
    // it travels on with the load.
    if (m.BOTTOM(J, p) > m.WSE(J)) {
      m.BOTTOM(J, p) = std::max(z0, m.WSE(J));
      point_change_dropped(m, r, p);
    }
    // A blank limit field (0.0) sets no limit: otherwise every bed would be cut to datum.
    if (m.CBHI(J) != 0.0f && m.BOTTOM(J, p) > m.CBHI(J)) m.BOTTOM(J, p) = m.CBHI(J);
  });
}

void DEEPEN(Model& m, int32_t J, int32_t T, float DZ) { DEEPEN(m, tube_cells(m, J, T), J, T, DZ); }

void DEEPEN(Model& m, const TubeCells& c, int32_t J, int32_t T, float DZ) {
  move_tube(m, c, J, T, -DZ, PointMove::deepen, [&](const PointRules&, int32_t p, float) {
    if (m.CBLI(J) != 0.0f && m.BOTTOM(J, p) <= m.CBLI(J)) m.BOTTOM(J, p) = m.CBLI(J);
  });
}

}  // namespace corvala
