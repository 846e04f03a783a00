/*
 * Keeps the run's suspended-sediment books for each sub-step by adding to the model's totals
 * books_entered, books_left and books_exchanged. lay_out must run first each step: it sets the
 * per-link ends, the offsets into a flat array of water lengths and the lengths themselves, and
 * all other members read these. A link's "water" is the sediment its sections hold for one class
 * and tube, summed as area times length times concentration. before_dispersion saves that amount
 * for each given end, and after_dispersion books the change. add_node_inflows puts each interior
 * node's load into the links leaving it.
 */
#include "sediment/suspended/sub_step_books.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/disper.h"
#include "sediment/suspended/node_rules.h"

namespace corvala {

namespace {

int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t sections(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }
// A node number out of range gives -1, which matches none of the kinds 0, 1 and 2 tested below.
int32_t node_kind(const Model& m, int32_t N) { return N >= 1 && N <= JNODES ? m.NUSDS(N) : -1; }

// The discharge of tube M leaving node N into its links.
double leaving(const Model& m, int32_t N, int32_t M) {
  double out = 0.0;
  for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
    const int32_t L = m.LL(N, j);
    if (L < 1 || L > JLINKS || m.II(L) < 1) continue;
    // Only the link's last section is read, and only positive discharges count, so links flowing
    // back into the node add nothing to the node's outflow.
    const float q = m.Q4(std::min(m.II(L), JIMAX), L, M);
    if (q > 0.0f) out += q;
  }
  return out;
}

}  // namespace

double SubStepBooks::water(const Model& m, int32_t L, int32_t K, int32_t M) const {
  // first_ holds each link's offset into length_, so lay_out must have run for the current layout.
  const float* length = length_.data() + first_[L - 1];
  double w = 0.0;
  for (int32_t I = 1; I <= sections(m, L); ++I)
    w += static_cast<double>(m.AREA4(I, L, M)) * length[I - 1] * m.CON(I, L, K, M);
  return w;
}

void SubStepBooks::lay_out(const Model& m) {
  carried_ = process_includes(m.IPROC, ProcessBlock::advection);
  tubes_ = std::clamp(m.nstube, 0, JNTUBE);
  fractions_ = std::clamp(m.NFRAC, 0, JNFRAC);
  links_ = link_count(m);
  size_t before = 0;
  for (int32_t L = 1; L <= links_; ++L) {
    first_[L - 1] = before;
    before += static_cast<size_t>(sections(m, L));
    // A link whose upstream node has kind 0 counts as an inflow end, and one whose downstream node
    // has kind 2 counts as an outlet.
    inflow_[L - 1] = node_kind(m, m.MU(L)) == 0;
    outlet_[L - 1] = node_kind(m, m.MD(L)) == 2;
    // The dispersion passes sediment through a given end of the network's boundary, unless the
    // advection holds an inflow end.
    given_[L - 1] = (outlet_[L - 1] && dispersion_end_given(m, L, false)) ||
                    (inflow_[L - 1] && !carried_ && dispersion_end_given(m, L, true));
  }
  length_.resize(before);
  for (int32_t L = 1; L <= links_; ++L)
    for (int32_t I = 1; I <= sections(m, L); ++I)
      length_[first_[L - 1] + I - 1] = static_cast<float>(water_length(m, I, L));
}

void SubStepBooks::add_exchange(Model& m, const ExchangeBill& b) const {
  m.books_exchanged += b.water;
  m.books_entered += b.inflow;
}

void SubStepBooks::before_dispersion(const Model& m, int32_t K, int32_t M) {
  for (int32_t L = 1; L <= links_; ++L)
    if (given_[L - 1]) dispersed_[L - 1] = water(m, L, K, M);
}

void SubStepBooks::after_dispersion(Model& m, int32_t K, int32_t M) const {
  for (int32_t L = 1; L <= links_; ++L) {
    if (!given_[L - 1]) continue;
    // A rise in the link's water is booked as entered, and a fall is booked by its size as left.
    const double passed = water(m, L, K, M) - dispersed_[L - 1];
    (passed > 0.0 ? m.books_entered : m.books_left) += std::fabs(passed);
  }
}

void SubStepBooks::add_node_inflows(Model& m) const {
  if (!carried_) return;
  const double T = m.DTSUB;
  for (int32_t N = 1; N <= std::clamp(m.NODES, 0, JNODES); ++N) {
    if (node_kind(m, N) != 1) continue;
    for (int32_t M = 1; M <= tubes_; ++M) {
      const double q = leaving(m, N, M);
      if (q == 0.0) continue;
      // Each link leaving the node takes its share of the load by its discharge, into the water
      // its end section holds.
      for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
        const int32_t L = m.LL(N, j);
        if (L < 1 || L > JLINKS || sections(m, L) < 1) continue;
        const int32_t E = sections(m, L);
        // Links that take no positive discharge get a share of zero or less and are skipped below.
        const double share = m.Q4(E, L, M) / q;
        const double water = static_cast<double>(m.AREA4(E, L, M)) * water_length(m, E, L);
        if (!(share > 0.0) || !(water > 0.0)) continue;
        for (int32_t K = 1; K <= fractions_; ++K) {
          // For example, with DTSUB = 10, q = 2 and NODECON = 0.5, load = 10; with a share of 0.5,
          // the books gain 5 and the concentration rises by 5 / water.
          const double load = T * q * m.NODECON(N, K);
          m.CON(E, L, K, M) = static_cast<float>(m.CON(E, L, K, M) + load * share / water);
          m.books_entered += load * share;
        }
      }
    }
  }
}

}  // namespace corvala
