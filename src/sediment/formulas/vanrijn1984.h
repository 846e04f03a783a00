// van Rijn's (1984) relations on the median size, spread over the classes by the active-layer
// fractions: bed load (code 6) and bed plus suspended load (code 5). They are evaluated in SI
// units on copies of the tube values, so the shared state stays in English units.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 6. Calls DIST and FALLVEL for the section. A radius that is not positive is taken as
// 0.1 m and left in RTUBE (in ft). Where the bed forms leave no positive Chezy number
// (12 h <= ks) the tube carries nothing.
void VANRIJN1984(Model& m, int32_t I);
// Code 5: bed load plus the suspended load of the reference concentration; the tail acts on
// the sum. No suspended load without shear velocity, with the reference level at or above the
// surface, or where the shape factor overflows.
void VANRIJN1984_1985(Model& m, int32_t I);

// Roughness ks of grains (3 d90) and bed forms at bed-form stage T1 over depth h, all in m,
// with the bed-form height in Db. The forms vanish at T1 = 0 and 25, and so does their part.
float vanrijn_roughness(float T1, float h, float D50, float D90, float& Db);
// Critical Shields number of the dimensionless particle diameter D*.
float vanrijn_critical_shields(float Dstar);
// van Rijn's shape factor F of the suspended load for a / h and the suspension number Z: its
// limit at Z = 1.2, and 0 with the reference level at or above the surface (a / h >= 1).
float vanrijn_shape_factor(float a_over_h, float Z);

}  // namespace corvala
