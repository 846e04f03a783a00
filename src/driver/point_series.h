// The point series files: one row per pass for every output point, after a header in the
// first pass.
#pragma once

#include "state/model.h"

namespace corvala {

void write_point_series(Model& m);

// The first record of a point series file: 46 characters under A45, the last one cut.
inline constexpr const char* kPointHeaderLabel = "LINK,I,nstube,iunst,isedi,iso,ised,ttend,tnalt";
inline constexpr const char* kPointHeaderLayout = "(A45)";

}  // namespace corvala
