// Mixing and bed-exchange coefficients of one cross section of the loaded link for the
// suspended-sediment operators and the suspended storage of the sediment continuity.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The critical Shields parameter of van Rijn at dimensionless grain size D*.
float critical_shields(float Dstar);

// Working section I of link L (= CURLINK): DTSUB = DT SPU; with IDISP = 1 the dispersion
// FX = 5.93 h u* and transverse mixing FZ = 0.23 h u* of its network section from the mean
// tube radius h and slope S (u* = sqrt(32.2 h S)); for every tube the pick-up and deposition
// coefficients of SOURCE and, for the process options with bed exchange, the rates per
// second ACOF = CE W FV and BCOF = CD W FV with W = tube area / radius. A coefficient without
// a finite value is stored as 0 (warning 12).
void SOMAIN(Model& m, int32_t I, int32_t L);

// SOMAIN over working sections 1..sections of link L for what it leaves to later readers,
// without storing the coefficients (FX, FZ, ACOF, BCOF) nor the current tube's values:
// DTSUB, the grain sizes of every section, the water viscosity and the fall velocities, and
// the console lines and warning 12 SOMAIN would give (a section whose coefficients might not
// all be finite goes through SOMAIN itself).
void somain_without_coefficients(Model& m, int32_t sections, int32_t L);

// Pick-up CE(k) and deposition CD(k) coefficients of the current tube (VTUBE, RTUBE, SFTUBE
// at working section I) by van Rijn's suspended-load relations in SI units; refreshes the
// section's grain sizes, the water viscosity and the fall velocities. The relations work on
// copies in SI units: the shared values stay in English units (a radius of none is left in
// RTUBE as 0.1 m in feet).
void SOURCE(Model& m, int32_t I);

}  // namespace corvala
