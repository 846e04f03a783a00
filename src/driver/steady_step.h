// The steady network solution of a pass (hydraulic mode iunst 2).
#pragma once

#include "hydraulics/network/solution.h"
#include "state/model.h"

namespace corvala {

// Starting discharges by the discharge distribution, then TLINKS1, TNODES1, TLINKS2 and the
// roughness update repeated while DYNMAX > EPSHYD, DQMAX > EPSQ and ITHYD < MITHYD; then the
// velocity gradients and friction slopes of every section and the restored discharge
// series. Failed after a singular node group (the step ends at once) or a failed check of
// the solution.
[[nodiscard]] Solution steady_network_step(Model& m);

// Viscosity of water VISCW at the current water temperature TEMPI, from the table.
void water_viscosity(Model& m);

// Velocity gradients VELP and friction slopes SF of every section at the solution.
void section_gradients(Model& m);

}  // namespace corvala
