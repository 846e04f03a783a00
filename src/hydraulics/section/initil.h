// Gradually-varied-flow initial profile of one link, marched upstream from its downstream
// stage by the energy equation.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Profile of link CURLINK from its downstream stage Y(1,L): section by section upstream, the
// depth whose energy head equals that of the section below plus the friction loss over the
// reach (friction slope of the friction law in force), by Newton iteration (at most 2000 per
// section, then a note on the main listing). Writes Y of every section, evaluates each
// through GEOBRA, recomputes AVTALW under bed-level option 3 and writes a progress line with
// ITER. DIR is the march direction; only 2 (from the downstream end) exists, any value
// marches so. A downstream stage at or below the bed is raised to the critical depth there
// (warning 30).
void INITIL(Model& m, int32_t DIR, int32_t ITER);

}  // namespace corvala
