// Schoklitch-type bed load, growing with the excess of the discharge over a critical
// discharge: the 1934/35 form (code 7), the 1943 form (code 17) and a short form over a
// doubling series of diameters (code 19). A tube without slope or width carries nothing.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 7: no load at or below the critical discharge of the tube's width.
void SCHOKLITCH1935(Model& m, int32_t I);
// Code 17: as code 7 on the unit discharge (prints the code 7 label).
void SCHOKLITCH1943(Model& m, int32_t I);
// Code 19: diameters D, 2D, 4D, ... from the finest class's lower bound, the working bed
// fractions P(I,k); the printed total is that of the loads before the rating cap.
void SCHOK(Model& m, int32_t I);

}  // namespace corvala
