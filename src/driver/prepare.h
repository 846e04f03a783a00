// Preparation of a run: every input after the option cards is read and checked, in a fixed
// order, ending with the preparatory summary.
#pragma once

#include "state/model.h"

namespace corvala {

void prepare_model(Model& m);

}  // namespace corvala
