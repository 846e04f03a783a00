// Sediment continuity of one section and stream tube: the imbalance of what enters and
// leaves the section per size fraction, the exchange with the suspended load, the bed change
// and the sorting of the active and inactive layers, and the load passed on downstream.
#pragma once

#include <cstdint>

#include "sediment/routing/raise.h"
#include "state/model.h"

namespace corvala {

// Bed area of tube T at working section j: the horizontal width of wetted bed through which
// the tube changes its bed, times the reach the section stands for (half the reach to each
// neighbour) and the solids factor (1 - POROS). A one-section link takes its own reach on
// both sides.
float continuity_bed_area(Model& m, int32_t j, int32_t T);

// Whether a section flagged for width adjustment takes the vertical path: a narrowing flag
// when the section's own capacity `capacity` exceeds the load arriving from upstream, a
// widening flag when the arriving load exceeds it. Unflagged sections always do.
bool vertical_path_due(const Model& m, int32_t j, int32_t T, float capacity);

// Which path the continuity of a section took, with the bed area of the vertical one.
struct ContinuityPath {
  bool vertical = true;
  float solids = 0.0f;  // solids volume per ft of bed change and ft of bed width
  float A = 0.0f;       // bed area of the tube: solids times its bed width
  TubeCells cells;      // the vertical path's tube cells (the points keep their stations)
};

// Continuity of working section j for tube T after its capacity step (QBN(j, .) holds the
// capacity volumes, `ti` the section's total inactive thickness): bed change BE(j) by
// fraction with the layer rules, or, for a width-flagged section the load comparison sends
// there, the lateral change of its bank (bank_continuity; layers and load untouched).
// QBN(j, .) becomes what leaves the section: the capacity, corrected by whatever the scour
// limit or the deposition cap held back. Stops with 1999 when the section has no solids to
// change (zero reach or porosity 1).
ContinuityPath sediment_continuity(Model& m, int32_t j, int32_t T, float ti);

// The end of section j once its bed has moved: QBT(j) from the load QBN(j, .) that leaves
// it, QSTUBE and BETUBE of the tube.
void end_of_section(Model& m, int32_t j, int32_t T);

}  // namespace corvala
