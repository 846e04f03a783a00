// The option cards at the head of the main deck: titles, output points, dimensions, switches,
// time control, print and control switches, boundary options, iterations, tolerances and
// physical constants. On the way it opens the point series files, the suspended-load deck,
// the concentration file, the lateral-inflow deck (reading their titles and the lateral
// table) and, under the bedrock switch, the bedrock files.
#pragma once

#include "state/model.h"

namespace corvala {

// Reads the option cards from the main deck (unit 5), leaving it after the constants card.
// Errors 44..53 and 60..69 are reported through ERRWAR and counted, and so are, at their
// card and columns, an on/off switch neither 0 nor 1 (22) and a time card at odds with
// itself (56, 57, 85); a dimension count above
// the model's capacity stops the run (code 1000) once the option cards are read, since every
// later reader loops over those counts. More than 100 output points stop it at once with the
// text "nu1.gt.itexil".
void read_main_deck(Model& m);

// Layouts of the head of the main deck that outputs repeat: the title cards and the
// output-point count (echoed so at the head of the echo log), the integer cards of the
// dimensions and switches (echoed so at the head of "geometry.out" and "ws_depth.out"), and
// the titles of the suspended-load deck on the concentration file with the rule below them.
inline constexpr const char* kTitleCard = "(A2,7A8)";
inline constexpr const char* kPointCountCard = "(A2,I6)";
inline constexpr const char* kIntCard = "(A2,I6,9I8)";
inline constexpr const char* kTitleLine = "(20X,7A8)";
inline constexpr const char* kSuspendedTitleRule = "(15X,60('*'))";

// Layouts of the other option cards and of the lateral table of the lateral-inflow deck.
inline constexpr const char* kTimeCard = "(A2,(T3,F6.0,9F8.0))";
inline constexpr const char* kRealCard = "(A2,F6.3,G8.2,8F8.3)";  // tolerance and constants
inline constexpr const char* kLateralCard = "(A2,I6,I8,8F8.4)";

}  // namespace corvala
