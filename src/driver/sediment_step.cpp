#include "driver/sediment_step.h"

namespace corvala {

// The sediment routing and the roughness update are not part of this build yet: the bed
// stays as it is.
void sediment_step(Model&) {}

}  // namespace corvala
