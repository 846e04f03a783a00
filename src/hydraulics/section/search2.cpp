#include "hydraulics/section/search2.h"

#include <cstdlib>

#include "hydraulics/section/initil.h"
#include "hydraulics/section/stepmtd.h"
#include "input/errwar.h"
#include "state/profile_state.h"

namespace corvala {

namespace {

// Iteration number the sweep passes to the profile routines' progress lines: it has none of
// its own.
constexpr int32_t kSweepIter = 0;

void sweep_node(Model& m, int32_t L, int32_t flag) {
  const int32_t N = m.MD(L);
  if (m.KK(N) < 1) return;
  const int32_t entry_link = m.CURLINK;
  const PathMark mark(m.NDPATH, N);

  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t K = m.LL(N, j);
    if (K <= 0) continue;  // a link entering N
    const int32_t below = m.MD(K);
    if (m.ML(below) == 0) {
      if (m.NDPATH(below) == 1) {
        // The links below N lead back to N: a directed cycle, not followed.
        ERRWAR(m, err::CycleMet, m.IT, m.LNKNAM(K), m.NODNAM(below), 0.0f);
      } else {
        SEARCP2(m, K, flag);
      }
    }
    m.CURLINK = K;
    if (m.iunst == 4 || flag == 1) STEPMTD(m, kSweepIter);
    if (m.iunst == 3 || flag == 2) INITIL(m, 2, kSweepIter);
    const int32_t NU = m.MU(K);
    for (int32_t j2 = 1; j2 <= m.KK(NU); ++j2) {
      if (m.LL(NU, j2) < 0) m.Y(1, -m.LL(NU, j2)) = m.Y(m.II(K), K);
    }
    m.ML(N) = 1;
  }
  m.CURLINK = entry_link;
}

int32_t start_mode(const Model& m, int32_t start_flag) {
  return m.release == Release::v36 ? start_flag : m.ISTART;
}

}  // namespace

void SEARCH2(Model& m, int32_t L, int32_t start_flag) {
  sweep_node(m, L, start_mode(m, start_flag));
}

void SEARCP2(Model& m, int32_t L, int32_t start_flag) {
  sweep_node(m, L, start_mode(m, start_flag));
}

}  // namespace corvala
