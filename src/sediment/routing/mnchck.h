// Width adjustment by minimum stream power: for every section of the loaded link, a trial of
// moving the bank tubes against a trial of moving the bed, and the flags that send the bank
// tubes of the sections where the banks win through the bank path in the next sub-step.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The vertical change of the points of tube T of working section J by dz (ft, not negative):
// RAISE or DEEPEN.
using PointShift = void (*)(Model& m, int32_t J, int32_t T, float dz);

// The width test. Per working section J, with the shift S = NMIN * ALTHK: under deposition
// (QBT(J-1) > QBT(J)) both bank tubes are narrowed by S, under scour widened; when they
// moved an area A, the total stream power P1 of that geometry is compared with P2, that of
// the section's own bed with every tube raised (deepened) by A over the width between the
// outer tube boundaries instead, and P1 <= P2 flags the bank tubes (ISWCN or ISWCW of tubes
// 1 and nstube). Each trial starts from the section as found and its conveyance is evaluated
// before its total; the section is restored after each, so the test leaves the geometry as it
// found it. With FIXBED nothing is tried.
// The first section takes the flags of the second.
void MNCHCK(Model& m, PointShift raise, PointShift deepen);

// True when the width test is due after sub-step s: the switch MINSW on, the first sub-step,
// and ITM1 - 1 a multiple of NMIN (every step for NMIN below 1).
bool width_test_due(const Model& m, int32_t s);

// After sub-step s of the link: the flags of the sub-step are cleared, and the width test
// sets those of the next when it is due.
void width_test_after_substep(Model& m, int32_t s, PointShift raise, PointShift deepen);

}  // namespace corvala
