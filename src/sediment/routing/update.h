// The cross sections of the loaded link as they stand after the bed change: card images on
// "geometry.out" (the bed) and "ws_depth.out" (the bed raised to the water surface) at print
// times and in the first sediment step, the same cards on the echo log at the last print
// time, the histories of output sections on the cross-section listing, and the point counts
// of the working sections kept current.
#pragma once

#include "state/model.h"

namespace corvala {

void UPDATE(Model& m);

}  // namespace corvala
