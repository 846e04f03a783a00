// Fall velocity of a sediment grain read from a fixed table by diameter and water
// temperature, for the transport formulas that take their fall velocities from it.
#pragma once

#include <cstdint>

namespace corvala {

// One row per diameter: d (mm), then the fall velocity (cm/s) at 0, 10, 20, 30 and 40 C.
using FallTable = float[13][6];
extern const FallTable FVTAB;

// Fall velocity in cm/s of a grain of D mm in water at T degrees C: linear in log10 velocity
// against log10 diameter (the 9-10 mm segment extended above 10 mm) and against temperature.
// Temperatures outside 0..40 C take the nearest end column; diameters at or below the first
// row (and a NaN) take the first row, so the result is always a finite table value.
float FVEL(float D, float T, const FallTable& table);

}  // namespace corvala
