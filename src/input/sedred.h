// Bed-material and tributary size distributions of the sediment deck: cumulative curves at
// the class bounds DS, their medians and class fractions.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// A bed-material card and a tributary card: their fractions run on over further records.
inline constexpr const char* kBedMaterialCard = "(A2,I6,(T9,9F8.2))";
inline constexpr const char* kTributaryCard = "(A2,I6,I8,(T17,8F8.2))";

// Median size in mm of the cumulative curve ptyp(1..NFRAC+1) at the bounds DS: linear
// interpolation between the bounds around the first value above 0.5; DS(1) when already the
// first value is above 0.5; DS(NFRAC+1) when no value is.
float median_size_mm(const Model& m, const float* ptyp);

// Reads the bed-material group (given to every section whose NSED matches the type) and the
// tributary group (one per node, PTRIB) from the sediment deck, printing every curve with
// its median and class fractions. Errors 23 (decreasing curve) and 24 (unknown node).
void SEDRED(Model& m);

}  // namespace corvala
