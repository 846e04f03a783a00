// Inflow concentrations of the suspended-sediment transport: the suspended-load deck's
// record of each boundary time and the concentration of every inflow point and size class.
#pragma once

#include <string>

#include "hydraulics/network/inflow_pass.h"
#include "state/model.h"

namespace corvala {

// A record of the suspended-load deck: time and one value per boundary point, nine a record.
inline constexpr const char* kSuspendedRecord = "(A2,F6.2,(T9,9F8.2))";

// Echo-log notes on where an inflow concentration comes from (Big5 text): the tributary
// load, a concentration given on the record, and the note that it is computed.
inline const std::string kFromLoad =
    "\xA5\xD1\xC5\xAA\xA8\xFA\xBF\xE9\xAC\xE2\xB6\x71"
    "qtrib()(tons/day)";
inline const std::string kFromConcentration =
    "\xA5\xD1\xC5\xAA\xA8\xFA\xC4\x61\xAF\x42\xB8\xFC\xBF\x40\xAB\xD7"
    "QTRIN(()";
inline const std::string kComputeConcentration =
    " "
    "\xAD\x70\xBA\xE2\xC4\x61\xAF\x42\xB8\xFC\xBF\x40\xAB\xD7";

// Reads the suspended-load record that belongs to the main-deck record of time tdat (input
// units) and echoes it, lists KZ and the Rouse number per link, and sets QTRIN(P,k) of every
// inflow point P = |NINC(N)| of a node with a discharge series:
// - a concentration given on the record (NINC > 0, or ITRIB < 0): QTRIN1(P) / 1e6 spread over
//   the suspended classes in proportion to their inflow fractions;
// - from the tributary load (ITRIB = 0) or the rating curve (ITRIB > 0): the load's
//   suspended share left by the tributary step, divided by the record's discharge and
//   spread over the suspended classes in proportion to their inflow fractions (0 when the
//   node's load has no such share; a rating-curve point keeps its values without discharge).
// Returns the record's time as read. Runs out of records: stop 777.
float suspended_inflow(Model& m, const InflowPass& pass, float tdat);

// The table of QTRIN per size class and inflow point on the echo log, every pass.
void concentration_table(Model& m);

}  // namespace corvala
