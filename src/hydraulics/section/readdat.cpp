#include "hydraulics/section/readdat.h"

namespace corvala {

void CROSSEC(Model& m) {
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    const int32_t NP = m.NPOINTS(J);
    m.NDIV(J) = m.NDIVI(J);
    m.CROSLOC(J, 1) = m.STA(J);
    m.BOTTOM(J, 1) = static_cast<float>(NP);
    m.BOTTOM(J, 2) = 99999.0f;
    m.BOTTOM(J, NP + 3) = 99999.0f;
    m.CROSLOC(J, 2) = m.CROSLOC(J, 3);
    m.CROSLOC(J, NP + 3) = m.CROSLOC(J, NP + 2) + 1.0f;
    // A last division line at or beyond the last point belongs to the right wall, so that
    // the last part takes all the flow up to the right water edge.
    const int32_t last = m.NDIVI(J);
    if (last >= 1 && m.CROSLOC(J, NP + 2) <= m.DL(J, last)) m.DL(J, last) = m.CROSLOC(J, NP + 3);
  }
}

void ROUGHNS(Model& m) {
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    const int32_t c = static_cast<int32_t>(m.BOTTOM(J, 1) + 2.0f);
    m.RN(J, 1) = m.RN(J, 3);
    m.RN(J, 2) = m.RN(J, 3);
    m.RN(J, c + 1) = m.RN(J, c);
  }
  if (m.FRLAW == "MANNING") m.IFRLAW = 1;
  if (m.FRLAW == "CHEZY") m.IFRLAW = 2;
  if (m.FRLAW == "DARCY") m.IFRLAW = 3;
}

void READDAT(Model& m) {
  CROSSEC(m);
  ROUGHNS(m);
}

void PREPDAT(Model& m) {
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    m.NDIVI(J) = m.NDIV(J);
    m.NPOINTS(J) = static_cast<int32_t>(m.BOTTOM(J, 1));
  }
}

}  // namespace corvala
