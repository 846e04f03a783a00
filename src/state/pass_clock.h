// The clock of the time loop's passes: the time-step changes, the time of each pass, the end
// of the run and the pass that falls on a print time. The time loop moves it, and the
// preparation runs a copy of it to find the print times that no pass falls on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "state/limits.h"
#include "state/time_control.h"

namespace corvala {

// `kdtchg` indexes in DTCHG the time of the next time-step change and `nbdt` counts the
// values of DTCHG read; both are kept with the driver's values, outside TimeControl.

// The change that falls due at the head of the next pass (this pass's time has reached its
// own time): its index in DTCHG, or 0 when none does. At most one change falls due a pass.
inline int32_t change_due(const TimeControl& t, int32_t kdtchg, int32_t nbdt) {
  const int32_t n = nbdt < JNBDT ? nbdt : JNBDT;
  return kdtchg >= 1 && kdtchg + 1 <= n && !(t.TTIME < t.DTCHG(kdtchg)) ? kdtchg : 0;
}

// Puts a pending change that has fallen due in force before the clock advances: the new step
// from the time of the pass just made. True when one did.
inline bool apply_due_change(TimeControl& t, int32_t& kdtchg, int32_t nbdt) {
  const int32_t k = change_due(t, kdtchg, nbdt);
  if (k == 0) return false;
  t.DELT = t.DTCHG(k + 1);
  kdtchg = k + 2;
  t.TCLOCK = clock_units(t);
  t.NCLOCK = 0;
  t.STEPIN = t.DTCHGIN(k + 1);
  return true;
}

// The time (input units) of the pass before this one; for the first pass, where the run
// begins, one step before it.
inline double previous_pass(const TimeControl& t) { return t.TCLOCK + (t.NCLOCK - 1) * t.STEPIN; }

// The time (input units) of the pass after this one, with the step that will be in force
// then (a change falling due included), formed as the clock will form it.
inline double next_pass(const TimeControl& t, int32_t kdtchg, int32_t nbdt) {
  const int32_t k = change_due(t, kdtchg, nbdt);
  if (k != 0) return clock_units(t) + 1 * static_cast<double>(t.DTCHGIN(k + 1));
  return t.TCLOCK + (t.NCLOCK + 1) * t.STEPIN;
}

// Pass time `now` lies nearer to `time` than both its neighbours `before` and `after`, the
// earlier of two equally near taking it. Over the rising times of the passes exactly one
// pass is nearest to a time within the run, whatever the steps between them.
inline bool nearest_pass(double before, double now, double after, double time) {
  const double d = std::fabs(now - time);
  return d < std::fabs(before - time) && !(std::fabs(after - time) < d);
}

// The run has ended at this pass: its time lies past the end time TEND and farther from it
// than the pass before, so that the last pass made is the one nearest to TEND (within half a
// step of it).
inline bool past_end(const TimeControl& t) {
  const double end = static_cast<double>(t.TEND * t.UPD);
  const double now = clock_units(t);
  return now > end && !(std::fabs(previous_pass(t) - end) > now - end);
}

// Print time `tout` (input units) falls on this pass: no pass before or after it in the
// simulated time lies nearer to it, so a print time is printed once, with the state of its
// own time, whatever the steps and their changes. One that lies more than half a step before
// the first pass or after the last falls on none.
inline bool at_print_time(const TimeControl& t, int32_t kdtchg, int32_t nbdt, float tout) {
  return nearest_pass(previous_pass(t), clock_units(t), next_pass(t, kdtchg, nbdt),
                      static_cast<double>(tout));
}

// The clock before the first pass: the start time less one step, at the step of the time card.
inline void start_clock(TimeControl& t) {
  t.TCLOCK = static_cast<double>(t.TBEG) * static_cast<double>(t.UPD);
  t.STEPIN = t.DTHR;
  t.NCLOCK = -1;
  t.TTIME = t.TBEG - t.DELT;
  t.IT = 0;
}

// The largest step count after a change from step `before` to step `after` (input units):
// the passes still allowed cover the simulated time they covered at the step before, and two
// more, so that the count never ends a run before the pass nearest to its end time.
inline int32_t passes_for_time(const TimeControl& t, double before, double after) {
  const double left = static_cast<double>(t.ITMAX - t.IT) * before / after;
  const double last = static_cast<double>(t.IT) + std::floor(left + 1.0e-6) + 2.0;
  return static_cast<int32_t>(std::clamp(last, static_cast<double>(t.IT), 2147483646.0));
}

// Moves the clock to the next pass: a pending time-step change that has fallen due is put in
// force first (the clock, the end of the run and the print times follow the simulated time
// from then on; the driver makes the sediment volumes of a step follow the new length),
// then the time of the pass is formed (the start of the current step length plus the steps taken
// since, in double precision, only then rounded to the single-precision day count) and the step
// counted. False when the run has ended instead: the pass lies past the one nearest to the end
// time, or the step count has passed its largest value.
inline bool advance_pass(TimeControl& t, int32_t& kdtchg, int32_t nbdt) {
  const double before = t.STEPIN;
  if (apply_due_change(t, kdtchg, nbdt)) t.ITMAX = passes_for_time(t, before, t.STEPIN);
  t.NCLOCK = t.NCLOCK + 1;
  t.TTIME = static_cast<float>(clock_units(t) / static_cast<double>(t.UPD));
  t.ITM1 = t.IT;
  t.IT = t.IT + 1;
  return !(past_end(t) || t.IT > t.ITMAX);
}

}  // namespace corvala
