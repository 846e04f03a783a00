// The network of the model: link and node records of the main deck, their consistency
// checks, and the conversion of node and link names into indices.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The link card, and the two records of a node (its first card and its list of links).
inline constexpr const char* kLinkCard = "(A2,I6,3I8,6F8.2)";
inline constexpr const char* kNodeCard = "(A2,I6,1(T9,9I8))";

// Reads the link group and the node group of the main deck (unit 5) from the comment line
// in front of the link records, echoes every record (link records also to "geometry.out"
// and "ws_depth.out"), prints the optional link and node tables, checks the network and
// leaves MU, MD and LL holding indices. Errors are counted through ERRWAR; reading goes on.
// Records beyond the 30 links or nodes the model holds are read and echoed but not kept;
// a name that matches nothing converts to index 0.
void TOPOLO(Model& m);

// Output points ITEXL(k)/ITEXI(k) of the option cards: each must name a link 1..LINKS and
// a section 1..II of that link, since the time loop indexes the section arrays with them.
void check_output_points(Model& m);

}  // namespace corvala
