/*
 * Builds and solves the node system of one steady iteration. TNODES1 updates the boundary series,
 * checks the outlets and hands TLODMA1 and steady_inverter to solve_node_groups. It then applies
 * the node corrections. Each row of a group is either an imposed stage or a continuity balance
 * through the links' sweep relations.
 */
#include "hydraulics/network/tnodes1.h"

#include <cstdlib>

#include "hydraulics/network/dsbc.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/node_groups.h"
#include "hydraulics/network/outlet_stage.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

void steady_inverter(Model& m, DSpan A, int32_t N, float& DET, NodeWork& w) {
  TINVERT(m, A, DSpan(w.YWORK.data(), JMAXG), ISpan(w.IROW.data(), JMAXG),
          ISpan(w.JCOL.data(), JMAXG), ISpan(w.JORD.data(), JMAXG), N, DET);
}

// Imposed stage of a stage node: its downstream relation's, or its series' under IDSBC 0, 3.
void stage_node(Model& m, NodeWork& w, int32_t N, int32_t p, int32_t NG) {
  // A stage row holds only its diagonal 1, so the node's correction is the imposed stage minus its
  // current stage YN.
  w.SMAT((p - 1) * NG + p) = 1.0;
  const float y = m.IDSBC == 1   ? DSBC(m, N)
                  : m.IDSBC == 2 ? DSBC2(m, N)
                  : m.IDSBC == 4 ? DSBC4(m, N)
                                 : series_stage(m, N);
  w.VVECT(p) = static_cast<double>(y) - static_cast<double>(m.YN(N));
}

// Continuity of node N: sum over its links of sgn (Q + dQ) = its series inflow, with Q the
// discharge at the link end that meets the node.
void continuity_node(Model& m, NodeWork& w, int32_t N, int32_t p, int32_t NG, int32_t g) {
  // The series inflow enters the right-hand side negated. A node without a series (NINQ 0) starts
  // from 0.
  w.VVECT(p) = m.NINQ(N) > 0 ? -static_cast<double>(m.QTR(m.NINQ(N))) : 0.0;
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t entry = m.LL(N, j);
    const int32_t L = std::abs(entry);
    if (L == 0 || m.II(L) < 2) continue;
    const bool leaves = entry > 0;
    // A leaving link meets N at its upstream section II, so N's correction enters through H and
    // the other end's through E. An entering link meets N at section 1, and the roles swap.
    const int32_t M = m.MU(L) != N ? m.MU(L) : m.MD(L);
    const int32_t q = m.MPOS(M);
    const int32_t k = m.II(L) - 1;
    const DSpan B = coupling_block(m, w, M, g);
    double& own = w.SMAT((p - 1) * NG + p);
    double& other = B[static_cast<std::size_t>((q - 1) * NG + p - 1)];
    const double E = m.E(k, L), H = m.H(k, L), F = m.F(k, L);
    if (leaves) {
      other = other - E;
      own = own - H;
    } else {
      own = own + E;
      other = other + H;
    }
    const double Q = leaves ? m.Q(m.II(L), L) : m.Q(1, L);
    // Example: a leaving link with F = 0.5 and end discharge 100 adds 100.5. An entering one
    // subtracts it.
    w.VVECT(p) = w.VVECT(p) + (leaves ? 1.0 : -1.0) * (F + Q);
  }
}

}  // namespace

void TLODMA1(Model& m, NodeWork& w, int32_t NG, int32_t NSTART, int32_t NEND, int32_t g) {
  for (int32_t N = NSTART; N <= NEND; ++N) {
    const int32_t p = m.MPOS(N);
    if (stage_imposed(m, N))
      stage_node(m, w, N, p, NG);
    else
      continuity_node(m, w, N, p, NG, g);
  }
}

Solution TNODES1(Model& m, NodeWork& w, int32_t MAXG, int32_t NGROUP) {
  INFLOW(m);
  if (!outlet_stages_wet(m)) return Solution::Failed;
  if (!solve_node_groups(m, w, MAXG, NGROUP, TLODMA1, steady_inverter)) return Solution::Failed;
  m.DYNMAX = apply_node_corrections(m, w, MAXG);
  if (m.ITHYD == m.MITHYD && m.DYNMAX == 1.0f) {
    // These are the sizes of the next-to-last and second groups, or 0 when there is a single
    // group.
    const int32_t ngl = NGROUP > 1 ? m.NGSIZE(NGROUP - 1) : 0;
    const int32_t ngr = NGROUP > 1 ? m.NGSIZE(2) : 0;
    textio::write(*m.io, kMainListing,
                  "(/,T5,'NODE-LEVEL CORRECTIONS AT IT=',I5,' ITHYD=',I5,' ngl=',I5,' ngr=',I5,"
                  "/,(T5,25F5.1))",
                  textio::full(m.IT), m.ITHYD, ngl, ngr, m.DYNMAX * m.UFAC);
  }
  return Solution::Solved;
}

}  // namespace corvala
