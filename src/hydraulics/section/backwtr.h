// One standard step of the steady water-surface profile between two neighbouring sections.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/model.h"

namespace corvala {

// From the known stage WSE(I2) finds WSE(I1) and FROUDEN(I1) of the neighbouring section so
// that the energy of the two sections balances with the friction loss over DXR, the local
// loss CLOSS(I2) and the contraction or expansion loss. COMPDIR is "UPSTREAM" (I1 upstream of
// I2, subcritical profile) or "DOWNSTREAM" (supercritical profile), blank-padded or not.
// The profile class (M1M2, M3A3, S1, S2, S3, A2, C1, C3) gives the first trial stage and
// the fallback; a step that fails or gains energy ends at the critical stage or at the
// class stage. Leaves AREA1, RH1, RK1 (section I1) and AREA2, RK2 (section I2). True when an
// upstream step found no stage and put I1 at its critical stage.
bool BACKWTR(Model& m, std::string_view COMPDIR, int32_t I1, int32_t I2, int32_t MAXIT);

}  // namespace corvala
