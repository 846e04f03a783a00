// The one reporter of numbered input errors and warnings: one line on the main listing per
// report, counted in NERR or NWARN; a fatal kind ends the run with stop 1002. The number is
// the message; its meaning and the fields it fills are in the table of
// input/error_numbers.h.
//
#pragma once

#include <cstdint>

#include "input/error_numbers.h"
#include "state/model.h"

namespace corvala {

// KIND below 2: a warning line, NWARN + 1. KIND 2: an empty record and an error line,
// NERR + 1. KIND above 2: as an error, then stop 1002. IT is the time step (0 during input);
// ID1, ID2 locate the fault; PARAM is the offending value.
void ERRWAR(Model& m, int32_t KIND, int32_t NO, int32_t IT, int32_t ID1, int32_t ID2, float PARAM);

// Reports entry e of the table of error numbers with its own kind.
inline void ERRWAR(Model& m, const ErrorNumber& e, int32_t IT, int32_t ID1, int32_t ID2,
                   float PARAM) {
  ERRWAR(m, static_cast<int32_t>(e.kind), e.no, IT, ID1, ID2, PARAM);
}

// The series of entry e in the set of entries reported once: 1 for a warning, 2 otherwise.
inline int32_t report_series(const ErrorNumber& e) { return e.kind == Severity::Warning ? 1 : 2; }

// Reports entry e at the current time step the first time it arises in the run and never
// again, so that a condition that persists step after step does not fill the listing. One
// set for every routine, keyed by the number and its series: warning 12 and warning 43 are
// two entries, and a warning never hides the error of the same number.
inline void report_once(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2, float PARAM) {
  bool& reported = m.reported_once(e.no, report_series(e));
  if (reported) return;
  reported = true;
  ERRWAR(m, e, m.IT, ID1, ID2, PARAM);
}

// Reports warning e at the place (ID1, ID2) the first time it arises there in the run; later
// reports at that place are only counted, so that a condition that lasts step after step is
// listed once per place. The counts are listed at the end of the run (report_repeats). True
// when this report was listed.
bool report_per_place(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2, float PARAM);

// For every warning that report_per_place held back, one line of warning 1: its number, the
// places where it arose again and how many times it did. Called once, as the run ends.
void report_repeats(Model& m);

// Whether report_once has reported entry e in this run.
inline bool reported_once(const Model& m, const ErrorNumber& e) {
  return m.reported_once(e.no, report_series(e));
}

}  // namespace corvala
