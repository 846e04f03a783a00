/*
 * Finds the lowest and highest bed elevation of each working section, and takes the lowest as its
 * bed level Z.
 */
#include "hydraulics/section/wselimt.h"

#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

void WSELIMT(Model& m) {
  for (int32_t I = 1; I <= m.NSECW; ++I) {
    const int32_t np = static_cast<int32_t>(m.BOTTOM(I, 1));
    m.NPOINTS(I) = np;
    float lo = 99999.0f;
    float hi = -99999.0f;
    // Bed elevations sit in cells 3..NPOINTS+2; a section with no points keeps lo = 99999 and hi =
    // -99999.
    for (int32_t J = 3; J <= np + 2; ++J) {
      const float b = m.BOTTOM(I, J);
      if (b < lo) lo = b;
      if (b > hi) hi = b;
    }
    m.WSEMIN(I) = lo;
    m.WSEMAX(I) = hi;
  }
}

void BOTSLOP(Model& m) {
  if (m.IPRT >= 2) {
    textio::write(*m.io, kWsDepthOut, "(10X,'BOTTOM ELEVATIONS DETERMINED USING OPTION:',A10)",
                  m.BEDOPT);
  }
  for (int32_t I = 1; I <= m.NSECW; ++I) m.Z(I) = m.WSEMIN(I);
}

}  // namespace corvala
