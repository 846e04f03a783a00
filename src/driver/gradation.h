// The initial bed of the model: size fractions and median sizes of every network section
// from the bed-material distributions of the sediment deck.
#pragma once

#include "state/model.h"

namespace corvala {

// PTPT, D50P, D50PP and ACF of every section from PT and D50R: each section takes the mean
// of its own values and those of the section below it; the downstream end keeps its own,
// the upstream end takes those of the section below it. A link of one section keeps its
// own values. Writes one "sec=" line per section to the echo log. IBRID is cleared
// (release 3.8 only: release 3.6 has read its pier cards by now).
void initial_gradation(Model& m);

}  // namespace corvala
