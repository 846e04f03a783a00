// Record 3 of the model state: physical constants, coefficients, unit factors and the
// viscosity table.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct Constants {
  float GACC;                  // ft/s2: gravitational acceleration, 32.174
  float SGRAV;                 // specific gravity of the sediment
  float POROS;                 // bed porosity
  float THETA;                 // time weighting of the implicit scheme
  float PSI;                   // space weighting of the four-point scheme
  float FFIMP;                 // roughness where a section gives none
  float ALIMP;                 // energy coefficient where a section gives none
  float BEIMP;                 // momentum coefficient where a section gives none
  float FXIMP;                 // ft2/s: longitudinal dispersion where a section gives none
  float FZIMP;                 // ft2/s: transverse mixing where a section gives none
  float CFRIC;                 // coefficient C of the roughness formulas, C * n^E
  float EFRIC;                 // exponent E of the roughness formulas
  float DRYQ;                  // cfs: discharge below which a link counts as dry
  float SLOPEDS;               // slope of the normal-flow downstream boundary
  float DSA;                   // coefficient of the downstream rating relation
  float DSB;                   // exponent of the downstream rating relation
  float conmax;                // upper limit of CON
  float conxmax;               // upper limit of |CONX|
  float RATMAX;                // largest change factor of the bed-exchange step per call
  float SUSALL;                // nonzero: all size classes take part in the inflow split
  int32_t NSCDIV;              // divisor of every pier-scour depth
  float UFAC;                  // length factor: 1 English, 0.3048 metric (m to ft)
  float DFAC;                  // river-distance factor: 1 English, 1609.344 metric
  float QFAC;                  // discharge factor: 1 English, 0.028316848 metric
  float TEMPF;                 // F: water temperature of the latest boundary record
  float TEMPI;                 // F: water temperature at the current time
  float TEMPW;                 // F: water temperature used by the transport formulas
  float VISCW;                 // ft2/s: kinematic viscosity of water now
  FArray<float, JNVISC> TF;    // F: temperatures of the viscosity table, 32..103
  FArray<float, JNVISC> VISC;  // ft2/s (stored x 1e-5 until scaled): viscosity at TF(k)
};

}  // namespace corvala
