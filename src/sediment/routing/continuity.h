// Sediment continuity of one section and stream tube: the imbalance of what enters and
// leaves the section per size fraction, the exchange with the suspended load, the bed change
// and the sorting of the active and inactive layers, and the load passed on downstream.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Bed area of tube T at working section j between the mid-points to its neighbours, times
// the solids factor (1 - POROS). A one-section link takes its own reach on both sides.
float continuity_bed_area(Model& m, int32_t j, int32_t T);

// Whether a section flagged for width adjustment takes the vertical path: a narrowing flag
// when the section's own capacity `capacity` exceeds the load arriving from upstream, a
// widening flag when the arriving load exceeds it. Unflagged sections always do.
bool vertical_path_due(const Model& m, int32_t j, int32_t T, float capacity);

// Continuity of working section j for tube T after its capacity step (QBN(j, .) holds the
// capacity volumes, `ti` the section's total inactive thickness): bed change BE(j) by
// fraction with the layer rules, then the end of the section: QBN(j, .) becomes what
// actually leaves the section (the capacity, corrected by whatever the scour limit or the
// deposition cap held back), QBT(j), QSTUBE and BETUBE. Stops with 1999 on a zero bed area.
void sediment_continuity(Model& m, int32_t j, int32_t T, float ti);

}  // namespace corvala
