// Values the suspended-sediment step keeps between calls: when each of its warnings was last
// reported, so that a condition that lasts reports one line per time step, not one per
// sub-step, fraction and tube.
#pragma once

#include <cstdint>

#include "state/farray.h"

namespace corvala {

struct SuspendedKeep {
  FArray<int32_t, 3> suspended_warned_it;  // IT of the last report of warnings 23, 24, 25
  float suspended_remainder_reported;      // s: last sub-step remainder reported (warning 25)
};

}  // namespace corvala
