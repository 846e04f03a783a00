// Section properties of the main deck: per network section its cross-section record,
// sediment type, control type, river distance, thalweg, initial stage and discharge,
// roughness and coefficients, with the suspended-load card of each section when iso = 1.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The two section cards of the main deck and the section card of the suspended-load deck.
inline constexpr const char* kSectionCard1 = "(A2,I6,9I8)";
inline constexpr const char* kSectionCard2 = "(A2,F6.0,2F8.3,F8.1,7F8.3)";
inline constexpr const char* kSuspendedSectionCard = "(A2,I6,I8,8F8.2)";

// Reads the section cards from the main deck (just after the node records) and, when
// iso = 1, the suspended-load cards (unit 11, after its titles); TALWGI receives the thalweg
// of every section stored. NSEC is stored negated: the cross-section reader resolves it.
// A list ended by a link name <= 0 other than -9999 makes the stages at every node
// continuous (their mean). A card whose section index lies outside 1..300 is dropped; one
// beyond the section count of its link card (86) and river miles that do not run one way
// along a link (87) are reported at their cards.
void POINTS(Model& m, FArray<float, JIMAX, JLINKS>& TALWGI);

// Reach lengths REACH (ft) from the river distances RM (miles), in either order along a
// link. The upstream end repeats the last reach where REACH has a cell for it (links of up
// to 299 sections); a link of one section has no reach and is reported as an error.
void set_reach_lengths(Model& m);

}  // namespace corvala
