// Bed material moving across the stream tubes down the lateral slope the sediment steps made:
// each tube changes its own points, and nothing else carries bed from a tube that has scoured
// less to its neighbour that has scoured more, so a tube that deepens draws more of the flow,
// narrows and deepens on.
#pragma once

#include "state/model.h"

namespace corvala {

// After a bed step of the loaded link, at every alluvial section (no rock or bridge record)
// and every boundary between neighbouring tubes: the lateral slope the run has made between
// the two tubes (the difference of their wetted points' mean change since the run began, over
// the run between their mean stations) carries bed from the higher change to the lower at
// physics::kLateralSlopeFactor times the tubes' mean load per unit width times that slope.
// The two tubes relax towards each other as that rate gives over the step (exactly, so the
// step's length does not matter and the slope never turns), the volume kept and the moved
// bed leaving the layers of one tube's points and entering the other's class by class. A
// receiving point stays below the water surface and a giving one above the lower bed limit.
// A single tube has no neighbour: its runs are untouched.
void slide_across_tubes(Model& m);

}  // namespace corvala
