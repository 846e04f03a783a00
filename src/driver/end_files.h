// The end of a run: the start and end gradation files, the envelope file, "END OF
// SIMULATION" and stop 9999.
#pragma once

#include "state/model.h"

namespace corvala {

[[noreturn]] void end_run(Model& m);

}  // namespace corvala
