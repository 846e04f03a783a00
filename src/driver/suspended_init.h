// The initial suspended-sediment field: CON, CONX and their previous-step copies.
#pragma once

#include "state/model.h"

namespace corvala {

// With iso = 1 each section's initial concentration CBOD is shared among the size classes
// fine enough to stay suspended under its initial shear velocity sqrt(32.2 RH SF), in
// proportion to their bed fractions PTPT (all classes but the coarsest with SUSALL set),
// the same in every stream tube; the gradients are 0. Otherwise the whole field is 0.
void initial_suspended_state(Model& m);

}  // namespace corvala
