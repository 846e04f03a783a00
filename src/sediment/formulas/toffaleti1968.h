// Toffaleti's (1968) total sand load (code 8): the depth is divided into a bed layer and
// lower, middle and upper zones; the lower-zone load comes from two graph fits and is carried
// upward with power-law concentration profiles, per unit width over the tube width.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 8. Refreshes the section's characteristic grain sizes and writes the viscosity of the
// water temperature into VISCW. The printed total is the sum of the class loads before the
// clip and the rating cap.
void TOFFALETI1968(Model& m, int32_t I);

// Graph fit of the coefficient A against X = cuberoot(1e5 nu) / (10 u*).
void F109A(float X, float& Y);
// Graph fit of the factor k4 against X x 1e5 x d65 x S (X the abscissa of F109A). The rising
// piece is carried on from 0.325 to 0.352, where it meets the falling one: no gap in the curve.
void F109B(float X, float& Y);

// Integral of y^(e-1) over a zone whose bounds lie L apart in ln y, divided by the lower bound
// to the power e: (exp(e L) - 1) / e, and its limit L at e = 0. Evaluated without forming
// the powers of the bounds, which overflow for the large exponents of a gentle slope.
float toffaleti_zone_span(float e, float L);

}  // namespace corvala
