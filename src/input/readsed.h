// Head of the sediment deck: titles, print level, stream tubes, sub-steps, default transport
// formula and active layer, size classes; then the size distributions (SEDRED).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Reads the sediment deck (unit 2) from its beginning up to the rating-coefficient group.
// Fills the zero active-layer values of the links and sections, derives the class bounds
// and representative diameters and, with sediment routing on (ISEDI >= 1), reads the size
// distributions and writes the title box of the sediment listing. nstube outside 1..10 is
// reported and held at the nearer end; NFRAC outside 0..20 is reported and stops the run
// (code 1000) at once, since the rest of the deck is laid out by it.
void READSED(Model& m);

// The rule above and below the titles on the sediment listing.
inline constexpr const char* kSedimentTitleFrame = "(15X,60('*'))";
// The title cards and the scalar cards (print level, tubes, sub-steps, defaults, classes,
// size classes) of the sediment deck.
inline constexpr const char* kSedimentTitleCard = "(A2,7A8)";
inline constexpr const char* kScalarCard = "(A2,F6.0,9F8.0)";

}  // namespace corvala
