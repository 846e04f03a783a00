// The time-step ramp of the unsteady network solution: short steps and a loose tolerance
// first, working up to fifty times the base step.
#pragma once

#include "state/model.h"

namespace corvala {

// DT = DT0 x factor and DYTOL = DYTOL0 x factor of the stage selected by IDTCNT while
// 1 <= IDTCNT <= NDTSTP and IDTCNT <= 20 (stages 11 to 20 as 10), else by IDTSTG; a stage
// outside 1..10 changes nothing.
void TMCHG(Model& m);

}  // namespace corvala
