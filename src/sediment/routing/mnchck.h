// The width test of the loaded link by minimum total stream power.
#pragma once

#include "state/model.h"

namespace corvala {

// Sets the narrowing and widening flags ISWCN, ISWCW of the working sections' tubes for the
// next sub-step. Called only with the width switch MINSW on, which the sediment deck never
// sets.
void MNCHCK(Model& m);

}  // namespace corvala
