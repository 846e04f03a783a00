// Values the roughness formulas keep between calls: which sections have already been
// reported for a roughness that could not be used.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct RoughnessKeep {
  // 1 = section (I,L) has had its warning for an unusable roughness in this run.
  FArray<int32_t, JIMAX, JLINKS> roughness_warned;
};

}  // namespace corvala
