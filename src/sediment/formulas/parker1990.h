// Surface-based gravel bed load with a hiding correction: Parker's (1990) G-function relation
// (code 11), the same relation with an Engelund-Hansen-type intensity (code 13) and Wilcock
// and Crowe's (2003) W* relation (code 21). Class diameters enter in mm against D50 in ft.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 11: Parker (1990). A tube without discharge carries nothing.
void PARKER1990(Model& m, int32_t I);
// Code 13: Parker's G-function with hiding exponent -0.6 and the larger of 11.933 and the
// Engelund-Hansen-type intensity. A tube without discharge carries nothing.
void PARKERENGHANS(Model& m, int32_t I);
// Code 21: Wilcock-Crowe (2003), the reference Shields number taken from the cumulative
// fraction of the classes up to each one.
void WILCOCKCROWE2003(Model& m, int32_t I);

// Parker's G / 5474 and Wilcock-Crowe's W* / 14 of the stress ratio phi.
float GG_PARKER(float phi);
float GG_WILCOCK(float phi);

}  // namespace corvala
