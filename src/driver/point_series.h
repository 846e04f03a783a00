// The point series files: one row per pass for every output point, after a header in the
// first pass.
#pragma once

#include "state/model.h"

namespace corvala {

void write_point_series(Model& m);

}  // namespace corvala
