// The per-link rating coefficients that close the sediment deck: the weights by which the
// node balance of the sediment routing shares a node's load among its outgoing links.
#pragma once

#include "state/model.h"

namespace corvala {

// Reads the rating group from the sediment deck (unit 2) when ITRIB >= 1 or ISEDI >= 1:
// the listing header, a comment line and one card per link in link-index order giving
// AC, BC and TEST in the deck's units; each card is echoed and listed. Otherwise reads
// nothing and the coefficients stay as they are (0 in a fresh state).
void read_rating_coefficients(Model& m);

// A rating card: a label, AC, BC, TEST.
inline constexpr const char* kRatingCard = "(A2,F6.3,G8.2,8F8.3)";

}  // namespace corvala
