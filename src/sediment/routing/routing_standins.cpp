// TEMPORARY: stands in for the width test until it is part of the build.
#include "sediment/routing/mnchck.h"

namespace corvala {

void MNCHCK(Model&) {}

}  // namespace corvala
