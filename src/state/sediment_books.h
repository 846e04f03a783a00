// What the run's own sediment continuity keeps between steps: solids (ft3) that entered and
// left the network (the suspended fluxes added up over every sub-step of the suspended step),
// what the water held when the books were opened and what it took from the bed since.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct SedimentBooks {
  double books_entered;     // bed-material loads, laterals and suspended inflow
  double books_left;        // bed-material load and suspended flux past the outlets
  double books_held_start;  // suspended solids in the water when the books were opened
  double books_exchanged;   // suspended solids the water took from the bed (gave it: negative)
  int32_t books_open;       // 1 once the first sediment step opened the books
  // The interior nodes with an inflow of their own: the concentration that inflow adds to the
  // water leaving the node, per class (its suspended load over that water's discharge).
  FArray<float, JNODES, JNFRAC> NODECON;
};

}  // namespace corvala
