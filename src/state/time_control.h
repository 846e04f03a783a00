// Record 2 of the model state: time and iteration control. Internal times are in days;
// DTHR, DT, DT0 and the print times TOUT stay in input time units.
#pragma once

#include <cmath>
#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

// What a failed check of the hydraulics found (NFAIL): a singular node block, a stage below
// the thalweg, a value that is no finite number, a node correction still at its clip, a
// water balance off, an outlet held at or below its bed, a bed that the sediment step raised
// above the water.
enum class Failure : int32_t {
  None,
  Singular,
  BelowBed,
  NotFinite,
  Clipped,
  Balance,
  OutletDry,
  BedAboveStage
};

// The largest step count ITMAX a run may ask for, the steps of the run and two more: as many
// as the count, formed in single precision, holds exactly (2^24, so at most 16,777,214 steps; a
// one-minute step for 31 years). Every step writes a line to the main
// listing and a row to each point series file: a count beyond it is a mistyped step, which
// would fill the disk rather than end.
inline constexpr int32_t kMaxSteps = 16'777'216;

struct TimeControl {
  float TBEG;     // days: start time of the run
  float TEND;     // days: end time of the run
  float DELT;     // days: time step, replaced by the time-step changes
  float DTHR;     // input units: step length as read
  float TBEGIN;   // input units: start time as read
  float TENDIN;   // input units: end time as read
  int32_t indti;  // input time unit: 0 day, 1 hour, 2 minute, 3 second
  float UPD;      // time units per day: 1, 24, 1440, 86400
  float SPU;      // seconds per time unit: 86400, 3600, 60, 1
  int32_t ITMAX;  // largest step count
  int32_t IT;     // time-step counter, from 1
  int32_t ITM1;   // completed steps (IT - 1)
  float TTIME;    // days: current simulated time
  // The clock behind TTIME, in input time units and double precision, so that the time of a
  // pass is the start of the current step length plus a whole number of steps and does not
  // drift with the number of steps taken.
  double TCLOCK;                 // input units: time at which the current step length began
  int32_t NCLOCK;                // steps taken at the current step length
  double STEPIN;                 // input units: current step length
  FArray<float, JNBDT> DTCHGIN;  // input units: the time-step changes as read
  FArray<float, JNITOUT> TOUT;   // input units: print times
  FArray<float, JNBDT> DTCHG;    // days: time-step changes as pairs (time, new step)
  float DT;                      // input units: current (ramped) step of the unsteady solution
  float DT0;                     // input units: base step of the time-step ramp
  float DTSUB;                   // s: step of the suspended-sediment operators
  float DTSED;                   // days: sediment step (copy of DELT)
  int32_t IDTCNT;                // steps done in the current stage of the ramp
  int32_t IDTSTG;                // current stage of the ramp
  int32_t NDTSTP;                // steps per stage of the ramp
  int32_t NDTSTG;                // number of stages of the ramp
  int32_t MITDYT;                // largest number of repeated solutions at one ramp stage
  int32_t MITUNS;                // largest number of unsteady iterations in one step
  int32_t MITHYD;                // largest number of steady iterations in one step
  int32_t ITHYD;                 // iteration counter of the network solution in the step
  float DYNMAX;                  // ft: largest node stage change of the iteration
  float DYMAXA;                  // ft: largest absolute node stage change (iteration test)
  float DQMAX;                   // cfs: largest discharge change of the iteration
  float EPSHYD;                  // ft: stage tolerance of the network iteration
  float EPSQ;                    // cfs: discharge tolerance of the network iteration
  float DYTOL0;                  // ft: base tolerance on DYNMAX for the time-step ramp
  float DYTOL;                   // ft: ramped tolerance on DYNMAX
  int32_t MITWS;                 // water-surface iteration limit (0 becomes 20)
  int32_t IFIRST;                // 1 after the first unsteady step
  int32_t ISTART;                // start-mode flag of the current step (1, 2, 3 or 0)
  float TBND;                    // days: time of the latest boundary record (-9999 before)
  // Hydraulics that cannot be continued: what was found and where, for the stop.
  int32_t NFAIL;    // 0 none; else the Failure kind
  int32_t FAILID1;  // link or node name
  int32_t FAILID2;  // section (0 for a node; the link name for an outlet)
  float FAILVAL;    // the value found, deck units
};

// The simulated time of the pass in input time units, in double precision: the start of the
// current step length plus the steps taken at it. Every printed time and every comparison
// with the print times and the end time reads it, so a time-step change moves them all.
inline double clock_units(const TimeControl& t) { return t.TCLOCK + t.NCLOCK * t.STEPIN; }

// The same rounded to single precision, as it is printed. Before any time-step change, with
// TBEG = 0, it is the product ITM1 x DTHR to the last bit.
inline float clock_time(const TimeControl& t) { return static_cast<float>(clock_units(t)); }

}  // namespace corvala
