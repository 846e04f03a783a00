#include "driver/sediment_step.h"

#include <vector>

#include "driver/boundary_concentrations.h"
#include "driver/loop_common.h"
#include "hydraulics/network/roughness.h"
#include "sediment/routing/palvex.h"
#include "sediment/suspended/disper.h"

namespace corvala {

namespace {

// ACF of every section: the mean over its stream tubes of the bed change of the step.
void section_bed_change(Model& m) {
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= std::clamp(m.II(L), 0, JIMAX); ++I) {
      float sum = 0.0f;
      for (int32_t t = 1; t <= tubes; ++t) sum = sum + m.BETUBE(I, L, t);
      m.ACF(I, L) = tubes >= 1 ? sum / static_cast<float>(tubes) : 0.0f;
    }
}

// The suspended-sediment transport of the step over the whole network.
void suspended_step(Model& m) {
  textio::console(*m.io, "suspension routine");
  // The work arrays of the dispersion and exchange solves: a full section matrix and two
  // section vectors.
  std::vector<float> work(static_cast<size_t>(JIMAX) * JIMAX), wa(JIMAX), wb(JIMAX);
  DISPER(m, JIMAX, work.data(), wa.data(), wb.data());
}

}  // namespace

// The stages after the hydraulics, in order. The bed load runs node by node down the network
// and link by link below each node, since a link routes what the links above it deliver:
// inside PALVEX each link takes its stream tubes, then sub-step by sub-step the capacity,
// continuity and bed change of every section of each tube, then its updated cross sections.
void sediment_step(Model& m) {
  if (m.iso == 1) boundary_concentrations(m);
  m.DTSUB = m.DT * m.SPU;
  m.IFIRST = 1;
  PALVEX(m);
  section_bed_change(m);
  if (m.iso == 1) suspended_step(m);
  roughness_update(m);
}

}  // namespace corvala
