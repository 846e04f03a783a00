// Ashida and Michiue's bed load with Iwagaki's critical shear velocity and an effective shear
// velocity from a logarithmic velocity law, per unit width over the tube width (code 18).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 18: Ashida (1983).
void ASHIDA1983(Model& m, int32_t I);

// Iwagaki's critical shear velocity (ft/s) of a grain of diameter d (ft).
float ashida_critical_velocity(float d);

}  // namespace corvala
