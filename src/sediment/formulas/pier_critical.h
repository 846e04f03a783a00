// Pier-scour methods that set the approach velocity against the critical velocity of the
// bed material.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 7: Hancu (1971).
void HANCU1971(Model& m, int32_t I, int32_t J);
// Code 8: Breusers (1977), with a flow-intensity factor and tanh of the relative depth.
void BREUSERS1977(Model& m, int32_t I, int32_t J);
// Code 9: Jain (1980), by the excess of the Froude number over its critical value.
void JAIN1980(Model& m, int32_t I, int32_t J);
// Code 10: Jain (1981), from the critical Froude number.
void JAIN1981(Model& m, int32_t I, int32_t J);
// Code 15: Lin (1993), with slope and grain-size terms.
void LIN1993(Model& m, int32_t I, int32_t J);
// Code 18: Chiew (1995), with depth and flow-intensity factors.
void CHIEW1995(Model& m, int32_t I, int32_t J);

}  // namespace corvala
