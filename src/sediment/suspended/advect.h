// Advection of the suspended concentration and its gradient through the whole network for
// one size fraction and stream tube, by the CIP update, in sweeps that follow the flow.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Fraction K, tube M, over DTSUB seconds. The caller has saved the field and put the
// boundary values into CON/CONX and CONTE/CONXTE at the boundary ends. Rewrites CON and
// CONX of (K, M) on every section of every link, with clipping; leaves the new values in
// CONTE/CONXTE and the mixing lists of the last junction in LKIN/LKOUT.
void ADVECT(Model& m, int32_t K, int32_t M);

}  // namespace corvala
