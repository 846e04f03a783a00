// Sequent (conjugate) stage of a hydraulic jump at a working section.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// SEQELEV(I) and SEQNT(I): the stage at or above the critical stage whose momentum function
// Q^2/(g A) + A*YBAR equals that of section I at its present stage (AREA1 and YBAR(I) of the
// evaluation the backwater step just made). J is the section the profile came from; a stage
// of I just below that of J takes J's values over, a stage within 0.05 ft of critical the
// critical values. A search that fails leaves the critical values (warnings when IPRT > 0).
void SEQUENT(Model& m, int32_t I, int32_t J);

}  // namespace corvala
