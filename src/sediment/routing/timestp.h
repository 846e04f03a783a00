// One sediment sub-step of the loaded link: the bed composition of every stream tube
// condensed from the section points, the tube routed, and the tube loads totalled.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Active-layer thickness of working section J of link CURLINK, ft: its coefficient ALTSEC
// times the diameter of the coarsest class.
float active_layer_thickness(const Model& m, int32_t J);

// First sediment step: the tube layers of working section J (and with `points` its section
// points) start from its bed fractions P (normalised), an active layer of the section's
// thickness and no inactive layer.
void first_step_composition(Model& m, int32_t J, bool points);

// Later steps: PN, TKA, TKI of working section J for tube t, the means of the tube's wetted
// points weighted by the bed length each point stands for (half of each wetted segment, the
// whole bed up to a tube boundary or the water line), the active layer scaled to the
// section's thickness. Coincident neighbouring points are separated first (a lasting change
// of the geometry). A tube without wetted bed takes the section's fractions P.
void tube_composition(Model& m, int32_t J, int32_t t);

// READDAT, then for every tube its composition at every working section and TUBELOD(t);
// QSTOT of the link's sections from the tube loads. In the first sediment step every tube
// starts from the sections' bed and the points are initialised once, before the first tube.
void TIMESTP(Model& m);

}  // namespace corvala
