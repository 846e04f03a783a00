// Wu, Wang and Jia (2000) for non-uniform sediment, with hiding and exposure by the
// probabilities of each class being hidden by or exposed to the others: bed load (code 20)
// and bed plus suspended load (code 12). Class diameters enter in mm.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 20. A tube without discharge carries nothing.
void WU2000_BED(Model& m, int32_t I);
// Code 12. A tube without discharge carries nothing.
void WU2000_TOTAL(Model& m, int32_t I);

}  // namespace corvala
