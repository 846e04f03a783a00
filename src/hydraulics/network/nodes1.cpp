#include "hydraulics/network/nodes1.h"

#include <cmath>
#include <cstdlib>

#include "hydraulics/network/dsbc.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/node_groups.h"
#include "hydraulics/network/outlet_stage.h"
#include "input/errwar.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

namespace {

void unsteady_inverter(Model& m, DSpan A, int32_t N, float& DET, NodeWork& w) {
  INVERT(m, A, N, DET, DSpan(w.YWORK.data(), JMAXG), ISpan(w.IROW.data(), JMAXG),
         ISpan(w.JCOL.data(), JMAXG), ISpan(w.JORD.data(), JMAXG));
}

double& at(DSpan B, int32_t NG, int32_t p, int32_t q) {
  return B[static_cast<std::size_t>((q - 1) * NG + p - 1)];
}

// A rated outlet: the link's downstream-end relation dQ(1) = E dY(N) + F + H dY(MU) set equal
// to the rating's change Qr + Qr' dY(N) - Q(1), solved with the node system, so that the
// relation holds however many sections the link has. QTR of the series takes the stage
// this gives with the upstream node held, as the listing shows it.
bool rated_outlet(Model& m, NodeWork& w, int32_t N, int32_t p, int32_t NG, int32_t g) {
  const int32_t L = outlet_link(m, N);
  if (L == 0) return false;
  float Qr = 0.0f, Qrp = 0.0f;
  rated_discharge(m, L, m.IDSBC, Qr, Qrp);
  const double diag = static_cast<double>(m.E(1, L)) - static_cast<double>(Qrp);
  const double rhs = static_cast<double>(Qr) - m.Q(1, L) - m.F(1, L);
  if (!(diag != 0.0 && std::isfinite(diag) && std::isfinite(rhs))) {
    report_once(m, err::UnsteadyOutletRelation, m.NODNAM(N), m.LNKNAM(L), m.YN(N));
    at(whole(w.SMAT), NG, p, p) = 1.0;
    w.VVECT(p) = 0.0;
    return true;
  }
  const int32_t M = m.MU(L);
  at(whole(w.SMAT), NG, p, p) += diag;
  at(coupling_block(m, w, M, g), NG, p, m.MPOS(M)) += static_cast<double>(m.H(1, L));
  w.VVECT(p) = rhs;
  m.DYN(N) = static_cast<float>(rhs / diag);
  if (m.NINQ(N) < 0) m.QTR(-m.NINQ(N)) = m.YN(N) + m.DYN(N);
  return true;
}

void stage_node(Model& m, NodeWork& w, int32_t N, int32_t p, int32_t NG, int32_t g) {
  if ((m.IDSBC == 1 || m.IDSBC == 2 || m.IDSBC == 4) && rated_outlet(m, w, N, p, NG, g)) return;
  at(whole(w.SMAT), NG, p, p) = 1.0;
  w.VVECT(p) = static_cast<double>(series_stage(m, N)) - static_cast<double>(m.YN(N));
}

// Continuity of node N: the discharges leaving through its links minus those entering,
// each at the link end that meets the node and after correction, equal its series inflow.
void continuity_node(Model& m, NodeWork& w, int32_t N, int32_t p, int32_t NG, int32_t g) {
  w.VVECT(p) = m.NINQ(N) > 0 ? -static_cast<double>(m.QTR(m.NINQ(N))) : 0.0;
  double& own = at(whole(w.SMAT), NG, p, p);
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t entry = m.LL(N, j);
    const int32_t L = std::abs(entry);
    if (L == 0 || m.II(L) < 2) continue;
    const int32_t M = m.MU(L) != N ? m.MU(L) : m.MD(L);
    const int32_t q = m.MPOS(M);
    const DSpan B = coupling_block(m, w, M, g);
    if (entry > 0) {  // leaves N: the upstream-end relation
      at(B, NG, p, q) -= static_cast<double>(m.EP(1, L));
      own -= static_cast<double>(m.HP(1, L));
      w.VVECT(p) += static_cast<double>(m.FP(1, L)) + static_cast<double>(m.Q(m.II(L), L));
      if (m.NGROUP != 1 && m.MGROUP(M) < g)
        textio::write(*m.io, kMainListing, "(/,1X,'MR=',I5,' MCONR=',I5,' RMAT=',2G10.3)", p, q,
                      at(B, NG, p, q), at(B, NG, q, p));
    } else {  // enters N: the downstream-end relation
      own += static_cast<double>(m.E(1, L));
      at(B, NG, p, q) += static_cast<double>(m.H(1, L));
      w.VVECT(p) -= static_cast<double>(m.F(1, L)) + static_cast<double>(m.Q(1, L));
    }
  }
}

}  // namespace

void LODMAT(Model& m, NodeWork& w, int32_t NG, int32_t NSTART, int32_t NEND, int32_t g) {
  for (int32_t N = NSTART; N <= NEND; ++N) {
    const int32_t p = m.MPOS(N);
    if (stage_imposed(m, N))
      stage_node(m, w, N, p, NG, g);
    else
      continuity_node(m, w, N, p, NG, g);
  }
}

Solution NODES1(Model& m, NodeWork& w, int32_t MAXG, int32_t NGROUP) {
  INFLOW(m);
  if (!outlet_stages_wet(m)) return Solution::Failed;
  if (!solve_node_groups(m, w, MAXG, NGROUP, LODMAT, unsteady_inverter)) return Solution::Failed;
  m.DYMAXA = apply_node_corrections(m, w, MAXG);
  if (m.ITHYD == m.MITHYD) {
    textio::write(*m.io, kMainListing,
                  "(/,T5,'NODE-LEVEL CORRECTIONS AT IT=',I5,' ITHYD=',I5,/,(T5,25F5.1))",
                  textio::full(m.IT), m.ITHYD, textio::seq(&m.DYN(1), JNODES));
  }
  return Solution::Solved;
}

}  // namespace corvala
