// Transverse exchange of the suspended concentration between the neighbouring stream tubes
// of every section: an implicit pass for the concentration, then one for its gradient.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Fractions K1..K2, N = nstube tubes, over DTSUB seconds, from the saved field CONP/CONXP;
// rewrites CON and CONX of those fractions on every section of every link, with clipping, and
// gives a tube of zero width the width area / depth. The system of a section is the same for
// every fraction and is inverted once for all of them (WORK1 is not used). With one tube
// nothing changes.
void TRANS(Model& m, int32_t K1, int32_t K2, int32_t N, float* WORK1);

// save_field of fractions 1..fractions in every tube, then TRANS of those fractions: the field
// saved section by section as the exchange reads it. With `save` false the exchange starts from
// CON/CONX and may leave CONP/CONXP as they were, for a caller that saves the whole field again
// before anything reads it.
void transverse_exchange(Model& m, int32_t fractions, float* WORK1, bool save = true);

}  // namespace corvala
