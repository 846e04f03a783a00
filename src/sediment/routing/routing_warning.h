// The sediment step reports each of its mended faults once a run, so that a condition that
// holds step after step does not fill the listing.
#pragma once

#include "input/errwar.h"
#include "state/model.h"

namespace corvala {

inline void report_routing_once(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2,
                                float PARAM) {
  const int32_t bit = 1 << (e.no % 31);
  if ((m.routing_warned & bit) != 0) return;
  m.routing_warned = m.routing_warned | bit;
  ERRWAR(m, e, m.IT, ID1, ID2, PARAM);
}

}  // namespace corvala
