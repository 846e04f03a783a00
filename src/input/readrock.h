// The bedrock file "rockscour.dat": the rock parameters of the bedrock erosion and the rock
// surface under the sections, read as lines in the cross-section layout and copied as read
// to "rockline_start.out".
#pragma once

#include "state/model.h"

namespace corvala {

// The title cards, the rock-parameter card and the count card of "rockscour.dat".
inline constexpr const char* kRockTitleCard = "(A2,7A8)";
inline constexpr const char* kRockParameterCard = "(A2,F6.1,3F8.2,2F8.0,2F8.2,F8.0,F8.2)";
inline constexpr const char* kRockCountCard = "(A2,I6,I8)";

// Reads "rockscour.dat" (opened by the main deck on its unit) and closes it. Stops with
// 1500 when the count of bedrock lines is not positive, with 9000 after decreasing stations.
void READROCK(Model& m);

}  // namespace corvala
