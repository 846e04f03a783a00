// The bridge-pier file "bridge.dat": the pier records of the bridge sections, the scour
// zones of the piers, and the piers built into the section geometry as solid blocks; the
// modified sections go through the work file "bridge.out" and are read back.
#pragma once

#include "state/model.h"

namespace corvala {

inline constexpr int kBridgeFile = 458;  // "bridge.dat"
inline constexpr int kBridgeOut = 715;   // "bridge.out"

// Reads "bridge.dat", builds the piers into their sections and gives each bridge section
// its pier data. Opens and closes both files itself.
void ADDBRIDGE(Model& m);

}  // namespace corvala
