// The run's own sediment continuity, formed from the state the outputs are written from and
// not from any operator's bill: what entered (the node loads, the laterals and the suspended
// inflow), what left at the outlets (the bed-material load and the suspended flux), the bed's
// change from the moved cross sections and what the water still holds. The suspended fluxes
// are added up over every sub-step by the suspended step itself.
#pragma once

#include "state/model.h"

namespace corvala {

// Before the routing of a step: the node loads and laterals the routing takes in.
void books_before_routing(Model& m);

// After the routing of a step: the bed-material load that left the network; the first time,
// also what the water holds before the first suspended step.
void books_after_routing(Model& m);

// At the normal end of a run with sediment: warning 95 where what was given (what entered,
// what the bed and the water gave) and what was taken (what left, what the bed and the water
// gained) part by more than 1 % of what was given. The bed counts what the exchange took from
// it that no routing has billed yet.
void report_sediment_continuity(Model& m);

}  // namespace corvala
