// Roughness formulas that take Manning's n from one characteristic grain size alone,
// n = coefficient x d^exponent (Manning law only).
#pragma once

#include "state/model.h"

namespace corvala {

void EINSTEIN(Model& m);      // code 3:  0.0132 d65^(1/6), d65 in mm
void LANE(Model& m);          // code 4:  0.015 d75^(1/6), d75 in mm
void MAYERPETER(Model& m);    // code 5:  0.01216 d90^(1/6), d90 in mm
void HUANGTYPE(Model& m);     // code 6:  0.0625 d90^(1/6), d90 in mm
void STRICKLER(Model& m);     // code 7:  0.013 d50^(1/6), d50 in mm
void SANLUISRIVER(Model& m);  // code 11: 0.0142 d75^(1/6), d75 in mm
void ENGINEERING(Model& m);   // code 21: 0.0395 d50^0.167, d50 in ft

}  // namespace corvala
