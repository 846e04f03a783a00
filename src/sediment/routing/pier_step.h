// The pier-scour step at the end of the sediment routing of one stream tube: every section
// where a bridge stands with a pier face inside the tube gets the local scour depth of its
// bridge record's method, kept per network section, link and tube in BRIBE for the scour
// ramps that move the section points. Release 3.6 folds the factor method's depth into the
// tube's bed change instead.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The step for stream tube T of the current link, after all its sections have been routed
// and before the link outflow. Release 3.8: only with IPIER != 0, with its echo-log lines.
void pier_scour_step(Model& m, int32_t T);

// True when a pier face of network section N of link L lies within tube T of working
// section j (both tube bounds inclusive).
bool pier_in_tube(const Model& m, int32_t j, int32_t T, int32_t N, int32_t L);

}  // namespace corvala
