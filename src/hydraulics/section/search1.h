// Initial discharges made continuous at the junctions of the network, sources first.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Balances the upstream node N = MU(L) of link L: the links entering N are balanced first
// (recursively, those with LM = 0), then the discharge arriving at N is shared among the
// links leaving N in proportion to their upstream-end discharges (equally when they carry
// none), each link shifted as a whole so that its lateral gains stay, QP1 at its upstream
// end set and LM marked. A node where nothing arrives is left as it is. A directed cycle is
// reported (warning 31) and not followed.
void SEARCH1(Model& m, int32_t L);

// The same operation under its second name; the two alternate level by level.
void SEARCP1(Model& m, int32_t L);

}  // namespace corvala
