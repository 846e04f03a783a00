// The bedrock file "rockscour.dat": the rock parameters of the bedrock erosion and the rock
// surface under the sections, read as lines in the cross-section layout and copied as read
// to "rockline_start.out".
#pragma once

#include "state/model.h"

namespace corvala {

// Reads "rockscour.dat" (opened by the main deck on its unit) and closes it. Stops with
// 1500 when the count of bedrock lines is not positive, with 9000 after decreasing stations.
void READROCK(Model& m);

}  // namespace corvala
