// The stage-change limiter and the run envelopes, after the network solution of a pass.
#pragma once

#include "state/model.h"

namespace corvala {

// A section whose stage changed by more than `stupid` times its previous flow depth is
// moved by that much only; accepted rises update YMAX, TALWMIN, VELMAX and WATERGROWRATE.
void limit_stages(Model& m);

}  // namespace corvala
