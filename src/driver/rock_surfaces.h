// The rock surfaces at the last print time, on "rockline_end.out" in the line layout of
// "rockline_start.out".
#pragma once

#include "state/model.h"

namespace corvala {

void write_rock_surfaces(Model& m);

}  // namespace corvala
