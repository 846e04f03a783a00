// The sediment routing of the loaded link through one time step.
#pragma once

#include <string>

#include "state/model.h"

namespace corvala {

// Layouts of the conveyance table for `tubes` stream tubes: the heading names one column per
// tube and a row holds the section number and every tube's conveyance (with three tubes the
// long-standing table).
std::string conveyance_heading(int32_t tubes);
std::string conveyance_row(int32_t tubes);

// Link CURLINK, loaded, with its inflow SEDIN set: stream tubes of equal discharge, the tube
// tables on the sediment listing (ISEDPR, by print level IPRT0), the mixing and bed-exchange
// coefficients and the tube fields of every section, NSUBST sub-steps, the updated cross
// sections. The sub-steps share the time step: each runs over DTSED / NSUBST with its share
// of the inflow, and the link's outflow SEDOUT and bed change BETUBE are those of the whole
// step.
void SEDROUT(Model& m);

}  // namespace corvala
