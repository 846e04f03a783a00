// Total stream power of the loaded link, the measure the width test minimises.
#pragma once

#include "state/model.h"

namespace corvala {

// SP = sum over the working sections i of 31.2 QTEM(i)^3 |STA(i) - STA(i-1)|
// (1/CONVY(i)^2 + 1/CONVY(i-1)^2); the first section takes the reach to the second and twice
// its own conveyance term. A link of fewer than two sections has no reach: SP = 0.
void TOTALQS(Model& m, float& SP);

}  // namespace corvala
