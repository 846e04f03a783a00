// Water properties of the sediment computations at the temperature of the latest boundary
// record: the formula temperature, the kinematic viscosity and Rubey's fall velocities.
#pragma once

#include "state/model.h"

namespace corvala {

// TEMPW = TEMPF; VISCW from three exponential fits in degrees C (up to 10, 10-25, 25-40;
// kept as it is above 40); FV(k) of every class by Rubey's formula in ft/s. A class of zero
// diameter gets the limit of that formula, 0.
void FALLVEL(Model& m);

// FV(k) of every class by Rubey's formula at viscosity nu (ft2/s), a class of zero diameter
// 0; kept between calls and taken again only when nu or a class size differs from the last
// call's.
void rubey_fall_velocities(Model& m, float nu);

}  // namespace corvala
