// Erosion of the rock under a bed point that has come down onto it: hydraulic erosion
// against the critical stream power of the rock's erodibility index (E1) and saltation
// abrasion by the bed load (E2 from the supply, E3 from the load concentration), reported on
// the console and the rock-line file; and the fall velocity of the median grain that bounds
// the shear velocity of the abrasion terms.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Point cell p of tube T of working section J, already set onto the rock surface of rock
// record R: lowers the rock under it by E1 + E3 (ABRSW = 0) or E1 + E2 and puts the point on
// the lowered rock. The terms are worked out in metres and seconds whatever the deck's unit,
// are never negative or non-finite, and each is capped by the section's active layer.
void SCOUR_BEDROCK(Model& m, int32_t R, int32_t J, int32_t T, int32_t p);

// Each call's lines on the rock-line file open with an empty record and this time line.
inline constexpr const char* kRockTimeLine = "(A6,F8.0)";
inline constexpr const char* kRockTimeLabel = "ttime=";

// Rubey's fall velocity (ft/s) of the median grain D50(J), with the viscosity of the water
// temperature (TEMPW, VISCW are set; a temperature of exactly 10 C or above 40 C keeps the
// viscosity it had).
void FALLVELD50(Model& m, float& WS, int32_t J);

// The three erosion depths of one call (m, after their caps) and the rock lowering (ft).
// A term that came out negative or not finite counts as 0 and is marked unusable.
struct RockErosion {
  float E1, E2, E3;
  float lowering;
  bool usable[3];
};
// The erosion of one call, without its effects on the rock and without the reports.
RockErosion rock_erosion(Model& m, int32_t J, int32_t T);

}  // namespace corvala
