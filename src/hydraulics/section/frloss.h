// Friction head loss over the reach of one standard step of the steady profile.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// HF = DXR x the mean of the friction slopes (Q/K)^2 at the two ends of the reach, with the
// discharge QTEM(I) of the section being computed at both ends and the conveyances RK1 (that
// section) and RK2 (the known section) of the current step.
void FRLOSS(Model& m, float& HF, int32_t I);

}  // namespace corvala
