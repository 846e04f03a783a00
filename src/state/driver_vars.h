// Values of the main deck that only the driver uses (time loop, water-surface computation,
// unsteady step and preparation); read with the option cards.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct DriverVars {
  float stupid;    // limit on the relative depth change of a step (time card; 0 becomes 3.0)
  int32_t ISTMOD;  // start mode of the water-surface computation (control card): 1, 2, 3
  float DYNTOL;    // ft as read: node-correction level that completes an iunst = 0 step
  float EPSWS;     // ft: stage tolerance of the water-surface computation
  int32_t NPIERC;  // release 3.6: pier cards to read from "scour.bri" (control card)
  FArray<float, JIMAX, JLINKS> TALWGI;  // ft: thalweg as read, kept for the print tables
  int32_t IDTRPT;                       // unsteady step: solutions made at the current ramp stage
  int32_t ITUNS;                        // unsteady step: iterations of the current solution
  float DQPMAX;                         // cfs: unsteady step, largest |Q - QP| of the last solution
  float DQTHR;  // cfs (not scaled): discharge correction that asks for another iteration
};

}  // namespace corvala
