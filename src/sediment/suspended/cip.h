// The CIP update of one section: the concentration and its gradient along the flow are
// carried to the section along the characteristic that arrives there at the end of the
// operator step, from a cubic interpolant in space (Courant number up to 1) or in time at
// the upwind neighbour (above 1). The advection sweeps choose the neighbour and the case.
#pragma once

#include <cmath>
#include <cstdint>

#include "state/lanes.h"
#include "state/model.h"

namespace corvala {

// One update: section I of link L, fraction K, tube M, upwind neighbour U, direction sign s
// (+1 flow toward section 1, U = I+1; -1 the other way, U = I-1) and the reach dx between
// I and U.
struct CipPoint {
  int32_t I, U, L, K, M;
  float s;
  float dx;
};

// Distance from I back to the foot of the characteristic as a fraction of dx (0 at I, 1 at
// U); negative results become 0 when clamp is set. A zero reach gives +infinity: the
// characteristic then comes from beyond U.
float cip_departure(const Model& m, const CipPoint& p, bool clamp);
// cip_departure without the clamp of lanes::kWidth points side by side, the same numbers.
lanes::Vec cip_departures(const Model& m, const CipPoint (&p)[lanes::kWidth]);

// When the characteristic passes U during the step: eta, the time from that passage to the
// end of the step as a fraction of DTSUB, and uc, the velocity at U at that moment.
struct CipCrossing {
  float eta;
  float uc;
};
CipCrossing cip_crossing(const Model& m, const CipPoint& p);

// Space interpolation (0 <= xi <= 1): writes CONTE(I,L) and CONXTE(I,L).
void cip_space_update(Model& m, const CipPoint& p, float xi);

// Time interpolation at U between its old value and the new one already in CONTE/CONXTE(U):
// writes CONTE(I,L) and, where the gradient is defined, CONXTE(I,L). With the trap armed a
// vanishing denominator of the stretching term writes the trap record and warning 33.
void cip_time_update(Model& m, const CipPoint& p, const CipCrossing& c, bool trap_armed);

// The weights of a space update, the same for every size fraction: the new value is
// cCU CU + cCI CI + cGU GU - cGI GI, the carried gradient Gs = gCU CU + gCI CI + gGU GU + gGI GI
// and the new gradient Gs stretch / squeeze (Gs where that is not finite).
struct CipSpaceWeights {
  float cCU, cCI, cGU, cGI;
  float gCU, gCI, gGU, gGI;
  float stretch, squeeze;
};
CipSpaceWeights cip_space_weights(const Model& m, const CipPoint& p, float xi);
void cip_space_apply(Model& m, const CipPoint& p, const CipSpaceWeights& w);

// v where it is finite, else alt: on one value, or element by element on several fractions.
inline float finite_or(float v, float alt) { return std::isfinite(v) ? v : alt; }
inline lanes::Vec finite_or(lanes::Vec v, lanes::Vec alt) { return lanes::finite(v) ? v : alt; }

// The new value C and gradient G of a space update from the old values at U and I, of one
// fraction (float) or of several side by side (lanes::Vec).
template <class V>
inline void cip_space_values(const CipSpaceWeights& w, V CU, V CI, V GU, V GI, V& C, V& G) {
  C = w.cCU * CU + w.cCI * CI + w.cGU * GU - w.cGI * GI;
  const V Gs = w.gCU * CU + w.gCI * CI + w.gGU * GU + w.gGI * GI;
  const V Gn = Gs * w.stretch / w.squeeze;
  // A flow compressed to nothing within the step has no stretching factor: the carried
  // gradient stands.
  G = finite_or(Gn, Gs);
}

// The weights of a time update, likewise: the new value A CU + B CnU - cGU GU + cGnU GnU; the
// gradient (g CU - g CnU - hGU GU - hGnU GnU) / (-uc) stretched by stretch / den, where uc
// and den are not zero (eta and aI go to the trap record).
struct CipTimeWeights {
  float A, B, cGU, cGnU;
  float g, hGU, hGnU, uc;
  float stretch, den, eta, aI;
};
CipTimeWeights cip_time_weights(const Model& m, const CipPoint& p, const CipCrossing& c);
void cip_time_apply(Model& m, const CipPoint& p, const CipTimeWeights& w, bool trap_armed);

// The new value C of a time update from the old (CU, GU) and new (CnU, GnU) values at U, and
// its gradient G where uc and den are not zero (else G is left alone); V as above.
template <class V>
inline void cip_time_values(const CipTimeWeights& w, V CU, V GU, V CnU, V GnU, V& C, V& G) {
  C = w.A * CU + w.B * CnU - w.cGU * GU + w.cGnU * GnU;
  if (w.uc == 0.0f || w.den == 0.0f) return;
  const V Gt = (w.g * CU - w.g * CnU - w.hGU * GU - w.hGnU * GnU) / (-w.uc);
  G = Gt * w.stretch / w.den;
}

}  // namespace corvala
