// Previous-step values of the network sections: what the next solution and the sediment step
// compare against.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Which values a settled section takes as its previous-step values.
enum class Keep {
  Flow,     // stage, depth, discharge and conveyance (the steady iterations)
  Section,  // those, the area, the top width and the stream tubes (the start of a pass)
};

// Every section whose stage moved by less than `stupid` times its previous flow depth takes
// its current values as previous-step values; a zero previous depth gives no relative change,
// and the section keeps its values. At the start of a pass (Keep::Section) the previous-step
// stage is also kept as the pass's starting stage, YPASS.
void keep_previous_step(Model& m, Keep what);

// Stage, depth, discharge and conveyance of section I of link L as previous-step values.
inline void keep_section_flow(Model& m, int32_t I, int32_t L) {
  m.YP(I, L) = m.Y(I, L);
  m.yp_bed_rise(I, L) = 0.0f;
  m.DP(I, L) = m.D(I, L);
  m.QP(I, L) = m.Q(I, L);
  m.RKP(I, L) = m.RK(I, L);
  m.RPKP(I, L) = m.RPK(I, L);
}

// Depth of the previous-step flow at `stage` (YP, or the pass's starting stage YPASS): over the
// bed it had, so that a bed the sediment step has since raised to the stage leaves the depth the
// flow had, not a film; a bed scoured since counts as it is now.
inline float previous_depth(const Model& m, int32_t I, int32_t L, float stage) {
  const float rise = m.yp_bed_rise(I, L);
  return stage - (rise > 0.0f ? m.TALWEG(I, L) - rise : m.TALWEG(I, L));
}

// Notes every section's thalweg before the sediment step of the pass moves it.
void note_beds_before_sediment(Model& m);

}  // namespace corvala
