// Excess-shear bed load: Meyer-Peter and Mueller (1948) with its grain-roughness ratio
// (code 4) and Wong and Parker's (2006) recalibration (code 25).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 4. A radius or slope that is not positive is replaced by 0.001 in RTUBE and SFTUBE
// themselves, and the caller sees the replaced value. Where the grain log law gives no
// positive Chezy number (a flow shallower than a few per cent of the d90) the tube carries
// nothing.
void MYPTMU1948(Model& m, int32_t I);
// Code 25: q* = 3.97 (theta - 0.0495)^1.5, theta from the tube's area over its radius. A
// tube without radius carries nothing.
void WANGPARKER_MYPTMU2006(Model& m, int32_t I);

// Log-law constant B of the grain Reynolds number.
float myptmu_log_constant(float Re);

}  // namespace corvala
