// The sediment step of a pass (sediment switch on), with the roughness update after it.
#pragma once

#include "state/model.h"

namespace corvala {

void sediment_step(Model& m);

}  // namespace corvala
