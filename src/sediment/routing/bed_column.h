// The bed layers of the points of a working section, as the bed-slope rules move bed from
// one point to another: what is taken off the top of a point and put on top of another.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "state/model.h"

namespace corvala {

using Classes = std::array<float, JNFRAC>;

inline int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

// The last point cell of working section J (NP + 2), held within the cell arrays so that the
// neighbour p + 1 of the last point (the right wall) stays inside them.
inline int32_t last_point_cell(const Model& m, int32_t J) {
  return std::min(static_cast<int32_t>(m.BOTTOM(J, 1)) + 2, JCELLS - 1);
}

float total(const Classes& c, int32_t n);

// The bed layers of one point: thickness of every class in its active and inactive layer.
struct Column {
  Classes active{};
  Classes inactive{};
};

Column column(const Model& m, int32_t J, int32_t p, int32_t n);
// Stores the layers of point cell p, its fractions those of the active layer of thickness althk.
void store(Model& m, int32_t J, int32_t p, const Column& c, float althk, int32_t n);

// The fractions of the bed below the layers of working section J (its bed fractions).
Classes bed_below(const Model& m, int32_t J);

// Takes thickness d off the top of a point's bed: the active layer first, then the inactive
// layer, then the bed below (fractions `below`); the active layer is made up again to its
// thickness from the inactive layer and then from the bed below. Returns the classes taken.
Classes take_top(Column& c, float d, const Classes& below, int32_t n);

// Puts the classes `put` (total d) on top of a point's bed: the active layer keeps its
// thickness, taking the deposit and passing as much of its old mixture down to the inactive
// layer (all of it, with the rest of the deposit, when the deposit is the thicker).
void put_top(Column& c, const Classes& put, float d, int32_t n);

}  // namespace corvala
