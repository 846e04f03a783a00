// The bed change of one section and stream tube carried out on the section points, and the
// load made to match it: whatever the points do not realise of the change the continuity
// booked, or realise beyond it (eroded rock), travels on with the load. What pier holes cut is
// billed to the tube's own bed, which rises by it.
#pragma once

#include <cstdint>

#include "sediment/routing/continuity.h"
#include "sediment/routing/raise.h"
#include "state/model.h"

namespace corvala {

// Solids volume per foot of bed change and foot of bed width at a section with the reach
// lengths dx1 downstream and dx2 upstream: the solids factor (1 - POROS) times the reach the
// section stands for, half the reach to each neighbour.
float solids_per_width(const Model& m, float dx1, float dx2);

// The wetted bed of tube T of working section j, from its cells `c` (tube_cells): the
// horizontal width through which it changes its bed (the points that move with the tube, each
// standing for half the run to its neighbours), and how far it can scour before its first
// wetted point reaches the section's lower bed limit. The points below the water move
// together, so a deeper cut would be stopped there while the load took it away. A blank limit
// field (0.0) sets no limit; a tube without wetted points has no room at all.
struct TubeBed {
  float width = 0.0f;
  float room = 0.0f;
};
TubeBed tube_bed(const Model& m, const TubeCells& c, int32_t j, int32_t T);
inline float tube_bed_width(const Model& m, int32_t j, int32_t T) {
  return tube_bed(m, tube_cells(m, j, T), j, T).width;
}

// After the vertical continuity of section j for tube T booked the change `be_booked` over
// the bed area path.A: moves the tube's points by BE(j) (unless the bed is fixed), measures
// the change of the section's area, and hands the difference to the load QBN(j, .) that
// leaves the section. BE(j) becomes the change the points realised.
void settle_section(Model& m, int32_t j, int32_t T, const ContinuityPath& path, float be_booked);

}  // namespace corvala
