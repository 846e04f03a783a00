/*
 * Gives each working section of a stream tube the local scour depth of a bridge pier whose face
 * lies inside the tube. pier_in_tube checks the pier face positions of the network section against
 * the tube's two bounds. pier_scour_step runs before routing, in release 3.8 and only when IPIER
 * is set: it runs the bridge record's method and stores YSE(j) in BRIBE. fold_pier_section runs
 * only in release 3.6, after continuity: it calls BRIDGE and folds YSE into the bed change BE. For
 * any one release, at most one of these two paths does any work.
 */
#include "sediment/routing/pier_step.h"

#include <algorithm>

#include "hydraulics/section/datatr.h"
#include "input/errwar.h"
#include "sediment/formulas/bridge.h"
#include "sediment/formulas/pier_scour.h"
#include "sediment/routing/point_floor.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

void blank_line(Model& m) { textio::write(*m.io, kEchoLog, "(1X)"); }

// Release 3.8: the depth of the method of section N's bridge record for tube T of working
// section j, into BRIBE. A section without a record, or a record whose method code selects
// no method, gets no pier scour.
void scour_section(Model& m, int32_t j, int32_t T, int32_t N, int32_t L) {
  textio::UnitTable& io = *m.io;
  // k is 0 when no bridge record matches. The warning comes once per section and link through
  // pier_record_warned, but the log line and the zero depth are written on every call.
  const int32_t k = bridge_record_at(m, N, L);
  if (k == 0) {
    textio::list_line(io, kEchoLog, "il.gt.isdn");
    if (m.pier_record_warned(N, L) == 0) {
      m.pier_record_warned(N, L) = 1;
      ERRWAR(m, err::PierWithoutBridgeRecord, m.IT, N, L, static_cast<float>(T));
    }
    m.BRIBE(N, L, T) = 0.0f;
    return;
  }
  m.IBCUR = k;
  blank_line(m);
  textio::write(io, kEchoLog, "(A21,I5)", "The number of bridge=", k);
  textio::write(io, kEchoLog, "(A9,I5,A11,I5)", "1.Numsec=", m.NO_SEC(k), " ,Tube no.=", T);
  textio::write(io, kEchoLog, "(A43,I5)",
                "2.calling bridge scouring...No. of formula=", m.IBRINO(k));
  // pier_formula gives null when the method code selects no routine. That warning is flagged once
  // per record k, not per section.
  const PierFormula method = pier_formula(m.IBRINO(k));
  if (method == nullptr) {
    if (m.pier_code_warned(k) == 0) {
      m.pier_code_warned(k) = 1;
      ERRWAR(m, err::PierMethodOutside, m.IT, k, m.NO_SEC(k), static_cast<float>(m.IBRINO(k)));
    }
    m.BRIBE(N, L, T) = 0.0f;
    return;
  }
  method(m, j, T);
  // The method leaves its depth in YSE(j), and this line copies it out.
  m.BRIBE(N, L, T) = m.YSE(j);
}

}  // namespace

bool pier_in_tube(const Model& m, int32_t j, int32_t T, int32_t N, int32_t L) {
  // Each pier has two face positions, so IDIA piers give 2*IDIA POSB entries, clamped to JCELLS. A
  // zero or negative count tests none.
  const int32_t edges = std::clamp(2 * m.IDIA(N, L), 0, JCELLS);
  const float lo = m.YLOC(j, T);
  const float hi = m.YLOC(j, T + 1);
  for (int32_t e = 1; e <= edges; ++e) {
    const float x = m.POSB(N, L, e);
    if (lo <= x && x <= hi) return true;
  }
  return false;
}

void fold_pier_section(Model& m, int32_t j, int32_t T) {
  if (m.release != Release::v36) return;
  const int32_t L = m.CURLINK;
  const int32_t N = net_section(m, j);
  if (m.IBRID(N, L) != 1 || !pier_in_tube(m, j, T, N, L)) return;
  BRIDGE(m, j, T);
  // If BE = -3 and YSE = 2, the scour would pass the remaining depth, so BE becomes 0. If BE = -1,
  // YSE drops to 1 and YSEB grows by 1.
  if (m.BE(j) < -m.YSE(j)) {
    m.BE(j) = 0.0f;
  } else {
    m.YSEB(j) = m.YSEB(j) - m.BE(j);
    m.YSE(j) = m.YSE(j) + m.BE(j);
  }
}

void pier_scour_step(Model& m, int32_t T) {
  if (m.release == Release::v36 || m.IPIER == 0) return;
  blank_line(m);
  textio::list_line(*m.io, kEchoLog, "Start bridge scouring computation.....");
  const int32_t L = m.CURLINK;
  for (int32_t j = 1; j <= m.NSECW; ++j) {
    const int32_t N = net_section(m, j);
    if (m.IBRID(N, L) != 1 || !pier_in_tube(m, j, T, N, L)) continue;
    scour_section(m, j, T, N, L);
  }
  blank_line(m);
}

}  // namespace corvala
