#include "hydraulics/section/search1.h"

#include <cstdlib>

#include "input/errwar.h"
#include "state/profile_state.h"

namespace corvala {

namespace {

void balance_node(Model& m, int32_t L) {
  const int32_t N = m.MU(L);
  if (m.KK(N) < 1) return;
  const PathMark mark(m.NUPATH, N);

  float QIN = 0.0f;
  float QOUT = 0.0f;
  int32_t nout = 0;
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t E = m.LL(N, j);
    const int32_t K = std::abs(E);
    if (E < 0) {
      if (m.LM(K) == 0) {
        if (m.NUPATH(m.MU(K)) == 1) {
          // The links above N lead back to N: a directed cycle, not followed.
          ERRWAR(m, err::CycleMet, m.IT, m.LNKNAM(K), m.NODNAM(m.MU(K)), 0.0f);
        } else {
          SEARCP1(m, K);
        }
      }
      QIN = QIN + m.Q(1, K);
    } else if (E > 0) {
      QOUT = QOUT + m.Q(m.II(K), K);
      nout = nout + 1;
    }
  }
  if (QIN == 0.0f) return;

  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t K = m.LL(N, j);
    if (K <= 0) continue;
    const int32_t n = m.II(K);
    // Shares in proportion to the links' own discharges; equal shares when they carry none.
    const float qnew = QOUT != 0.0f ? QIN * m.Q(n, K) / QOUT : QIN / static_cast<float>(nout);
    m.QP1(n, K) = qnew;
    const float qold = m.Q(n, K);
    for (int32_t I = n - 1; I >= 1; --I) m.Q(I, K) = (m.Q(I, K) + qnew) - qold;
    m.Q(n, K) = qnew;
    m.LM(K) = 1;
  }
}

}  // namespace

void SEARCH1(Model& m, int32_t L) { balance_node(m, L); }

void SEARCP1(Model& m, int32_t L) { balance_node(m, L); }

}  // namespace corvala
