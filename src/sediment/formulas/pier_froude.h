// Pier-scour methods that scale the depth with the approach Froude number and cap it by a
// multiple of the projected pier width.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 11: Froehlich (1988).
void FROEHLICH1988(Model& m, int32_t I, int32_t J);
// Code 17: a modified form of the 1995 CSU relation with a bed-armouring factor.
void MODCSU1995(Model& m, int32_t I, int32_t J);

}  // namespace corvala
