// An outlet stage at or below the bed of the outlet link's section 1, one rule in every mode:
// warning 30 once per outlet node, with a console line naming the node, the stage and the
// bed. The water-surface profiles then let the water leave at the critical depth; a network
// solution cannot carry discharge out of a section without depth and stops (error 43).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// True when `stage` (ft) stands above the bed of section 1 of link L, which ends at outlet
// node N; otherwise warning 30 (listed once per outlet node) and false.
bool outlet_stage_wet(Model& m, int32_t N, int32_t L, float stage);

// The network modes: every outlet stands above its bed at the stage its series imposes, or
// under a rating (IDSBC 2, 4) at the stage the rating gives for the outlet's discharge.
// Otherwise warning 30 and error 43 for the first outlet that does not, the failure noted for
// the stop line (NFAIL), and false.
bool outlet_stages_wet(Model& m);

}  // namespace corvala
