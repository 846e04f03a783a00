// Values of the main deck that only the driver uses (time loop, water-surface computation,
// unsteady step and preparation); read with the option cards.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"
#include "state/section_state.h"

namespace corvala {

// Names of the file list (and corv.dat's) that fill their 20 columns, as many as a run's
// list can hold; listed on the main listing once it is open.
inline constexpr int32_t kLongNamesHeld = 13 + JNTEXT;

struct DriverVars {
  // Start-up: record of the file list of each name that fills all 20 columns (0: the name of
  // the file list in corv.dat) and the characters on that record (above 20: the name was cut).
  FArray<int32_t, kLongNamesHeld> long_name_record;
  FArray<int32_t, kLongNamesHeld> long_name_length;
  int32_t long_names;
  float stupid;       // limit on the relative depth change of a step (time card; 0 becomes 3.0)
  int64_t time_card;  // record of the time card in the main deck, for the checks made later
  int32_t ISTMOD;     // start mode of the water-surface computation (control card): 1, 2, 3
  float DYNTOL;       // ft as read: node-correction level that completes an iunst = 0 step
  float EPSWS;        // ft: stage tolerance of the water-surface computation
  int32_t NPIERC;     // release 3.6: pier cards to read from "scour.bri" (control card)
  FArray<float, JIMAX, JLINKS> TALWGI;  // ft: thalweg as read, kept for the print tables
  int32_t IDTRPT;                       // unsteady step: solutions made at the current ramp stage
  int32_t ITUNS;                        // unsteady step: iterations of the current solution
  float DQPMAX;                         // cfs: unsteady step, largest |Q - QP| of the last solution
  float DQTHR;  // cfs (not scaled): discharge correction that asks for another iteration

  // Time loop: what one pass hands to the next.
  int32_t KDTCHG;            // index in DTCHG of the time of the next time-step change (1, 3, ...)
  int32_t IPRINT;            // logical: the current pass prints its table
  float FR2;                 // squared Froude number of the last section printed with a discharge
  PerSection<float> CONCEN;  // mean suspended concentration of a section (print table)
  PerSection<float> YPASS;   // ft: previous-step stage at the start of the pass (envelopes)
  // 1 = the limiter cut the section's stage in this pass, or took it over a previous depth of
  // zero (no change to judge): the next pass keeps that stage as its previous-step stage
  PerSection<int32_t> ACCEPTED;
  // ft: how far the sediment steps raised the thalweg since the flow of the previous-step stage
  // YP; the depth that flow had is the one a stage change is judged against.
  PerSection<float> yp_bed_rise;
  PerSection<float> bed_before_sediment;  // ft: thalweg before the last sediment step
  int32_t sediment_pass;                  // IT of the last sediment step (0: none yet)
  FArray<int32_t, JLINKS> BEDSAW;    // 1 = the link's bed step was reported too long (warning 15)
  PerSection<int32_t> ABOVE_SURVEY;  // 1 = the section's stage was listed above its survey (38)
  // Single-point slots (warning 36): the point elevations (cells as BOTBRA) before the first
  // bed step, taken link by link; the deepest slot of each section so far (ft, 0 = none).
  FArray<int32_t, JLINKS> BEDSTARTN;  // 1 = BEDSTART holds the link's points
  FArray<float, JIMAX, JLINKS, JCELLS> BEDSTART;
  PerSection<float> BEDSLOT;

  // Water-surface computation (the steady step uses INDMU and INDMD in the same way).
  FArray<int32_t, JLINKS> INDMU;  // 1 = the link's discharge is known at its upstream end
  FArray<int32_t, JLINKS> INDMD;  // 1 = the link's discharge is passed to the links below
  FArray<float, JLINKS> DYMAX1;   // ft: |mean upstream stage at MU(L) - own stage there|
  FArray<float, JLINKS> DY1;      // ft: mean upstream stage at MU(L) - own stage there
  FArray<float, JLINKS> DQ1;      // cfs: discharge correction of the latest iteration
  PerSection<float> QP0;          // cfs: Q of the best iteration of the computation
  PerSection<float> YP0;          // ft: Y of the best iteration of the computation
};

}  // namespace corvala
