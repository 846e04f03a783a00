// Brownlie's (1981) total bed-material concentration with the field coefficient, from the
// grain Froude number and its critical value, applied to every size class (code 10).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 10. Refreshes the section's characteristic grain sizes first.
void BROWNLIE1981(Model& m, int32_t I);

}  // namespace corvala
