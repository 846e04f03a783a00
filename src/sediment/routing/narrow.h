// Narrowing of a section by its bank stream tubes: the bank points move toward the channel.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Shifts the points of bank tube T of working section J by S ft toward the channel: T = 1
// the left bank, T = nstube the right bank (a single tube: both, left first); any other tube
// moves nothing. Points that would cross the tube's inner boundary are stacked just beyond
// it. DA returns the area moved (ft2, never negative, 0 when nothing moved). Only CROSLOC
// changes; NSTUBE1 is set to nstube + 1.
void NARROW(Model& m, int32_t J, int32_t T, float& DA, float S);

}  // namespace corvala
