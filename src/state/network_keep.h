// What the steady network solver keeps between calls: the mended faults it has reported
// already in the run, so that a condition that persists over iterations is listed once.
#pragma once

#include <cstdint>

namespace corvala {

struct NetworkKeep {
  int32_t NETWARN;  // one bit per warning number of the network solver already reported
};

}  // namespace corvala
