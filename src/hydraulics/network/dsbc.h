// The downstream boundary relations of a stage node (IDSBC 1, 2, 4): the stage that the
// node equation imposes, derived from a stage-discharge relation at section 1 of the link
// that ends at the node.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// True when node N takes an imposed stage instead of the continuity of its links: a node with
// a stage series (NINQ < 0), or an outlet (NUSDS 2) without a series, whose stage only its
// outlet relation (IDSBC 1, 2, 4) gives.
inline bool stage_imposed(const Model& m, int32_t N) {
  return m.NINQ(N) < 0 || (m.NINQ(N) == 0 && m.NUSDS(N) == 2);
}

// The stage nodes checked once in preparation, in every mode (error 99): an outlet without a
// series whose relation takes the series' stage (IDSBC 0, 3), or has no link ending at it to
// rate, has no stage at all; and a relation that rates a stage node's link but cannot give a
// stage (IDSBC 1 with SLOPEDS not above 0, IDSBC 2 or 4 with DSA not above 0 or DSB 0) would
// hold the node at its first stage whatever leaves it.
void check_outlet_relations(Model& m);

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

// The stage (ft) of uniform flow of the discharge Q at section 1 of link L on the slope
// SLOPEDS: where the section's conveyance K, as the section properties find it from its
// points, gives K sqrt(SLOPEDS) = Q. False where there is none (Q or SLOPEDS not positive).
// Overwrites the working slot of the section (and CURLINK), as a section evaluation does.
bool normal_stage(Model& m, int32_t L, float Q, float& y);

// Each sets DYN(N) = ((Q - Qr)(1 - E/Qr') - F) / H from the first reach of the outlet link
// and returns the stage YN(N) + DYN(N) that the node equation imposes, which the node's stage
// series (when it has one) takes as QTR(|NINQ(N)|); Qr, Qr' the rated discharge at Y(1,L) and
// its stage derivative. DSBC: normal flow at the slope SLOPEDS (SF(1,L) = SLOPEDS); DSBC2:
// power rating DSA (UFAC Y)^DSB / QFAC; DSBC4: exponential rating DSA exp(DSB UFAC Y) / QFAC.
// Without an outlet link the series stage stands (an outlet without a series is held);
// where the relation gives no stage (zero H or Qr', a rating undefined at the stage) the
// node stage is held (warning 52).
float DSBC(Model& m, int32_t N);
float DSBC2(Model& m, int32_t N);
float DSBC4(Model& m, int32_t N);

// The stage node N imposes without a relation: its series' value, or, without a series, the
// node's own stage (held).
inline float series_stage(const Model& m, int32_t N) {
  return m.NINQ(N) < 0 ? m.QTR(-m.NINQ(N)) : m.YN(N);
}

}  // namespace corvala
