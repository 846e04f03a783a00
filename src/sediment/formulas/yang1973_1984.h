// Yang's unit-stream-power formulas for the total bed-material load, as a concentration of
// the tube discharge, with one coefficient set for sand (d < 2 mm) and one for gravel.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 1: Yang 1973 (sand) and 1984 (gravel), both with the critical unit stream power.
void YANG1973_1984(Model& m, int32_t I);
// Code 14: Yang 1979 (sand) and the 1984 gravel set, without the critical term.
void YANG1979_1984(Model& m, int32_t I);
// Code 22: the Yang 1979 sand set and a Yellow River set for gravel, without the critical term.
void YELLOW1996(Model& m, int32_t I);

// Critical velocity over fall velocity at the shear Reynolds number u* d / nu: 2.05 above 70;
// below, Yang's relation 2.5 / (log10 Re* - 0.06) + 0.66, held at its value for Re* = 1.2
// (the low end of the range it was fitted on) below that, since its pole lies at 1.148.
float yang_critical_ratio(float re_star);

}  // namespace corvala
