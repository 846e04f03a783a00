// Steady water-surface profile of one link by the standard-step method with mixed regimes.
#pragma once

#include <cstdint>
#include <vector>

#include "state/model.h"

namespace corvala {

// Profile of link CURLINK for the discharges Q it holds, from its stages Y: subcritical
// profiles carried upstream from control sections, supercritical ones downstream from
// critical or given controls, a hydraulic jump where the subcritical stage meets the
// sequent stage. Writes Y, VEL, AREA, RH, D, WIDTH, RK (and AVTALW under bed-level options 1
// and 2) of every section of the link, lists the profile when IPRT > 0 and writes a progress
// line with ITER on the console; a reach too long for the profile over it is warned of (34).
// A link without discharge is a level pool: the stage carried up from its downstream end, at
// the bed where the bed stands higher.
void STEPMTD(Model& m, int32_t ITER);

// The sections of link L that carry flow and whose bed stands at their stage (a deposit has
// filled them to the water surface) taken at their critical stage over that bed, with the
// section properties at it (Y, VEL, AREA, RH, D, WIDTH, RK); returns their network numbers.
// The link is loaded into the working arrays and not stored back.
std::vector<int32_t> critical_where_filled(Model& m, int32_t L);

// The new page of the sediment listing before a listed profile.
inline constexpr const char* kProfilePage = "('1',/,/)";

}  // namespace corvala
