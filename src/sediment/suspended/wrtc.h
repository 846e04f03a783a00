// The concentration field on the concentration file.
#pragma once

#include "state/model.h"

namespace corvala {

// One dump of CON to the concentration file: for every link and every section from the
// downstream end up, a line (4I8) with link, section, nstube and NFRAC, then per stream tube
// the concentrations of all size fractions, ten to a line (10E11.4). The caller writes the
// time line before it.
void WRTC(Model& m);

inline constexpr const char* kConcentrationSectionLine = "(4I8)";
// The time line that opens every block: the label and the time in input units.
inline constexpr const char* kConcentrationTimeLine = "(A27,F8.2)";
inline constexpr const char* kConcentrationTimeLabel = "this is suspended process !";

}  // namespace corvala
