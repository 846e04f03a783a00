// The back-substitution of the steady network solution: the node stage corrections turned
// into the discharge and the stages of every section through the relations of the sweep.
#pragma once

#include "state/model.h"

namespace corvala {

// Per link one discharge correction dQ from the relation of its last reach and the
// corrections DYN of its end nodes, added to every section; each section's stage corrected
// by its reach relation; sections evaluated again (GEOBRA), a discharge of exactly 0 made
// 0.01 cfs, VEL = Q/AREA. DQMAX = the largest |dQ| over the links.
void TLINKS2(Model& m);

}  // namespace corvala
