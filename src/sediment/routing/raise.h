// Vertical change of the points of one stream tube of a working section: RAISE lifts the
// wetted points by a deposit, DEEPEN lowers them by a scour, each within the section's
// bed-elevation limits (and RAISE below the water surface).
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Whether the point at station x lies in tube T of working section J (ends inclusive): the
// points RAISE and DEEPEN move.
bool point_in_tube(const Model& m, int32_t J, int32_t T, float x);

// Points of tube T of working section J below the water surface rise by DZ (ft, >= 0). A
// point the rise would lift above the water surface keeps its elevation; every point of
// the tube is then held at or below CBHI(J).
void RAISE(Model& m, int32_t J, int32_t T, float DZ);

// Points of tube T of working section J below the water surface sink by DZ (ft, >= 0);
// every point of the tube ending at or below CBLI(J) is set to CBLI(J).
void DEEPEN(Model& m, int32_t J, int32_t T, float DZ);

}  // namespace corvala
