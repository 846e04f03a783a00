#include "sediment/routing/datand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hydraulics/network/inflow_pass.h"
#include "hydraulics/network/tributary_inflow.h"
#include "input/errwar.h"
#include "sediment/suspended/disper.h"

namespace corvala {

namespace {

// Whether the suspended step carries the inflow's concentration into a link: by advection,
// which holds the inflow end, or by dispersion alone. With a bed exchange and no advection the
// inflow end is not held: the limiter drains it at every sub-step and the load enters only
// through that end's exchange.
bool carried_along_links(int32_t IPROC) {
  if (process_includes(IPROC, ProcessBlock::advection)) return true;
  return process_includes(IPROC, ProcessBlock::dispersion) &&
         !process_includes(IPROC, ProcessBlock::bed_exchange);
}

}  // namespace

float link_weight(const Model& m, int32_t g) {
  const float q = m.Q(m.II(g), g);
  if (m.ISPLIT == 0) return std::fabs(q);
  const float qa = std::fabs(deck_discharge(m, q));
  if (m.TEST(g) == 0.0f) return m.AC(g) * std::pow(qa, m.BC(g));
  return (m.TEST(g) * qa + m.BC(g)) * qa + m.AC(g);
}

void DATAND(Model& m) {
  const int32_t N = m.CURNODE;
  const int32_t nfrac = std::clamp(m.NFRAC, 0, JNFRAC);
  const int32_t ntube = std::clamp(m.nstube, 0, JNTUBE);
  m.NLKOUT = 0;
  for (int32_t k = 1; k <= nfrac; ++k) m.QSIN(k) = 0.0f;
  float S = 0.0f;

  const int32_t links = std::clamp(m.KK(N), 0, JKMAX);
  for (int32_t j = 1; j <= links; ++j) {
    const int32_t L = std::abs(m.LL(N, j));
    if (L < 1 || L > JLINKS || m.DRYBED(L) != 0) continue;
    if (m.LL(N, j) < 0) {
      for (int32_t k = 1; k <= nfrac; ++k) {
        float sent = 0.0f;
        for (int32_t t = 1; t <= ntube; ++t) sent = sent + m.SEDOUT(t, k, L);
        m.QSIN(k) = m.QSIN(k) + sent;
      }
    } else {
      m.NLKOUT = m.NLKOUT + 1;
      m.LKOUT(m.NLKOUT) = L;
      S = S + link_weight(m, L);
    }
  }

  // The node's own load (the series the inflow turned into ft3 per step) by the inflow's
  // fractions; with suspended sediment the classes it carries in suspension enter as
  // concentrations instead.
  const int32_t series = load_series(m, N);
  const int32_t first = first_leaving_link(m, N);
  if (series != 0)
    for (int32_t k = 1; k <= nfrac; ++k) {
      if (m.iso != 1 || first == 0 || !suspended_class(m, first, k)) {
        m.QSIN(k) = m.QSIN(k) + m.QTR(series) * m.PTRIB(k, N);
      } else if (!carried_along_links(m.IPROC) && m.QTR(series) * m.PTRIB(k, N) > 0.0f) {
        report_once(m, err::SuspendedInflowNotCarried, m.NODNAM(N), k, m.PTRIB(k, N));
      }
    }

  // Links without discharge (or without a rating) at the node share its sediment equally
  // instead of dividing by a zero sum.
  const bool equal = m.NLKOUT > 0 && !(S != 0.0f && std::isfinite(S));
  if (equal) report_once(m, err::NodeSplitWithoutWeight, m.NODNAM(N), m.NLKOUT, S);
  for (int32_t i = 1; i <= m.NLKOUT; ++i) {
    const int32_t g = m.LKOUT(i);
    const float F = equal ? 1.0f / static_cast<float>(m.NLKOUT) : link_weight(m, g) / S;
    for (int32_t t = 1; t <= ntube; ++t)
      for (int32_t k = 1; k <= nfrac; ++k)
        m.SEDIN(t, k, g) = F * m.QSIN(k) / static_cast<float>(ntube);
  }
}

}  // namespace corvala
