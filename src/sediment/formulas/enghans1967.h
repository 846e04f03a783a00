// Engelund and Hansen's total load of each size class: the concentration form on the class
// diameter in feet (code 3) and the form f' phi = 0.1 theta^2.5 per unit width (code 15).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 3: Engelund and Hansen (1967), as a concentration of the tube discharge.
void ENGHANS1967(Model& m, int32_t I);
// Code 15: Engelund (1972), a rate per unit width over the tube width.
void ENGHANS1972(Model& m, int32_t I);

}  // namespace corvala
