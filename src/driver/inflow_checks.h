// Checks of the inflow loads made once the sediment deck is read.
#pragma once

#include "state/model.h"

namespace corvala {

// Warning 41 for every node whose sediment inflow (a load series of the run's kind) has no
// size composition: no tributary card gave it one, so its load would enter as no class at
// all. ID2 names a tributary card's node that brings no sediment (the likely slip), or 0.
void check_inflow_compositions(Model& m);

}  // namespace corvala
