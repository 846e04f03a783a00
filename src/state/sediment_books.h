// What the run's own sediment continuity keeps between steps: solids (ft3) that entered and
// left the network, what the water held when the books were opened, and the concentrations
// (classes summed) of every tube at the inflow and outlet ends of each link at the last step's
// end, from which the flux over the next step is formed.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct SedimentBooks {
  double books_entered;     // bed-material loads, laterals and suspended inflow
  double books_left;        // bed-material load and suspended flux past the outlets
  double books_held_start;  // suspended solids in the water when the books were opened
  double books_resolved;    // what the step-end values at the ends cannot tell of the fluxes
  int32_t books_open;       // 1 once the first sediment step opened the books
  int32_t books_unjudged;   // 1 where a source the books do not hold moves sediment
  FArray<float, JLINKS, JNTUBE> books_inflow_con;  // (L,t) at the link's upstream end
  FArray<float, JLINKS, JNTUBE> books_outlet_con;  // (L,t) at the link's downstream end
};

}  // namespace corvala
