// Normal water-surface elevations of the working sections of the loaded link, with the
// regime check of the control sections.
#pragma once

#include "state/model.h"

namespace corvala {

// WSEDN, DN and FROUDEN of working sections 1..NSECW: the stage where QTEM equals the uniform
// flow K*sqrt(S0) under the friction law in force (a section with S0 <= 0 gets the sentinels
// 99999 / 999.9 / 0.001, one without discharge its lowest point). Then every control section
// (ISWITCH = 1) is checked against its regime and, in the wrong one, put at critical flow.
void NORMALD(Model& m);

}  // namespace corvala
