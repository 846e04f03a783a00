// Laursen's (1958) total bed-material load, as a concentration of the tube discharge: the
// original five-piece fit (code 9) and Madden's (1993) modified form (code 26).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 9: Laursen (1958).
void LAURSEN1958(Model& m, int32_t I);
// Code 26: Laursen (1958) as modified by Madden (1993), with a Froude-number coefficient and
// hiding. A tube without width or hydraulic radius gets zero capacities.
void LAURSEN_MADDEN1993(Model& m, int32_t I);

// The function f of the shear-velocity to fall-velocity ratio G in each form.
float laursen1958_f(float G);
float laursen_madden_f(float G);

}  // namespace corvala
