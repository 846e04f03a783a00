// Water and sediment entering the links between their ends: the lateral-inflow deck's
// record of each boundary time.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// A record of the lateral-inflow deck: time and a discharge and load per lateral.
inline constexpr const char* kLateralRecord = "(A2,F6.2,(T9,9F8.2))";

// Reads the lateral-inflow record that belongs to the main-deck record of time tdat (input
// units: discharge and load of every lateral, 2 NLAT values) and echoes it; sets per lateral
// i the water inflow per foot of its reach RILI1(i) (cfs/ft) and its sediment volume per
// sediment step RILI2(i) (ft3) from the load on the record (AC1 = BC1 = 0) or from its rating
// curve AC1 q^BC1 on the discharge as read, times RATELAT. The suspended transport takes no
// lateral sediment, so the whole load goes to the bed. Returns the record's time as read.
// Runs out of records: stop 777.
float lateral_inflow(Model& m, float tdat);

// Every lateral names a reach of the network (link 1..LINKS, section 1..II of the link, at most
// 299) of positive length; otherwise a fatal error (27, 28) with the lateral, its link and section.
void check_laterals(Model& m);

// Number of laterals held in the table.
int32_t lateral_count(const Model& m);

}  // namespace corvala
