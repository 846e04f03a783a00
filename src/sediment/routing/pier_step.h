// The pier-scour step of the sediment routing of one stream tube: every section where a
// bridge stands with a pier face inside the tube gets the local scour depth of its bridge
// record's method, kept per network section, link and tube in BRIBE for the scour ramps
// that move the section points. Release 3.6 folds the factor method's depth into the tube's
// bed change instead.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The step for stream tube T of the current link, before its sections are routed (the
// depths depend on the flow alone, and the ramps are cut as each section's points move).
// Release 3.8 only, with IPIER != 0, with its echo-log lines.
void pier_scour_step(Model& m, int32_t T);

// Release 3.6, working section j of tube T after its continuity: where a pier face lies in
// the tube, the factor method's remaining depth YSE cancels a scour that would pass it, and
// any other change is counted against it.
void fold_pier_section(Model& m, int32_t j, int32_t T);

// True when a pier face of network section N of link L lies within tube T of working
// section j (both tube bounds inclusive).
bool pier_in_tube(const Model& m, int32_t j, int32_t T, int32_t N, int32_t L);

}  // namespace corvala
