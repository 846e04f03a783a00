// TEMPORARY no-op: the boundary records are not read in this build yet.
#include "driver/boundary_stub.h"

namespace corvala {

void INFLOW(Model&) {}

}  // namespace corvala
