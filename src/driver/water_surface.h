// The water-surface profile of a pass: the stages and discharges of the whole network by link
// profiles with junction continuity, with the boundaries it starts from, and mean bed levels.
#pragma once

#include "state/model.h"

namespace corvala {

// The boundaries of a profile: the console time line, the boundary series brought to the
// time of the pass (INFLOW) and the discharges they give carried through the network.
void profile_boundaries(Model& m);

// Outlet stages, link profiles and split corrections iterated until the stages at the
// upstream ends of the links leaving each node agree within EPSWS; without convergence the
// best iteration is restored. QP1 then holds the discharges.
void water_surface(Model& m);

// Boundary discharges and then lateral gains carried from the sources to the outlets; QP1
// holds the result. Also the first stage of the steady network step, which keeps in QP1 the
// discharges before the lateral gains (copy_after_laterals false).
void distribute_discharges(Model& m, bool copy_after_laterals = true);

// After the bed step of a water-surface mode: a section carrying flow that the step's deposit
// filled to its stage is taken at its critical depth over the filled bed (warning 44, once per
// section), so that the pass's outputs and the next profile see a section with water in it.
void depth_over_filled_sections(Model& m);

// AVTALW of every section from its points (bed-level option 3).
void mean_bed_levels(Model& m);

}  // namespace corvala
