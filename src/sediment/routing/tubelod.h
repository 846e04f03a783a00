// The routing of one stream tube of the loaded link through its sections within a sediment
// sub-step: capacity, continuity, bed change of the points, outflow.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Tube t of link CURLINK. On entry PN, TKA, TKI hold the tube's bed composition at every
// working section, QBN is zero, SEDIN(t, ., CURLINK) and QLT hold the inflow of the sub-step
// and DTSED the sub-step length (days). On return SEDOUT(t, ., CURLINK) holds the tube's
// outflow over the sub-step, QSTUBE and BETUBE its load and bed change per section.
void TUBELOD(Model& m, int32_t t);

}  // namespace corvala
