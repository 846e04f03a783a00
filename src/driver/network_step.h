// The network solution of a pass in the network modes.
#pragma once

#include "hydraulics/network/solution.h"
#include "state/model.h"

namespace corvala {

// The time line and the counters of the step, then the steady (iunst 2) or unsteady (0, 1)
// network solution of the step.
[[nodiscard]] Solution network_step(Model& m);

}  // namespace corvala
