// Stage limits and bed elevations of the working sections of the loaded link, run by the
// standard-step profile before its critical and normal depth searches.
#pragma once

#include "state/model.h"

namespace corvala {

// For working sections 1..NSECW: NPOINTS from the count cell, WSEMIN and WSEMAX the lowest
// and highest point elevations (walls and count cell left out; 99999 and -99999 for a
// section without points).
void WSELIMT(Model& m);

// Z = WSEMIN for working sections 1..NSECW: every profile depth is measured from the
// lowest point. With IPRT >= 2 the bed-elevation option word is noted on "ws_depth.out".
void BOTSLOP(Model& m);

}  // namespace corvala
