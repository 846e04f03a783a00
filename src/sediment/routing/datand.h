// Sediment balance of one node for one time step.
#pragma once

#include "state/model.h"

namespace corvala {

// Weight of outgoing link g in the split of its node's sediment, from the discharge q at its
// node end: |q| with ISPLIT = 0, else the link's rating AC|q'|^BC (TEST = 0) or
// (TEST|q'| + BC)|q'| + AC, q' in m3/s on a metric deck.
float link_weight(const Model& m, int32_t g);

// Node CURNODE: QSIN(k) = what its wet entering links sent out (SEDOUT over their nstube
// tubes) plus its tributary inflow QTR(NINQ + 1) PTRIB(k, N); LKOUT, NLKOUT = its wet leaving
// links in the order of LL; SEDIN(t, k, g) = QSIN(k) W(g) / S / nstube for every such link.
// Dry links take no part. With a zero weight sum the links share equally (warning 9).
void DATAND(Model& m);

}  // namespace corvala
