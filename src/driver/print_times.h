// The print-time cards and the time-step-change card of the main deck, read near the end of
// the preparation (after the physical-data checks).
#pragma once

#include "state/model.h"

namespace corvala {

// Reads NITOUT print times into TOUT (input time units) and NBDT time-step-change values
// into DTCHG (converted to days), with their echoes and main-listing lines. A group whose
// count is below 1 is not read at all. Counts beyond the capacity of TOUT (500) or DTCHG
// (10), already reported with the option cards, keep only what fits; a change to a step
// that is not positive is reported as error 70, and steps of the time card and the changes
// that come to more than a run may ask for (kMaxSteps) as error 59 at the card to blame.
void read_print_times(Model& m);

// The print-time cards (continued on further records, ten times a record) and the card of
// the time-step changes.
inline constexpr const char* kPrintTimesCard = "(A2,(T3,F6.0,9F8.0))";
inline constexpr const char* kStepChangeCard = "(A2,F6.0,9F8.1)";

}  // namespace corvala
