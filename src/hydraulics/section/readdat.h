// Preparation of the working sections of the loaded link: header and wall cells, the end
// cells of the roughness row, the friction-law code and the saved counts.
#pragma once

#include "state/model.h"

namespace corvala {

// For working sections 1..NSECW: restores NDIV from NDIVI, rebuilds cell 1 (station STA and
// point count NPOINTS) and the walls (elevation 99999, the left one at the first point's
// station, the right one 1 ft beyond the last point), and moves a last division line lying
// at or beyond the last point onto the right wall.
void CROSSEC(Model& m);

// For working sections 1..NSECW: the roughness of cells 1, 2 and NP+3 copies that of the
// neighbouring point. Then IFRLAW becomes 1, 2 or 3 for FRLAW "MANNING", "CHEZY" or
// "DARCY" (blank-padded, exact case); any other word leaves it as it was.
void ROUGHNS(Model& m);

// CROSSEC, then ROUGHNS.
void READDAT(Model& m);

// For working sections 1..NSECW: saves the division-line count in use in NDIVI and takes
// the point count NPOINTS from the count cell, so that CROSSEC can restore both later.
void PREPDAT(Model& m);

}  // namespace corvala
