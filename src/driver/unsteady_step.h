// The unsteady network solution of a pass (hydraulic modes 0 and 1) with its time-step ramp.
#pragma once

#include "hydraulics/network/solution.h"
#include "state/model.h"

namespace corvala {

// The boundaries and side inflows are brought to TTIME first: every iteration of the step
// and its water balance carry those. Mode 0: every pass runs the ramp from its first stage,
// each stage one or more solutions (up to MITDYT) of one or more Newton iterations (up to
// MITUNS), unless the node corrections fall below DYNTOL first; a ramp whose hydraulic time
// differs from the step length by more than 5 % is reported once a run (warning 64). Mode 1:
// one solution at DT = DELT UPD, the ramp only while TTIME <= 0. Every solution advances the
// previous-step values. Failed after a failed solution or a step whose water balance is off
// (the ramp counters stay as they were after a failed solution).
[[nodiscard]] Solution unsteady_network_step(Model& m);

}  // namespace corvala
