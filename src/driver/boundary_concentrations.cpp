#include "driver/boundary_concentrations.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "driver/loop_common.h"
#include "hydraulics/network/inflow_pass.h"
#include "hydraulics/network/suspended_inflow.h"
#include "hydraulics/network/tributary_inflow.h"
#include "hydraulics/section/fallvel.h"
#include "input/errwar.h"
#include "sediment/suspended/node_rules.h"
#include "state/physics.h"

namespace corvala {

namespace {

int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

// The shear velocity of every link for the step, at its upstream section: it decides which
// classes the link carries in suspension (suspended_class) for the inflow, the bed-material
// routing and the suspended step alike. Per link leaving an inflow node, the first class not
// carried in suspension (all with SUSALL) and the inflow share of those before it.
void rouse_split(Model& m) {
  const int32_t nfrac = class_count(m);
  for (int32_t L = 1; L <= std::clamp(m.LINKS, 0, JLINKS); ++L) {
    const int32_t I = m.II(L);
    m.USTAR(L) = std::sqrt(std::fabs(physics::kGravityHydraulics * m.RH(I, L) * m.SF(I, L)));
  }
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    if (m.NINQ(N) < 1) continue;
    for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
      const int32_t L = m.LL(N, j);
      if (L < 1 || L > JLINKS) continue;
      m.KZ(L) = nfrac;
      for (int32_t k = 1; k <= nfrac; ++k)
        if (!suspended_class(m, L, k)) {
          m.KZ(L) = k;
          break;
        }
      m.SUMKZ(L) = 0.0f;
      if (m.SUSALL != 0.0f) m.KZ(L) = nfrac;
      for (int32_t k = 1; k <= m.KZ(L); ++k) m.SUMKZ(L) = m.SUMKZ(L) + m.PTRIB(k, N);
      if (m.SUMKZ(L) == 0.0f) m.SUMKZ(L) = 0.01f;
      if (m.SUMKZ(L) == 1.0f) m.SUMKZ(L) = 0.99f;
      m.RATE(L) = m.SUMKZ(L);
    }
  }
}

// The load divided by each divisor in turn; a zero divisor (no discharge at the link's end,
// no rate factor or no step) gives no concentration, and the case is reported once a run.
float divided(Model& m, float load, std::initializer_list<float> divisors, int32_t L, int32_t I) {
  for (const float d : divisors) {
    if (d == 0.0f) {
      report_once(m, err::BoundaryConcentrationUndefined, m.LNKNAM(L), I, d);
      return 0.0f;
    }
    load = load / d;
  }
  return load;
}

// Discharge leaving node N by its links, at their upstream sections.
float leaving_discharge(const Model& m, int32_t N) {
  float q = 0.0f;
  for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
    const int32_t L = m.LL(N, j);
    if (L >= 1 && L <= JLINKS) q = q + std::fabs(m.Q(m.II(L), L));
  }
  return q;
}

// Concentration of class k entering link L (section I) from node N by the ITRIB method: the
// class's own share of the load, by the inflow's fractions PTRIB. A node rated by its link's
// curve takes the curve; any other node with ITRIB 0 or more takes the load its series gave
// the bed-material routing, and a node without one brings none.
float entering_concentration(Model& m, int32_t N, int32_t L, int32_t I, int32_t k) {
  textio::UnitTable& io = *m.io;
  const float Q = std::fabs(m.Q(I, L));
  const float f = m.PTRIB(k, N);
  if (rated_load(m, N)) {
    if (k == 1) textio::list_line(io, kEchoLog, "concentration from rating curve", " computation");
    const float q = m.IUNIT != 0 ? Q * m.QFAC : Q;
    const float G = m.TEST(L) != 0.0f ? m.TEST(L) * q * q + m.BC(L) * q + m.AC(L)
                                      : m.AC(L) * std::pow(q, m.BC(L));
    return divided(m, G * physics::kCubicFeetPerTonOfWater * m.RATEP(L), {m.SGRAV, 86400.0f, Q}, L,
                   I) *
           f;
  }
  if (m.ITRIB >= 0) {
    if (k == 1) textio::list_line(io, kEchoLog, kFromLoad, kComputeConcentration);
    // Only a node with a discharge series has a sediment series after it.
    const int32_t NQ = m.NINQ(N);
    if (NQ < 1 || NQ + 1 > JNSER) {
      report_once(m, err::BoundaryLoadWithoutSeries, m.NODNAM(N), m.LNKNAM(L),
                  static_cast<float>(NQ));
      return 0.0f;
    }
    // The series after the discharge is the node's load only where the node gives one
    // (NINQS); else it is another node's discharge or stage.
    const int32_t series = load_series(m, N);
    if (series == 0) return 0.0f;
    // The load of the step (the one the bed-material routing takes its classes from) over
    // the water leaving the node, so that the links together carry the class's share once.
    return divided(m, m.QTR(series), {m.DTSED, 86400.0f, leaving_discharge(m, N)}, L, I) * f;
  }
  // A given concentration is already a fraction split over the classes, for the series
  // point of the node, and the suspended step sets it at the link's end from that series:
  // the end keeps its concentration, so that the change of the given value over the step is
  // what the suspended step sees there.
  if (k == 1) textio::list_line(io, kEchoLog, kFromConcentration, kComputeConcentration);
  report_once(m, err::InflowConcentrationKept, m.NODNAM(N), m.LNKNAM(L), m.QTRIN(N, k));
  return m.CON(I, L, k, 1);
}

// Discharge entering node N by its links, at their downstream sections.
float entering_discharge(const Model& m, int32_t N) {
  float q = 0.0f;
  for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
    const int32_t L = -m.LL(N, j);
    if (L >= 1 && L <= JLINKS) q = q + std::fabs(m.Q(1, L));
  }
  return q;
}

// What the own inflow of interior node N adds to the concentration of class k in the water
// leaving the node: the load's concentration over that water (`c`, entering_concentration), or
// a concentration given on the record (ITRIB < 0) over the node's own discharge, diluted by the
// water the links bring.
float own_inflow_concentration(const Model& m, int32_t N, float c, int32_t k) {
  if (m.ITRIB >= 0) return c;
  const int32_t P = std::abs(m.NINC(N));
  const float out = leaving_discharge(m, N);
  if (P < 1 || P > JNODES || !(out > 0.0f)) return 0.0f;
  const float own = std::max(out - entering_discharge(m, N), 0.0f);
  return m.QTRNPS(P, k) * own / out;
}

}  // namespace

void boundary_concentrations(Model& m) {
  FALLVEL(m);
  rouse_split(m);
  const int32_t nfrac = class_count(m);
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  for (int32_t N = loop_nodes(m); N >= 1; --N) {
    // A link leaving an interior node without an inflow series of its own carries what the
    // junction mixes there.
    if (!inflow_node(m, N)) continue;
    for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
      const int32_t L = m.LL(N, j);
      if (L < 1 || L > JLINKS) continue;
      const int32_t I = m.II(L);
      for (int32_t k = 1; k <= nfrac; ++k) {
        const int32_t first = first_leaving_link(m, N);
        const bool served = first != 0 && suspended_class(m, first, k);
        const float c = served ? entering_concentration(m, N, L, I, k) : 0.0f;
        textio::write(*m.io, kEchoLog, "(3I8,A5,F10.6,A6,F10.6,A4,I8,A6,F12.6)", L, I, k,
                      " con=", c, " Pnnp=", m.PNNP(I, 1, k, L), " kz=", m.KZ(L),
                      " rate=", m.RATE(L));
        // An interior node's own inflow joins the water the links bring: the junction mixes
        // its load in (NODECON) and the end keeps the mix.
        if (m.NUSDS(N) == 1) {
          m.NODECON(N, k) = served ? own_inflow_concentration(m, N, c, k) : 0.0f;
          continue;
        }
        if (served && m.ITRIB < 0) continue;  // every tube keeps its own
        for (int32_t t = 1; t <= tubes; ++t) m.CON(I, L, k, t) = c;
      }
    }
  }
}

}  // namespace corvala
