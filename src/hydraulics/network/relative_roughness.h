// Roughness formulas that take Manning's n from the depth or hydraulic radius relative to a
// grain size, from the friction slope, or from both (Manning law only). Logarithms are to
// base 10; a length taken in metres is the stored value times 0.3048.
#pragma once

#include "state/model.h"

namespace corvala {

void LIMERINOS(Model& m);  // code 2:  radius over d84, logarithmic
void BRUSCHIN(Model& m);   // code 8:  d50 and the shear R S / d50
void JARRETT(Model& m);    // code 9:  slope and radius, no grain size
void LEOPOLD(Model& m);    // code 10: radius over d84, logarithmic
void BRAY(Model& m);       // code 12: hydraulic depth over d50, logarithmic
void AHMAD(Model& m);      // code 13: mean of a depth fit and a radius fit over d50
void BLODGETT(Model& m);   // code 14: hydraulic depth over d50, logarithmic
void ROBINSON(Model& m);   // code 15: d50 and slope
void BARNES(Model& m);     // code 16: Manning's law solved for n, positive velocities only
// Release 3.6 name of code 16: the same formula and section test as BARNES.
void AUTOMATING(Model& m);

}  // namespace corvala
