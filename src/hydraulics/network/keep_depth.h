// Newton corrections of the network solvers limited so that a section keeps water: a
// correction may take away at most half the depth of the current iterate, so that shallow
// flow approaches the bed over a few iterations instead of falling through it, where the
// section has neither area nor conveyance to linearise about. A rise is never limited, and
// a converged iteration (corrections well below the depth) is not touched.
#pragma once

#include <cmath>

namespace corvala {

inline float keep_depth(float dY, float stage, float bed) {
  const float lowest = -0.5f * std::fmax(stage - bed, 0.0f);
  return dY < lowest ? lowest : dY;
}

}  // namespace corvala
