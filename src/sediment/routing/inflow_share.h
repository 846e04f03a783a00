// The link's inflow shared over its stream tubes by what each tube can carry.
#pragma once

#include "state/model.h"

namespace corvala {

// Shares the inflow SEDIN(., k, CURLINK) of every size class over the tubes in proportion to
// each tube's capacity for that class at the link's upstream section (with the tube's own
// bed there), so that a channel fed at its capacity stays in equilibrium in every tube. A
// class no tube can carry keeps the shares of the total capacity, or equal shares.
void share_inflow_by_capacity(Model& m);

}  // namespace corvala
