// Release 3.6: the pier cards of "scour.bri", which give bridge sections their pier data
// before the cross sections are read.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

inline constexpr int kScourBri = 567;  // "scour.bri"

// Release 3.6 with a positive pier-card count NPIERC (control card): opens "scour.bri",
// skips its comment line and reads NPIERC cards, each echoed, giving section I of link L
// (indices) IDIA, IKS, DIA (deck length unit, stored in ft), ANG, XX and IBRID = 1; then
// closes the file. A card whose link or section lies outside the network is reported and
// dropped. Nothing is read in release 3.8 or without a positive count.
void read_pier_cards(Model& m);

inline constexpr const char* kPierCard = "(A2,I6,3I8,6F8.2)";

}  // namespace corvala
