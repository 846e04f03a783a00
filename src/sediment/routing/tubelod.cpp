/*
 * Routes one stream tube of a sediment sub-step. Each working section is marked for a depth or
 * width change, then SEDLOD routes the tube. Unless the bed is fixed, the tube's new PN, TKA and
 * TKI are copied onto its wetted points, so the write-back must follow SEDLOD.
 */
#include "sediment/routing/tubelod.h"

#include "sediment/routing/sedlod.h"

namespace corvala {
namespace {

void mark_changes(Model& m, int32_t T) {
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    m.ICHANGE(J).assign("DEPTH");
    if (m.ITM1 != 1 && m.MINSW != 0 && (m.ISWCW(J, T) == 1 || m.ISWCN(J, T) == 1)) {
      m.ICHANGE(J).assign("WIDTH");
    }
  }
}

void write_back(Model& m, int32_t T) {
  const int32_t nfrac = m.NFRAC;
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    // BOTTOM(J, 1) holds the point count, and points start at slot 3, so with 7 points the last
    // slot is 9.
    const int32_t n = static_cast<int32_t>(m.BOTTOM(J, 1) + 2.0f);
    const float left = m.YLOC(J, T), right = m.YLOC(J, T + 1), ws = m.WSE(J);
    for (int32_t p = 3; p <= n; ++p) {
      const float x = m.CROSLOC(J, p);
      if (!(left <= x && x <= right && m.BOTTOM(J, p) <= ws)) continue;
      for (int32_t k = 1; k <= nfrac; ++k) {
        m.PNN(J, p, k) = m.PN(J, k);
        m.TKAN(J, p, k) = m.TKA(J, k);
        m.TKIN(J, p, k) = m.TKI(J, k);
      }
    }
  }
}

}  // namespace

void TUBELOD(Model& m, int32_t T) {
  m.NSTUBE1 = m.nstube + 1;
  mark_changes(m, T);
  SEDLOD(m, T);
  if (m.FIXBED != 0) return;
  write_back(m, T);
}

}  // namespace corvala
