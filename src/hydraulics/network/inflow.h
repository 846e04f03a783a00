// The time-dependent boundary values of the network at the current time: boundary series,
// water temperature, tributary sediment, inflow concentrations and lateral inflows, read
// strictly forward from the main, suspended-load and lateral-inflow decks and interpolated
// linearly in time.
#pragma once

#include "state/model.h"

namespace corvala {

// A boundary record of the main deck: time, temperature and the series, eight a record.
inline constexpr const char* kBoundaryRecord = "(A2,F6.0,F8.1,(T17,8F8.2))";

// While the latest boundary record is not after TTIME, one record pass: keep the latest
// values as the previous ones, read the next main-deck record (and with iso = 1 or ILATIN = 1
// the suspended-load and lateral-inflow records of the same time), convert it, refresh the
// fall velocities, the tributary sediment, the concentrations and the lateral inflows, and
// write the echo-log and listing lines. Then QTR, QTRNPS, RI, QLTR and TEMPI are interpolated
// to TTIME. Before the first call TBND = -9999 and the decks stand at their first records.
// Stops: 777 when a deck runs out, 1993 / 1892 when the suspended-load / lateral record's
// time differs from the main-deck record's; a failure naming the record when record times do
// not increase.
void INFLOW(Model& m);

// A change of the sediment step DTSED to `step` (days): the sediment volumes per step formed
// when the records were read (the tributary loads of the sediment series, the lateral loads
// of the latest and the previous record) are rescaled to the new step, so that the load per
// unit of time stays what the records give.
void follow_step(Model& m, float step);

}  // namespace corvala
