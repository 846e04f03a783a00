#include "driver/gradation.h"

#include <algorithm>
#include <cstdint>

#include "driver/startup.h"
#include "state/limits.h"
#include "state/physics.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Section I takes the values of section `from` as they stand.
void take_section(Model& m, int32_t L, int32_t I, int32_t from) {
  m.D50P(I, L) = m.D50R(from, L);
  m.ACF(I, L) = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) m.PTPT(I, k, L) = m.PT(from, k, L);
}

}  // namespace

void initial_gradation(Model& m) {
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  for (int32_t L = 1; L <= links; ++L) {
    const int32_t N = std::clamp(m.II(L), 0, JIMAX);
    if (N < 1) continue;
    take_section(m, L, 1, 1);
    // A link of one section has no section below its upstream end: it keeps its own bed
    // (the topology reader reports such a link).
    if (N == 1) continue;
    take_section(m, L, N, N - 1);
    for (int32_t I = 2; I <= N - 1; ++I) {
      m.D50P(I, L) = (m.D50R(I, L) + m.D50R(I - 1, L)) * 0.5f;
      m.ACF(I, L) = 0.0f;
      for (int32_t k = 1; k <= m.NFRAC; ++k)
        m.PTPT(I, k, L) = (m.PT(I, k, L) + m.PT(I - 1, k, L)) * 0.5f;
    }
  }

  textio::UnitTable& io = *m.io;
  for (int32_t L = 1; L <= links; ++L) {
    const int32_t N = std::clamp(m.II(L), 0, JIMAX);
    for (int32_t I = 1; I <= N; ++I) {
      if (m.release != Release::v36) m.IBRID(I, L) = 0;
      m.D50PP(I, L) = m.D50P(I, L);
      textio::list_line(io, kEchoLog, "sec=", I, " link=", L,
                        " d50r(mm)=", m.D50PP(I, L) / physics::kFootPerMm);
    }
  }
}

}  // namespace corvala
