// Characteristic grain sizes of the bed of one working section from the fractions of its
// size classes: the diameters finer than which 16, 50, 65, 75, 84, 90 and 95 per cent of the
// active layer lies.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Sizes (ft) of working section I of link CURLINK from PN(I,.): D16, D50M, D65, D75, D84,
// D90M, D95M of its network section II(CURLINK) - I + 1, D50(I), D95(I), D16S, D84S, and the
// d90 in D90. A size is interpolated linearly within the class where the cumulative fraction
// reaches it; a class holding all the material gives its representative diameter DD; a size
// never reached takes the top of the coarsest class. Release 3.6 leaves out the d95.
void DIST(Model& m, float& D90, int32_t I);

}  // namespace corvala
