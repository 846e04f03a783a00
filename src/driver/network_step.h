// The network solution of a pass outside the water-surface modes.
#pragma once

#include "state/model.h"

namespace corvala {

// In the water-surface modes (iunst 3, 4) only the solver step DT is set. Otherwise the
// steady (iunst 2) or unsteady (0, 1) network solution of the step; SOLVST is 0.0 after a
// failed solution.
void network_step(Model& m);

}  // namespace corvala
