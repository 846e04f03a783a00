// van Rijn's (1984) relations on the median size, spread over the classes by the active-layer
// fractions: bed load (code 6) and bed plus suspended load (code 5). They are evaluated in SI
// units on copies of the tube values, so the shared state stays in English units.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 6. Calls DIST and FALLVEL for the section. A radius that is not positive is taken as
// 0.1 m and left in RTUBE (in ft). The transport stage is that of the grain shear velocity (the
// grain roughness 3 d90); at or below the threshold of motion, or where the depth is below
// that roughness, the tube carries nothing.
void VANRIJN1984(Model& m, int32_t I);
// Code 5: bed load plus the suspended load of the reference concentration; the tail acts on
// the sum. No suspended load without shear velocity, with the reference level at or above the
// surface, or where the shape factor overflows.
void VANRIJN1984_1985(Model& m, int32_t I);

// Bed-form height (m) at bed-form stage T1 over depth h (m), median D50 (m): none at or below
// the threshold (T1 <= 0) nor from a stage of 25, where the forms are washed out.
float vanrijn_bedform_height(float T1, float h, float D50);
// Critical Shields number of the dimensionless particle diameter D*.
float vanrijn_critical_shields(float Dstar);
// van Rijn's shape factor F of the suspended load for a / h and the suspension number Z: its
// limit at Z = 1.2, and 0 with the reference level at or above the surface (a / h >= 1).
float vanrijn_shape_factor(float a_over_h, float Z);

}  // namespace corvala
