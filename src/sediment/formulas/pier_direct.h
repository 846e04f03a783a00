// Pier-scour methods that give the depth by one closed expression in the pier geometry and
// the tube's depth or velocity, without a critical velocity of the bed.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Code 2: Larras (1963), from the pier width alone.
void LARRAS1963(Model& m, int32_t I, int32_t J);
// Code 3: Neil (1964), from the projected width and the depth.
void NEIL1964(Model& m, int32_t I, int32_t J);
// Code 4: Aronchelam (1965), from the pier width and the depth.
void ARONCHELAM1965(Model& m, int32_t I, int32_t J);
// Code 5: Shen (1969), from the pier Reynolds number.
void SHEN1969(Model& m, int32_t I, int32_t J);
// Code 6: Coleman (1971), from the velocity and the pier width.
void COLEMAN1971(Model& m, int32_t I, int32_t J);
// Code 12: Melville (1988), by the relative depth.
void MELVILLE1988(Model& m, int32_t I, int32_t J);
// Code 13: Chitale (1988), five pier widths.
void CHITALE1988(Model& m, int32_t I, int32_t J);
// Code 14: Breusers (1991), with depth, angle and gradation factors.
void BREUSERS1991(Model& m, int32_t I, int32_t J);
// Code 16: Ansar (1994), from the projected width.
void ANSAR1994(Model& m, int32_t I, int32_t J);

}  // namespace corvala
