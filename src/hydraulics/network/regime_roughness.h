// Roughness formulas that choose between variants by a flow or channel criterion of the
// section (Manning law only): the slope, the bed-form regime, the Froude number or the
// width-to-depth ratio.
#pragma once

#include "state/model.h"

namespace corvala {

void DIETER(Model& m);      // code 17: steep and mild slope relations in d90 and discharge
void BROWNLIE(Model& m);    // code 18: lower and upper bed-form regime
void BENCHIEYEN(Model& m);  // code 19: four Froude-number ranges
void AHMET(Model& m);       // code 20: logarithmic law by width-to-depth class

}  // namespace corvala
