// Widening of a section by its bank stream tubes: the bank points move away from the channel.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Shifts the points of bank tube T of working section J, and the bank points within S ft
// outside it, by S ft away from the channel: T = 1 the left bank, T = nstube the right bank
// (a single tube: both, left first); any other tube moves nothing. A bank whose shifted outer
// tube boundary would pass its bank limit (XLTI, XRGHTI) does not move; points pushed past
// the shifted boundary are stacked just inside it. DA returns the area moved (ft2, never
// negative, 0 when nothing moved). Only CROSLOC changes; NSTUBE1 is set to nstube + 1.
void WIDEN(Model& m, int32_t J, int32_t T, float& DA, float S);

}  // namespace corvala
