// Bed load of Kalinske (1947), read from his curve of the dimensionless load against the
// ratio of critical to bed shear stress and weighted over the mixture (code 23), and of
// Rottner (1959) from the velocity and the relative roughness (code 24).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 23. A bed without any fraction in its classes carries nothing.
void KALINSKE1947(Model& m, int32_t I);
// Code 24: the bracket of Rottner's relation taken in magnitude and to the first power. A
// tube without hydraulic radius carries nothing.
void ROTTNER1959(Model& m, int32_t I);

// Kalinske's dimensionless load at stress ratio x, linear between the curve's points.
float kalinske_curve(float x);

}  // namespace corvala
