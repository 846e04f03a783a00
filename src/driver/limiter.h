// The stage-change limiter and the run envelopes, after the network solution of a pass.
#pragma once

#include "state/model.h"

namespace corvala {

// A section whose stage changed by more than `stupid` times its previous flow depth is
// moved by that much only; a rise from the pass's start stage updates WATERGROWRATE.
void limit_stages(Model& m);
// The run envelopes after a pass the hydraulics solved (and its bed change): the highest
// stage YMAX, lowest thalweg TALWMIN and largest velocity VELMAX, whatever the stage did.
void record_envelopes(Model& m);

}  // namespace corvala
