// One stream tube of a sediment sub-step: the kind of change of every section, the tube's
// routing, the vertical change of its points and the write-back of its bed composition.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Marks every working section "DEPTH" (or "WIDTH" for a width-flagged tube after the first
// step), routes tube T (SEDLOD), moves the tube's points by the bed change BE unless the bed
// is fixed (RAISE for BE >= 0, DEEPEN for scour), and gives every wetted point of the tube
// the tube's new composition PN, TKA, TKI.
void TUBELOD(Model& m, int32_t T);

}  // namespace corvala
