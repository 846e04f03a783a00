#include "sediment/routing/palvex.h"

#include <algorithm>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/datand.h"
#include "sediment/routing/sedrout.h"
#include "sediment/suspended/somain.h"
#include "textio/record.h"

namespace corvala {

void PALVEX(Model& m) {
  const bool bill = m.bed_pass == BedPass::bill;
  if (!bill) textio::console(*m.io, "sediment routine");
  for (int32_t N = std::clamp(m.NODES, 0, JNODES); N >= 1; --N) {
    m.CURNODE = N;
    DATAND(m);
    for (int32_t i = m.NLKOUT; i >= 1; --i) {
      const int32_t L = m.LKOUT(i);
      m.CURLINK = L;
      m.NSECW = m.II(L);
      DATATR(m, +1);
      DATAND(m);
      SEDROUT(m);
      // The exchange coefficients are taken afresh by the suspended step before anything
      // reads them. What SOMAIN leaves besides them (grain sizes, fall velocities, console lines,
      // warning 12) comes from the fractions the routing has left, not those SEDROUT's own call
      // saw. No suspended step follows the bill.
      if (!bill) somain_without_coefficients(m, std::clamp(m.NSECW, 0, JIMAX), L);
      DATAND(m);
      DATATR(m, -1);
    }
  }
}

RoutedEnds routed_ends(const Model& m) {
  RoutedEnds e;
  for (int32_t N = 1; N <= std::clamp(m.NODES, 0, JNODES); ++N) {
    int32_t first_here = 0;
    for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
      const int32_t L = m.LL(N, j);
      if (L < 1 || L > JLINKS || m.DRYBED(L) != 0) continue;
      if (e.last == 0) e.last = L;
      first_here = L;
    }
    if (first_here != 0) e.first = first_here;
  }
  return e;
}

}  // namespace corvala
