// The water-surface computation of a pass: previous-step values, the stages and discharges
// of the whole network by link profiles with junction continuity, and mean bed levels.
#pragma once

#include "state/model.h"

namespace corvala {

// Every section whose stage moved by less than `stupid` times its previous flow depth
// takes its current hydraulic values (section and stream tubes) as previous-step values.
void keep_previous_step(Model& m);

// When due (start-mode flag 1, 2 or 3, or iunst 3 or 4): the boundary discharges and the
// lateral inflows carried through the network, then outlet stages, link profiles and split
// corrections iterated until the stages at the upstream ends of the links leaving each
// node agree within EPSWS; without convergence the best iteration is restored.
void water_surface(Model& m);

// Boundary discharges and then lateral gains carried from the sources to the outlets; QP1
// holds the result. Also the first stage of the steady network step.
void distribute_discharges(Model& m);

// AVTALW of every section from its points (bed-level option 3).
void mean_bed_levels(Model& m);

}  // namespace corvala
