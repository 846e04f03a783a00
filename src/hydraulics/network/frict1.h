// The roughness formula of code 1, the one that serves every friction law.
#pragma once

#include "state/model.h"

namespace corvala {

// Roughness from the energy slope of an empirical velocity relation in the unit discharge
// and the median size D50PP: Manning's n, Chezy's C or the Darcy factor f by IFRLAW.
void FRICT1(Model& m);

}  // namespace corvala
