// The updated cross sections of the routed link at print times.
#pragma once

#include "state/model.h"

namespace corvala {

// Link CURLINK after its sub-steps: "geometry.out", "ws_depth.out" and the section histories.
void UPDATE(Model& m);

}  // namespace corvala
