// The back-substitution of the unsteady network solution: the node stage corrections
// carried along every link through the relations of the sweep.
#pragma once

#include "state/model.h"

namespace corvala {

// Per link: the end discharges corrected by the end relations of row 1 and the end stages
// by the node corrections DYN; then each interior section's stage by the transfer relation
// and its discharge by its own relation. DQMAX = the largest |dQ|; DYMAXA (the node step's
// largest correction) grows with the interior stage corrections. Unless IFIRST = 1 every
// section is evaluated again (GEOBRA), a discharge of exactly 0 becomes 0.01 cfs and
// VEL = Q/AREA.
void LINKS2(Model& m);

}  // namespace corvala
