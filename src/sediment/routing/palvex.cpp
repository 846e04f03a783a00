#include "sediment/routing/palvex.h"

#include <algorithm>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/datand.h"
#include "sediment/routing/sedrout.h"
#include "sediment/suspended/somain.h"
#include "textio/record.h"

namespace corvala {

void PALVEX(Model& m) {
  textio::console(*m.io, "sediment routine");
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
      for (int32_t J = 1; J <= std::clamp(m.NSECW, 0, JIMAX); ++J) SOMAIN(m, J, L);
      DATAND(m);
      DATATR(m, -1);
    }
  }
}

}  // namespace corvala
