/*
 * Writes the concentration field section by section for every link, each section opened by its
 * header line.
 */
#include "sediment/suspended/wrtc.h"

#include <algorithm>
#include <cstdint>

#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

void WRTC(Model& m) {
  textio::UnitTable& io = *m.io;
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  const int32_t fractions = std::clamp(m.NFRAC, 0, JNFRAC);
  // The stride of the fraction index lets seq walk CON(I, L, 1..fractions, M) for one tube.
  constexpr auto stride = decltype(m.CON)::stride(3);
  for (int32_t L = 1; L <= links; ++L) {
    const int32_t sections = std::clamp(m.II(L), 0, JIMAX);
    for (int32_t I = 1; I <= sections; ++I) {
      // The header carries the raw nstube and NFRAC, while the loops use the clamped counts.
      textio::write(io, kConcentrationFile, kConcentrationSectionLine, L, I, m.nstube, m.NFRAC);
      for (int32_t M = 1; M <= tubes; ++M)
        textio::write(io, kConcentrationFile, "(10E11.4)",
                      textio::seq(&m.CON(I, L, 1, M), fractions, stride));
    }
  }
}

}  // namespace corvala
