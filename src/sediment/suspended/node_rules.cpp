/*
 * Sets the boundary and junction conditions of the suspended-sediment operators for one size
 * fraction and one tube, and saves the field those operators read as the previous state.
 * boundary_pass walks the nodes from NODES down to 1 and sorts each link end. An end is upstream
 * where the link leaves an upstream boundary node (NUSDS 0, LL > 0) and downstream where it enters
 * a downstream boundary node (NUSDS 2, LL < 0). It hands each end to the advection or the
 * dispersion rule. Divisions go through guarded_div, and a failure writes a warning at most once
 * per time step for each kind.
 */
#include "sediment/suspended/node_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hydraulics/network/tributary_inflow.h"
#include "input/errwar.h"
#include "sediment/suspended/react.h"
#include "state/limits.h"

namespace corvala {

namespace {

// The clamps keep every loop inside the fixed array bounds even when a count in the model exceeds
// its limit.
int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t node_count(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }
int32_t sections(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }
int32_t links_at(const Model& m, int32_t N) { return std::clamp(m.KK(N), 0, JKMAX); }

// A link end at a node: the link and the section lying at the node.
struct LinkEnd {
  int32_t L;
  int32_t E;
  bool valid;
};

// A positive LL entry places the link's last section II at the node and a negative one its first
// section. The end is invalid where the link is out of range or has no sections.
LinkEnd end_at(const Model& m, int32_t N, int32_t j) {
  const int32_t signed_link = m.LL(N, j);
  const int32_t L = std::abs(signed_link);
  if (L < 1 || L > link_count(m) || sections(m, L) < 1) return {L, 0, false};
  return {L, signed_link > 0 ? sections(m, L) : 1, true};
}

// The boundary value of a node for fraction K; a series number outside the table (an input
// error already counted) gives no value.
bool boundary_value(const Model& m, int32_t N, int32_t K, float& q) {
  // The sign of NINC chooses between a concentration and a gradient elsewhere; here only its
  // magnitude is used, as the series number.
  const int32_t s = std::abs(m.NINC(N));
  if (s < 1 || s > JNODES) return false;
  q = m.QTRNPS(s, K);
  return true;
}

// Which rule applies at a link end of the boundary pass.
enum class EndKind { none, upstream, downstream };

EndKind boundary_end(const Model& m, int32_t N, int32_t j) {
  if (m.NUSDS(N) == 0 && m.LL(N, j) > 0) return EndKind::upstream;
  if (m.NUSDS(N) == 2 && m.LL(N, j) < 0) return EndKind::downstream;
  return EndKind::none;
}

// The gradient that carries the change of a given end concentration over the step with the
// mean of the current and previous tube velocities.
float carried_gradient(Model& m, int32_t E, int32_t L, int32_t K, int32_t M) {
  // u is the sum of the two velocities, so 2/u is one over their mean. For example, with CON -
  // CONP = 0.002, velocities 1 and 3 and DTSUB 10, u = 4 and cx = -0.004/40 = -1e-4.
  const float u = m.VEL4(E, L, M) + m.VEL4P(E, L, M);
  bool ok = true;
  const float cx =
      0.0f - guarded_div(2.0f * (m.CON(E, L, K, M) - m.CONP(E, L, K, M)), u * m.DTSUB, ok);
  if (!ok) suspended_warning(m, err::SuspendedStillTube, m.LNKNAM(L), E, u);
  return cx;
}

void upstream_advection(Model& m, int32_t N, int32_t L, int32_t K, int32_t M) {
  const int32_t E = sections(m, L);
  float q = 0.0f;
  // Without a series (NINC 0) or with a series number outside the table, the end keeps what the
  // operator left there.
  if (m.NINC(N) == 0 || !boundary_value(m, N, K, q)) return;
  if (m.NINC(N) < 0) {
    if (!suspended_class(m, L, K)) q = 0.0f;  // the bed-material routing carries the class
    m.CON(E, L, K, M) = q;
    m.CONTE(E, L) = m.CON(E, L, K, M);
    m.CONX(E, L, K, M) = carried_gradient(m, E, L, K, M);
    m.CONXTE(E, L) = m.CONX(E, L, K, M);
  } else {
    // A positive NINC gives the gradient, and the concentration moves upwind from its saved value.
    // For example, CONP 0.01, VEL4 2, DTSUB 10 and gradient 1e-4 give 0.01 - 0.002 = 0.008.
    m.CONX(E, L, K, M) = q;
    m.CONXTE(E, L) = q;
    m.CON(E, L, K, M) = m.CONP(E, L, K, M) - m.VEL4(E, L, M) * m.DTSUB * m.CONXTE(E, L);
    m.CONTE(E, L) = m.CON(E, L, K, M);
  }
}

void downstream_advection(Model& m, int32_t N, int32_t L, int32_t K, int32_t M) {
  float q = 0.0f;
  const bool given = boundary_value(m, N, K, q);
  // ISUSBC selects the outlet rule. Option 0 takes a given concentration and option 2 a given
  // gradient, each only with the matching NINC sign. Option 1 keeps the saved concentration with a
  // flat gradient, 3 freezes both saved values, and 4 keeps the saved concentration.
  switch (m.ISUSBC) {
    case 0:
      if (m.NINC(N) >= 0 || !given) return;
      m.CON(1, L, K, M) = q;
      m.CONTE(1, L) = q;
      m.CONX(1, L, K, M) = carried_gradient(m, 1, L, K, M);
      m.CONXTE(1, L) = m.CONX(1, L, K, M);
      return;
    case 1:
      m.CONX(1, L, K, M) = 0.0f;
      m.CONXTE(1, L) = 0.0f;
      m.CON(1, L, K, M) = m.CONP(1, L, K, M);
      m.CONTE(1, L) = m.CONP(1, L, K, M);
      return;
    case 2:
      if (m.NINC(N) <= 0 || !given) return;
      m.CONX(1, L, K, M) = q;
      m.CONXTE(1, L) = q;
      m.CON(1, L, K, M) = m.CONP(1, L, K, M) - m.VEL4(1, L, M) * m.DTSUB * m.CONXTE(1, L);
      m.CONTE(1, L) = m.CON(1, L, K, M);
      return;
    case 3:
      m.CON(1, L, K, M) = m.CONP(1, L, K, M);
      m.CONTE(1, L) = m.CONP(1, L, K, M);
      m.CONX(1, L, K, M) = m.CONXP(1, L, K, M);
      m.CONXTE(1, L) = m.CONXP(1, L, K, M);
      return;
    case 4: {
      m.CON(1, L, K, M) = m.CONP(1, L, K, M);
      m.CONTE(1, L) = m.CONP(1, L, K, M);
      // With fewer than two sections there is no first reach; guarded_div then returns 0, so the
      // gradient becomes 0 and the warning reports r = 0.
      bool ok = sections(m, L) >= 2;
      const float r = ok ? m.REACH(1, L) : 0.0f;
      // For example, CON 0.01 over a first reach of 100 gives a gradient of -1e-4.
      m.CONX(1, L, K, M) = 0.0f - guarded_div(m.CON(1, L, K, M), r, ok);
      if (!ok) suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), 1, r);
      m.CONXTE(1, L) = m.CONX(1, L, K, M);
      return;
    }
    default:
      return;
  }
}

// Dispersive flux A FX CONXP of the saved field at section i.
float saved_flux(const Model& m, int32_t i, int32_t L, int32_t K, int32_t M) {
  return m.AREA4(i, L, M) * m.FX(i, L) * m.CONXP(i, L, K, M);
}

// The end gradient that passes its inner neighbour's flux (E' = inner).
void match_flux(Model& m, int32_t E, int32_t inner, int32_t L, int32_t K, int32_t M) {
  bool ok = true;
  const float a = m.AREA4(E, L, M);
  const float f = m.FX(E, L);
  // ok carries through both divisions, so a zero area makes the second one fail too. On failure
  // CONX keeps its current value.
  const float cx = guarded_div(guarded_div(saved_flux(m, inner, L, K, M), a, ok), f, ok);
  if (ok)
    m.CONX(E, L, K, M) = cx;
  else
    suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), E, a * f);
}

// The end concentration moved by the difference of the fluxes `upper` - `lower` over the
// end reach r.
void move_by_flux(Model& m, int32_t E, int32_t L, int32_t K, int32_t M, float r, float upper,
                  float lower) {
  bool ok = true;
  const float a = m.AREA4(E, L, M);
  // The rate is DTSUB/(r·a); a zero reach or area, or a non-finite result, leaves CON unchanged
  // and writes the warning.
  const float rate = guarded_div(guarded_div(m.DTSUB, r, ok), a, ok);
  const float c = m.CONP(E, L, K, M) + rate * (upper - lower);
  if (ok && std::isfinite(c))
    m.CON(E, L, K, M) = c;
  else
    suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), E, r * a);
}

void upstream_dispersion(Model& m, int32_t N, int32_t L, int32_t K, int32_t M) {
  const int32_t E = sections(m, L);
  // A given end needs an inner neighbour whose saved flux it can match or difference against.
  if (m.NINC(N) == 0 || E < 2) return;
  if (m.NINC(N) < 0) {
    match_flux(m, E, E - 1, L, K, M);
  } else {
    // The end flux uses the current CONX, which holds the given gradient, while the inner
    // neighbour's flux comes from the saved field.
    const float end_flux = m.AREA4(E, L, M) * m.FX(E, L) * m.CONX(E, L, K, M);
    move_by_flux(m, E, L, K, M, m.REACH(E - 1, L), end_flux, saved_flux(m, E - 1, L, K, M));
  }
}

void downstream_dispersion(Model& m, int32_t N, int32_t L, int32_t K, int32_t M) {
  const bool inner = sections(m, L) >= 2;
  switch (m.ISUSBC) {
    case 0:
      if (m.NINC(N) < 0 && inner) match_flux(m, 1, 2, L, K, M);
      return;
    case 1:
      m.CONX(1, L, K, M) = 0.0f;
      return;
    case 2:
      if (m.NINC(N) > 0 && inner) {
        const float end_flux = m.AREA4(1, L, M) * m.FX(1, L) * m.CONX(1, L, K, M);
        // At the outlet, section 2's saved flux is the upper flux and the end's own flux is the
        // lower one.
        move_by_flux(m, 1, L, K, M, m.REACH(1, L), saved_flux(m, 2, L, K, M), end_flux);
      }
      return;
    case 4: {
      bool ok = inner;
      const float r = ok ? m.REACH(1, L) : 0.0f;
      m.CONX(1, L, K, M) = 0.0f - guarded_div(m.CON(1, L, K, M), r, ok);
      if (!ok) suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), 1, r);
      return;
    }
    default:
      return;
  }
}

// The boundary pass shared by both forms.
template <class Up, class Down>
void boundary_pass(Model& m, int32_t K, int32_t M, Up up, Down down) {
  for (int32_t N = node_count(m); N >= 1; --N) {
    // The node and the link being handled are recorded in the model state as the pass goes.
    m.CURNODE = N;
    for (int32_t j = 1; j <= links_at(m, N); ++j) {
      const EndKind kind = boundary_end(m, N, j);
      const LinkEnd end = end_at(m, N, j);
      if (kind == EndKind::none || !end.valid) continue;
      m.CURLINK = end.L;
      if (kind == EndKind::upstream)
        up(m, N, end.L, K, M);
      else
        down(m, N, end.L, K, M);
    }
  }
}

// The end concentrations of node N mixed by the water each end holds, so that the sediment
// the ends hold is kept; a node whose ends hold no water takes the plain mean. (The advection
// mixes what flows through the node by discharge itself.)
void average_node(Model& m, int32_t N, int32_t K, int32_t M) {
  const int32_t n = links_at(m, N);
  if (n < 1) return;
  float sum = 0.0f, qc = 0.0f, q = 0.0f;
  for (int32_t j = 1; j <= n; ++j) {
    const LinkEnd e = end_at(m, N, j);
    if (!e.valid) continue;
    const float c = m.CON(e.E, e.L, K, M);
    // Each end is weighted by its water volume, tube area times water length. For example, c =
    // 0.01 with w = 2 and c = 0.04 with w = 1 give qc = 0.06 and q = 3, so the mixed value is
    // 0.02.
    const float w = m.AREA4(e.E, e.L, M) * static_cast<float>(water_length(m, e.E, e.L));
    sum = sum + c;
    qc = qc + w * c;
    q = q + w;
  }
  // Where no end holds water, or the weighted quotient is not finite, sum/n is taken instead.
  const float mixed = q > 0.0f && std::isfinite(qc / q) ? qc / q : sum / static_cast<float>(n);
  for (int32_t j = 1; j <= n; ++j) {
    const LinkEnd e = end_at(m, N, j);
    if (e.valid) m.CON(e.E, e.L, K, M) = mixed;
  }
}

}  // namespace

float guarded_div(float num, float den, bool& ok) {
  // Once ok is false, later calls in the same chain also return 0, so a single check after a
  // nested division is enough.
  if (den == 0.0f || !ok) {
    ok = false;
    return 0.0f;
  }
  const float q = num / den;
  if (!std::isfinite(q)) {
    ok = false;
    return 0.0f;
  }
  return q;
}

void suspended_warning(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2, float PARAM) {
  // The warning number, counted from SuspendedStillTube, is clamped onto slot 1 or 2. Each slot
  // remembers the time step it last reported.
  const int32_t kind = std::clamp(e.no - err::SuspendedStillTube.no + 1, 1, 2);
  if (m.suspended_warned_it(kind) == m.IT) return;
  m.suspended_warned_it(kind) = m.IT;
  ERRWAR(m, e, m.IT, ID1, ID2, PARAM);
}

void save_field(Model& m, int32_t K, int32_t M) {
  for (int32_t L = 1; L <= link_count(m); ++L)
    for (int32_t I = 1; I <= sections(m, L); ++I) {
      m.CONP(I, L, K, M) = m.CON(I, L, K, M);
      m.CONXP(I, L, K, M) = m.CONX(I, L, K, M);
    }
}

void save_link_ends(Model& m, int32_t K, int32_t M) {
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const int32_t n = sections(m, L);
    // After section 2 the index jumps to max(3, n-1), so only sections 1, 2, n-1 and n are
    // visited. For example, n = 10 visits 1, 2, 9 and 10, and n = 3 visits 1, 2 and 3.
    for (int32_t I = 1; I <= n; I = I == 2 ? std::max(3, n - 1) : I + 1) {
      m.CONP(I, L, K, M) = m.CON(I, L, K, M);
      m.CONXP(I, L, K, M) = m.CONX(I, L, K, M);
    }
  }
}

bool dispersion_end_given(const Model& m, int32_t L, bool upstream) {
  const int32_t N = upstream ? m.MU(L) : m.MD(L);
  if (N < 1 || N > node_count(m)) return false;
  // Any series, concentration or gradient, counts as given at the upstream end.
  if (upstream) return m.NUSDS(N) == 0 && m.NINC(N) != 0;
  if (m.NUSDS(N) != 2) return false;
  switch (m.ISUSBC) {
    case 0:
      return m.NINC(N) < 0;
    case 2:
      return m.NINC(N) > 0;
    case 3:
    case 4:
      return true;
    default:
      return false;
  }
}

void boundary_rules_advection(Model& m, int32_t K, int32_t M) {
  boundary_pass(m, K, M, upstream_advection, downstream_advection);
}

void boundary_rules_dispersion(Model& m, int32_t K, int32_t M) {
  boundary_pass(m, K, M, upstream_dispersion, downstream_dispersion);
}

// Order matters only where one section lies at two nodes, as in a link of one section, whose both
// ends are section 1. There the node averaged last decides its value.
void junction_averaging(Model& m, int32_t K, int32_t M, bool upward) {
  const int32_t nodes = node_count(m);
  if (upward) {
    for (int32_t N = 1; N <= nodes; ++N) {
      m.CURNODE = N;
      average_node(m, N, K, M);
    }
  } else {
    for (int32_t N = nodes; N >= 1; --N) {
      m.CURNODE = N;
      average_node(m, N, K, M);
    }
  }
}

void junction_flux_balance(Model& m, int32_t K, int32_t M) {
  // FF is indexed from 1 to match the link numbering j at the node.
  float FF[JKMAX + 1];
  for (int32_t N = node_count(m); N >= 1; --N) {
    m.CURNODE = N;
    const int32_t n = links_at(m, N);
    // Only interior nodes (NUSDS 1) are balanced; boundary ends keep the values their rules set.
    if (m.NUSDS(N) != 1 || n < 1) continue;
    float sum = 0.0f, suma = 0.0f;
    for (int32_t j = 1; j <= n; ++j) {
      const LinkEnd e = end_at(m, N, j);
      const float s = m.LL(N, j) > 0 ? 1.0f : -1.0f;
      FF[j] = e.valid ? m.FX(e.E, e.L) * m.AREA4(e.E, e.L, M) * m.CONX(e.E, e.L, K, M) * s : 0.0f;
      sum = sum + FF[j];
      suma = suma + std::fabs(FF[j]);
    }
    // Where every flux is zero, sum is also zero, so each correction is 0.
    if (suma == 0.0f) suma = 1.0f;
    for (int32_t j = 1; j <= n; ++j) {
      const LinkEnd e = end_at(m, N, j);
      if (!e.valid) continue;
      const float s = m.LL(N, j) > 0 ? 1.0f : -1.0f;
      bool ok = true;
      const float fa = m.FX(e.E, e.L) * m.AREA4(e.E, e.L, M);
      // Each end takes its share |FF_j|/suma of -sum as flux, turned back into a gradient by
      // dividing by fa·s. For example, fluxes +3 and -1 give sum 2 and suma 4; the ends become 1.5
      // and -1.5, which add up to 0.
      const float d = guarded_div((0.0f - sum) * std::fabs(FF[j]) / suma, fa * s, ok);
      if (ok) m.CONX(e.E, e.L, K, M) = d + m.CONX(e.E, e.L, K, M);
    }
  }
}

bool inflow_node(const Model& m, int32_t N) {
  // An interior node (NUSDS 1) counts here only where it has an inflow series of its own (NINQ ≥
  // 1).
  return N >= 1 && N <= JNODES && (m.NUSDS(N) != 1 || m.NINQ(N) >= 1);
}

bool boundary_inflow(const Model& m, int32_t N) { return N >= 1 && N <= JNODES && m.NUSDS(N) == 0; }

}  // namespace corvala
