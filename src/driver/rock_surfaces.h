// The rock surfaces at the last print time, on "rockline_end.out" in the line layout of
// "rockline_start.out".
#pragma once

#include "state/model.h"

namespace corvala {

void write_rock_surfaces(Model& m);

// The header card of each rock surface on "rockline_end.out", with its tag.
inline constexpr const char* kRockSurfaceHeader = "(A2,I6,I8,2F8.2,8F8.1)";
inline constexpr const char* kRockSurfaceTag = "RS";

}  // namespace corvala
