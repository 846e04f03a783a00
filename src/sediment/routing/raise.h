// Vertical change of the points of one stream tube of a working section: RAISE lifts the
// wetted points by a deposit, DEEPEN lowers them by a scour, each within the section's
// bed-elevation limits (and RAISE below the water surface).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Whether the point at station x lies in tube T of working section J (ends inclusive).
inline bool point_in_tube(const Model& m, int32_t J, int32_t T, float x) {
  return m.YLOC(J, 1) <= x && x <= m.YLOC(J, m.nstube + 1) && m.YLOC(J, T) <= x &&
         x <= m.YLOC(J, T + 1);
}

// The point cells through which tube T of working section J changes its bed: the points that
// lie in the tube or, for a tube with no point inside it, the two points that bound it.
struct TubeCells {
  int32_t last = 0;      // last point cell of the section (NP + 2)
  bool bounded = false;  // the tube holds no point: it acts through `left` and `right`
  int32_t left = 0;      // nearest point cell left of the tube (0: none)
  int32_t right = 0;     // nearest point cell right of the tube (0: none)
  int32_t first = 3;     // no cell before this one moves with the tube
};
TubeCells tube_cells(const Model& m, int32_t J, int32_t T);
inline bool moves_with_tube(const Model& m, const TubeCells& c, int32_t J, int32_t T, int32_t p) {
  if (c.bounded) return p == c.left || p == c.right;
  return point_in_tube(m, J, T, m.CROSLOC(J, p));
}

// Horizontal width of bed that point cell p stands for: half the run to each neighbouring
// point, so a vertical wall counts nothing. A change dz of the point changes the section's
// area below any fixed level by dz times this width.
float point_width(const Model& m, int32_t J, int32_t p, int32_t last);

// A point's elevation and the part of its shifts the elevation does not resolve; the bed the
// sediment moved is the sum of the two.
struct PointLevel {
  float z = 0.0f;
  float rest = 0.0f;
  double exact() const { return static_cast<double>(z) + static_cast<double>(rest); }
};
// Where the remainders of working section J's points stand in the network array: its network
// section and link, or I = 0 for a working section that is no section of the current link.
struct RestPlace {
  int32_t I = 0;
  int32_t L = 0;
};
RestPlace rest_place(const Model& m, int32_t J);
inline PointLevel point_level(const Model& m, RestPlace at, int32_t J, int32_t p) {
  PointLevel level;
  level.z = m.BOTTOM(J, p);
  if (at.I != 0) level.rest = m.bed_rest(at.I, at.L, p);
  return level;
}
inline void set_point_level(Model& m, RestPlace at, int32_t J, int32_t p, PointLevel level) {
  m.BOTTOM(J, p) = level.z;
  if (at.I != 0) m.bed_rest(at.I, at.L, p) = level.rest;
}
PointLevel point_level(const Model& m, int32_t J, int32_t p);
void set_point_level(Model& m, int32_t J, int32_t p, PointLevel at);
// The level after a shift by dz: the elevation nearest the sum, the remainder beside it.
PointLevel shifted_level(PointLevel at, float dz);

// Points of tube T of working section J (tube_cells) below the water surface rise by DZ (ft, >= 0).
// A point the rise would lift above the water surface rises only to it (the caller hands the rest
// of the deposit on with the load); every point of the tube is then held at or below CBHI(J).
void RAISE(Model& m, int32_t J, int32_t T, float DZ);
// The same for the cells `c` tube_cells gives for the section's present points.
void RAISE(Model& m, const TubeCells& c, int32_t J, int32_t T, float DZ);

// Points of tube T of working section J below the water surface sink by DZ (ft, >= 0);
// every point of the tube ending at or below CBLI(J) is set to CBLI(J).
void DEEPEN(Model& m, int32_t J, int32_t T, float DZ);
void DEEPEN(Model& m, const TubeCells& c, int32_t J, int32_t T, float DZ);

}  // namespace corvala
