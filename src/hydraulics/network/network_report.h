// Mended faults of the network solver are reported the first time they occur in a run, so
// that a condition that persists over the iterations does not fill the listing.
#pragma once

#include <cstdint>

#include "input/errwar.h"
#include "state/model.h"

namespace corvala {

inline void network_warn_once(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2,
                              float PARAM) {
  const int32_t bit = 1 << (e.no % 31);
  if ((m.NETWARN & bit) != 0) return;
  m.NETWARN = m.NETWARN | bit;
  ERRWAR(m, e, m.IT, ID1, ID2, PARAM);
}

}  // namespace corvala
