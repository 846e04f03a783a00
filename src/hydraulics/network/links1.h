// The link sweep of the unsteady network solution: every link reduced, by a double sweep
// from its upstream end down over the four-point reach equations, to the relations of its
// two end discharges with the stage corrections of its two end nodes.
#pragma once

#include "hydraulics/network/coeff.h"
#include "state/model.h"

namespace corvala {

// Node stages YN from the link ends (the last link at a node wins), then for every link
// and reach k = II-1 down to 1 (COEFF): dQ(k) = E dY(k) + F + H dY(II),
// dQ(II) = EP dY(k) + FP + HP dY(II), and for k <= II-2 the transfer
// dY(k+1) = RL dY(k) + RMM dQ(k) + RNN. Row 1 ends as the link's two end relations. A zero
// determinant makes the relation it would give zero (warning 61). Each section is evaluated
// once per sweep where a second evaluation would give the same; the sections, the reach
// coefficients and the console end as with COEFF at every reach, but for RKSEC and RPKSEC,
// which name the last section evaluated.
void LINKS1(Model& m);

// Reach I of link L (n sections) in the sweep above, from its coefficients c: the relations
// of the upstream reach (I = n-1), or the transfer of a further one.
void reduce_reach(Model& m, int32_t L, int32_t I, int32_t n, const ReachCoefficients& c);

}  // namespace corvala
