// The bridge-pier file "bridge.dat": the pier records of the bridge sections, the scour
// zones of the piers, and the piers built into the section geometry as solid blocks; the
// modified sections go through the work file "bridge.out" and are read back.
#pragma once

#include "state/model.h"

namespace corvala {

// The count card and a bridge record of "bridge.dat" in each release.
inline constexpr const char* kBridgeCountCard = "(A2,I6)";
inline constexpr const char* kBridgeRecord38 = "(A2,I6,F8.2,I8,6F8.2,I8)";
inline constexpr const char* kBridgeRecord36 = "(A2,I6,F8.2,I8,7F8.2)";

inline constexpr int kBridgeFile = 458;  // "bridge.dat"
inline constexpr int kBridgeOut = 715;   // "bridge.out"
// The header card of each modified section on "bridge.out", with its tag.
inline constexpr const char* kBridgeOutHeader = "(A2,I6,I8,F8.2,7F8.0)";
inline constexpr const char* kBridgeOutTag = "NS";

// Reads "bridge.dat", builds the piers into their sections and gives each bridge section
// its pier data. Opens and closes both files itself.
void ADDBRIDGE(Model& m);

}  // namespace corvala
