// The downstream boundary relations of a stage node (IDSBC 1, 2, 4): the stage that the
// node equation imposes, derived from a stage-discharge relation at section 1 of the link
// that ends at the node.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The link whose downstream end (section 1) lies at node N: the first such link in the
// node's list; 0 when none ends there.
int32_t outlet_link(const Model& m, int32_t N);

// The rated discharge Qr at the stage Y(1,L) of the outlet link L and its stage derivative
// Qrp under the outlet relation `code` (IDSBC 1: also SF(1,L) = SLOPEDS; 2; 4); both
// untouched for another code.
void rated_discharge(Model& m, int32_t L, int32_t code, float& Qr, float& Qrp);

// The stage (ft) at which the outlet rating of `code` (2 power, 4 exponential) passes the
// discharge Q (cfs); false where the rating has none (Q or DSA not positive, DSB zero).
bool rated_stage(const Model& m, int32_t code, float Q, float& y);

// Each sets DYN(N) = ((Q - Qr)(1 - E/Qr') - F) / H from the first reach of the outlet link
// and QTR(|NINQ(N)|) = YN(N) + DYN(N); Qr, Qr' the rated discharge at Y(1,L) and its stage
// derivative. DSBC: normal flow at the slope SLOPEDS (SF(1,L) = SLOPEDS); DSBC2: power
// rating DSA (UFAC Y)^DSB / QFAC; DSBC4: exponential rating DSA exp(DSB UFAC Y) / QFAC.
// Without an outlet link the series stage stands; where the relation gives no stage (zero
// H or Qr', a rating undefined at the stage) the node stage is held (warning 52).
void DSBC(Model& m, int32_t N);
void DSBC2(Model& m, int32_t N);
void DSBC4(Model& m, int32_t N);

}  // namespace corvala
