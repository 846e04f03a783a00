// Ackers and White's total load of each size class, as a concentration by weight of the tube
// discharge: the 1973 coefficients (code 2) and the revised ones of 1990 (code 16).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 2: Ackers and White (1973).
void ACKERS1973(Model& m, int32_t I);
// Code 16: Ackers and White with the coefficients revised in 1990.
void ACKERS_HR1990(Model& m, int32_t I);

// Transition exponent n, threshold mobility A, exponent m and coefficient C of the transport
// function at the dimensionless grain size Dgr (taken as 1 below 1; coarse above 60).
struct AckersCoefficients {
  float n, A, m, C;
};
AckersCoefficients ackers_coefficients(float Dgr, bool revised1990);

}  // namespace corvala
