// The time loop: one pass per time step from the start time to the end time.
#pragma once

#include "state/model.h"

namespace corvala {

// Runs the passes until the end tests stop the loop; a failed network solution stops the
// run with 1984 after that pass's outputs.
void run_time_loop(Model& m);

}  // namespace corvala
