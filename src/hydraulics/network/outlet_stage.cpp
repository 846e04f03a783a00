/*
 * Checks that each outlet's stage stands above the bed of section 1 of the link ending there.
 * outlet_stage_wet tests one node and link and reports warning 30. outlet_stages_wet scans the
 * stage-imposed nodes, finds the links that end at each one, and takes either the series stage or
 * the stage the rating gives. At the first dry outlet it fills the failure fields and returns
 * false.
 */
#include "hydraulics/network/outlet_stage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "hydraulics/network/dsbc.h"
#include "input/errwar.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Only a UFAC of exactly 1.0 is labelled feet; any other factor prints as metres.
const char* length_unit(const Model& m) { return m.UFAC == 1.0f ? "ft" : "m"; }

}  // namespace

bool outlet_stage_wet(Model& m, int32_t N, int32_t L, float stage) {
  const float bed = m.TALWEG(1, L);
  // A stage equal to the bed counts as dry.
  if (stage > bed) return true;
  if (report_per_place(m, err::OutletStageAtBed, m.NODNAM(N), m.LNKNAM(L), stage * m.UFAC)) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "outlet node %d: its stage %.3f %s lies at or below the bed of link %d at its "
                  "section 1, %.3f %s",
                  m.NODNAM(N), static_cast<double>(stage * m.UFAC), length_unit(m), m.LNKNAM(L),
                  static_cast<double>(bed * m.UFAC), length_unit(m));
    textio::console(*m.io, std::string(line));
  }
  return false;
}

bool outlet_stages_wet(Model& m) {
  // A normal-flow relation (IDSBC 1) holds depth for any discharge that leaves.
  if (m.IDSBC == 1) return true;
  const bool rated = m.IDSBC == 2 || m.IDSBC == 4;
  const int32_t nodes = std::min(m.NODES, JNODES);
  for (int32_t N = 1; N <= nodes; ++N) {
    if (!stage_imposed(m, N) || (!rated && m.NINQ(N) == 0)) continue;
    for (int32_t j = 1; j <= std::min(m.KK(N), JKMAX); ++j) {
      // Links that enter N are listed negated, so negating the entry gives a positive L only for
      // them; the MD test keeps only those whose downstream end is N.
      const int32_t L = -m.LL(N, j);
      if (L < 1 || m.MD(L) != N) continue;
      float stage = series_stage(m, N);
      // When rated_stage returns false, that link is not checked at all.
      if (rated && !rated_stage(m, m.IDSBC, m.Q(1, L), stage)) continue;
      if (outlet_stage_wet(m, N, L, stage)) continue;
      // The scan stops at the first dry outlet, so later outlets are not checked. Values are given
      // in the deck's unit (times UFAC).
      ERRWAR(m, err::OutletWithoutDepth, m.IT, m.NODNAM(N), m.LNKNAM(L), stage * m.UFAC);
      m.NFAIL = static_cast<int32_t>(Failure::OutletDry);
      m.FAILID1 = m.NODNAM(N);
      m.FAILID2 = m.LNKNAM(L);
      m.FAILVAL = stage * m.UFAC;
      return false;
    }
  }
  return true;
}

}  // namespace corvala
