// The bed change of one section and stream tube carried out on the section points, and the
// load made to match it: whatever the points do not realise of the change the continuity
// booked, or realise beyond it (pier holes, eroded rock), travels on with the load.
#pragma once

#include <cstdint>

#include "sediment/routing/continuity.h"
#include "state/model.h"

namespace corvala {

// Solids volume per foot of bed change and foot of bed width at a section with the reach
// lengths dx1 downstream and dx2 upstream: the solids factor (1 - POROS) times the reach the
// section stands for, half the reach to each neighbour.
float solids_per_width(const Model& m, float dx1, float dx2);

// Horizontal width of wetted bed through which tube T of working section j changes its bed
// (the points that move with the tube, each standing for half the run to its neighbours).
float tube_bed_width(const Model& m, int32_t j, int32_t T);

// After the vertical continuity of section j for tube T booked the change `be_booked` over
// the bed area path.A: moves the tube's points by BE(j) (unless the bed is fixed), measures
// the change of the section's area, and hands the difference to the load QBN(j, .) that
// leaves the section. BE(j) becomes the change the points realised.
void settle_section(Model& m, int32_t j, int32_t T, const ContinuityPath& path, float be_booked);

}  // namespace corvala
