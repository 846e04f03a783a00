// TEMPORARY: stand in for the stream-tube bed change, the updated cross sections and the
// width test until they are part of the build. The bed does not move: a tube passes its
// inflow on unchanged. Delete each with the file that brings the routine.
#include <algorithm>

#include "hydraulics/section/datatr.h"
#include "sediment/routing/mnchck.h"
#include "sediment/routing/tubelod.h"
#include "sediment/routing/update.h"

namespace corvala {

void TUBELOD(Model& m, int32_t t) {
  const int32_t L = m.CURLINK;
  const int32_t nfrac = std::clamp(m.NFRAC, 0, JNFRAC);
  float inflow = 0.0f;
  for (int32_t k = 1; k <= nfrac; ++k) {
    m.SEDOUT(t, k, L) = m.SEDIN(t, k, L);
    inflow = inflow + m.SEDIN(t, k, L);
  }
  // The tube's load as a rate in tons per day (a volume over the sub-step before).
  const float C = 32.04f / m.SGRAV * m.DTSED;
  const float rate = C != 0.0f ? inflow / C * 0.9072f : 0.0f;
  for (int32_t J = 1; J <= std::clamp(m.NSECW, 0, JIMAX); ++J) {
    m.QSTUBE(net_section(m, J), L, t) = rate;
    m.BETUBE(net_section(m, J), L, t) = 0.0f;
  }
}

void UPDATE(Model&) {}

void MNCHCK(Model&) {}

}  // namespace corvala
