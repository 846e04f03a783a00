#include "sediment/routing/totalqs.h"

#include <cmath>
#include <cstdint>

#include "state/fmath.h"

namespace corvala {

void TOTALQS(Model& m, float& SP) {
  SP = 0.0f;
  // One section alone has no reach to weigh its power by (its neighbour slot is not part of
  // the link).
  if (m.NSECW < 2) return;
  for (int32_t i = 1; i <= m.NSECW; ++i) {
    const float q3 = 31.2f * cube(m.QTEM(i));
    if (i == 1) {
      SP = SP + q3 * std::fabs(m.STA(2) - m.STA(1)) * (2.0f / sq(m.CONVY(1)));
    } else {
      SP = SP + q3 * std::fabs(m.STA(i) - m.STA(i - 1)) *
                    (1.0f / sq(m.CONVY(i)) + 1.0f / sq(m.CONVY(i - 1)));
    }
  }
}

}  // namespace corvala
