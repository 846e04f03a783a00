// The factor method of pier scour: the pier width times factors for flow intensity, bed
// gradation, pier shape, angle of attack, sediment size and flow depth. It works in feet
// on the pier values of the network section (DIA, ANG, IKS, XX) rather than a bridge record.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 19 (release 3.8), the only pier-scour method of release 3.6. Leaves the depth of
// stream tube J of working section I in YSE(I).
void BRIDGE(Model& m, int32_t I, int32_t J);

// Gradation factors (k1, k2) at the ratio d84 / d50, held at 1 and above.
struct GradationFactors {
  float k1, k2;
};
GradationFactors gradation_factors(float sigma);

// Depth factor of the size ratio R = pier width / d50 and the relative depth yy.
float bridge_depth_factor(float R, float yy);

}  // namespace corvala
