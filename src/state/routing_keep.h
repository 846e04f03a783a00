// Values the sediment step keeps between calls: which of its mended faults have already been
// reported in this run.
#pragma once

#include <cstdint>

namespace corvala {

struct RoutingKeep {
  int32_t routing_warned;  // bit n set: warning n of the sediment step reported in this run
};

}  // namespace corvala
