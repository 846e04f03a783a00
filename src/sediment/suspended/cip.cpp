#include "sediment/suspended/cip.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "input/errwar.h"
#include "textio/units.h"

namespace corvala {

namespace {

// Velocities taken along the flow of the update, at the old and the new time level.
float uo(const Model& m, const CipPoint& p, int32_t J) { return p.s * m.VEL4P(J, p.L, p.M); }
float un(const Model& m, const CipPoint& p, int32_t J) { return p.s * m.VEL4(J, p.L, p.M); }

// Below this rate of contraction the iterations reach their fixed point to rounding well
// within their passes, and the closed form stands for them.
constexpr float kFastContraction = 0.25f;

// The relative-change test of both iterations: at most 21 passes; a change that is not a
// number ends the loop as well.
bool converged(float x, float xp, int32_t pass) {
  const float rel = std::fabs((x - xp) / x);
  return rel <= 1e-7f || std::isnan(rel) || pass > 20;
}

// One list-directed console record.
void console_line(Model& m, const std::string& s) {
  if (m.io != nullptr) m.io->console() << s << '\n';
}

// The record of a vanishing stretching denominator: the velocity, eta, the acceleration at
// I, the section and the velocity gradients of the network solution.
void trap_record(Model& m, const CipPoint& p, float eta, float aI) {
  std::ostringstream os;
  os.precision(8);
  os << ' ' << m.VEL4(p.I, p.L, p.M) << ' ' << eta << ' ' << aI << ' ' << p.I;
  int32_t n = 4;
  for (int32_t L = 1; L <= JLINKS; ++L) {
    for (int32_t I = 1; I <= JIMAXM1; ++I) {
      os << (n % 5 == 0 ? "\n " : " ") << m.VELP(I, L);
      ++n;
    }
  }
  console_line(m, os.str());
}

}  // namespace

namespace {

// D = dx - (unI + ud(D)) T/2 with ud linear in D: the foot in closed form, which stands for
// the iteration where it contracts fast enough (|r| <= kFastContraction) to reach it within
// its passes; of one point (float) or of several side by side (lanes::Vec).
template <class V>
V closed_form_foot(V dx, V uoU, V uoI, V unI, float T, V& r) {
  r = (uoI - uoU) * T / (2.0f * dx);
  return (dx - (unI + uoU) * T / 2.0f) / (1.0f + r);
}

// The test of `converged` on several values side by side.
lanes::Mask converged(lanes::Vec x, lanes::Vec xp, int32_t pass) {
  const lanes::Vec rel = lanes::abs_of((x - xp) / x);
  return (rel <= 1e-7f) | (rel != rel) | (lanes::Mask{} - (pass > 20 ? 1 : 0));
}
bool any(bool b) { return b; }
bool any(lanes::Mask b) { return lanes::any(b); }
bool not_done(bool active, bool done) { return active && !done; }
lanes::Mask not_done(lanes::Mask active, lanes::Mask done) { return active & ~done; }

// The iteration of the same equation from dx/2 to its fixed point, on the elements where
// `active` is set (the others keep dx/2); each element makes the passes it makes alone.
template <class V, class Active>
V iterated_foot(V dx, V uoU, V uoI, V unI, float T, Active active) {
  V D = dx / 2.0f;
  for (int32_t pass = 1; any(active); ++pass) {
    const V Dp = D;
    const V ud = uoU + D * (uoI - uoU) / dx;
    const V Dn = dx - (unI + ud) * T / 2.0f;
    D = active ? Dn : D;
    active = not_done(active, converged(D, Dp, pass));
  }
  return D;
}

}  // namespace

float cip_departure(const Model& m, const CipPoint& p, bool clamp) {
  const float dx = p.dx;
  if (dx == 0.0f || std::isnan(dx)) return std::numeric_limits<float>::infinity();
  const float T = m.DTSUB;
  const float uoU = uo(m, p, p.U), uoI = uo(m, p, p.I), unI = un(m, p, p.I);
  float r;
  float D = closed_form_foot(dx, uoU, uoI, unI, T, r);
  if (!(std::fabs(r) <= kFastContraction)) D = iterated_foot(dx, uoU, uoI, unI, T, true);
  float xi = (dx - D) / dx;
  if (clamp && xi < 0.0f) xi = 0.0f;
  return xi;
}

lanes::Vec cip_departures(const Model& m, const CipPoint (&p)[lanes::kWidth]) {
  static_assert(lanes::kWidth == 4);
  lanes::Vec dx, uoU, uoI, unI;
  for (int32_t j = 0; j < lanes::kWidth; ++j) {
    dx[j] = p[j].dx;
    uoU[j] = uo(m, p[j], p[j].U);
    uoI[j] = uo(m, p[j], p[j].I);
    unI[j] = un(m, p[j], p[j].I);
  }
  const float T = m.DTSUB;
  lanes::Vec r;
  lanes::Vec D = closed_form_foot(dx, uoU, uoI, unI, T, r);
  // A point without a reach comes from beyond U; the others iterate where cip_departure does.
  const lanes::Mask reach = (dx != 0.0f) & (dx == dx);
  const lanes::Mask slow = reach & ~(lanes::abs_of(r) <= kFastContraction);
  if (any(slow)) D = slow ? iterated_foot(dx, uoU, uoI, unI, T, slow) : D;
  const lanes::Vec xi = (dx - D) / dx;
  return reach ? xi : lanes::splat(std::numeric_limits<float>::infinity());
}

CipCrossing cip_crossing(const Model& m, const CipPoint& p) {
  const float T = m.DTSUB;
  const float ua = uo(m, p, p.U);
  const float du = un(m, p, p.U) - uo(m, p, p.U);
  const float unI = un(m, p, p.I);
  // With s = unI + uc at the crossing, s^2 - (unI + unU) s + 2 dx du / T = 0; the iteration
  // goes to the root of larger magnitude, where it contracts by |du eta / s|.
  const float b = unI + un(m, p, p.U);
  const float g = du / T;
  const float disc = b * b - 8.0f * p.dx * g;
  const float s = (b + std::copysign(std::sqrt(disc), b)) / 2.0f;
  float t = T - 2.0f * p.dx / s;
  float uc = ua + (t / T) * du;
  if (!(std::fabs(du * (T - t) / (T * s)) <= kFastContraction)) {
    t = T / 2.0f;
    uc = ua;
    for (int32_t pass = 1;; ++pass) {
      const float tp = t;
      uc = ua + (t / T) * du;
      t = T - 2.0f * p.dx / (unI + uc);
      if (converged(t, tp, pass)) break;
    }
  }
  float eta = (T - t) / T;
  // Beyond the step, or undefined (no travel at all): the old value at U.
  if (eta > 1.0f || std::isnan(eta)) {
    eta = 1.0f;
    uc = uo(m, p, p.U);
  } else if (eta < 0.0f) {
    eta = 0.0f;
    uc = un(m, p, p.U);
  }
  return {eta, uc};
}

CipSpaceWeights cip_space_weights(const Model& m, const CipPoint& p, float xi) {
  const float dx = p.dx, T = m.DTSUB;
  CipSpaceWeights w;
  w.cCU = (3.0f - 2.0f * xi) * xi * xi;
  w.cCI = 1.0f - w.cCU;
  w.cGU = xi * xi * (1.0f - xi) * dx;
  w.cGI = xi * (1.0f - xi) * (1.0f - xi) * dx;
  w.gCU = -6.0f * xi * (1.0f - xi) / dx;
  w.gCI = 6.0f * xi * (1.0f - xi) / dx;
  w.gGU = xi * (3.0f * xi - 2.0f);
  w.gGI = (xi - 1.0f) * (3.0f * xi - 1.0f);
  const float go = (uo(m, p, p.I) - uo(m, p, p.U)) / dx;
  const float gn = (un(m, p, p.I) - un(m, p, p.U)) / dx;
  w.stretch = 1.0f - go * T / 2.0f;
  w.squeeze = 1.0f + gn * T / 2.0f;
  return w;
}

void cip_space_apply(Model& m, const CipPoint& p, const CipSpaceWeights& w) {
  cip_space_values(w, m.CON(p.U, p.L, p.K, p.M), m.CON(p.I, p.L, p.K, p.M),
                   m.CONX(p.U, p.L, p.K, p.M), m.CONX(p.I, p.L, p.K, p.M), m.CONTE(p.I, p.L),
                   m.CONXTE(p.I, p.L));
}

void cip_space_update(Model& m, const CipPoint& p, float xi) {
  cip_space_apply(m, p, cip_space_weights(m, p, xi));
}

CipTimeWeights cip_time_weights(const Model& m, const CipPoint& p, const CipCrossing& c) {
  const float T = m.DTSUB, eta = c.eta, uc = c.uc;
  const float uoU = uo(m, p, p.U), unU = un(m, p, p.U);
  const float uoI = uo(m, p, p.I), unI = un(m, p, p.I);
  CipTimeWeights w;
  w.A = (3.0f - 2.0f * eta) * eta * eta;
  w.B = 1.0f - w.A;
  w.cGU = T * uoU * eta * eta * (1.0f - eta);
  w.cGnU = T * unU * eta * (1.0f - eta) * (1.0f - eta);
  w.g = 6.0f * eta * (eta - 1.0f) / T;
  w.hGU = uoU * eta * (3.0f * eta - 2.0f);
  w.hGnU = unU * (eta - 1.0f) * (3.0f * eta - 1.0f);
  w.uc = uc;
  const float aU = (unU - uoU) / T;
  const float aI = (unI - uoI) / T;
  const float f = eta * T / 2.0f;
  w.stretch = uc + aU * f;
  w.den = unI - f * aI;
  w.eta = eta;
  w.aI = aI;
  return w;
}

void cip_time_apply(Model& m, const CipPoint& p, const CipTimeWeights& w, bool trap_armed) {
  cip_time_values(w, m.CON(p.U, p.L, p.K, p.M), m.CONX(p.U, p.L, p.K, p.M), m.CONTE(p.U, p.L),
                  m.CONXTE(p.U, p.L), m.CONTE(p.I, p.L), m.CONXTE(p.I, p.L));
  if (w.uc == 0.0f) {
    console_line(m, " u_tau=0.");
  } else if (w.den == 0.0f && trap_armed) {
    // No defined stretching: the section keeps its gradient, as with a still neighbour.
    trap_record(m, p, w.eta, w.aI);
    report_per_place(m, err::CipGradientUndefined, p.I, p.L, w.eta);
  }
}

void cip_time_update(Model& m, const CipPoint& p, const CipCrossing& c, bool trap_armed) {
  cip_time_apply(m, p, cip_time_weights(m, p, c), trap_armed);
}

}  // namespace corvala
