// Discharge distribution of the water-surface computation: the boundary discharges, then
// the lateral gains, carried from the sources through the network to the outlets.
#include <cstdlib>

#include "driver/loop_common.h"
#include "driver/water_surface.h"

namespace corvala {

namespace {

// Flags of a distribution pass: known upstream at the sources, passed on at the outlets.
void set_flags(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    m.INDMU(L) = m.NUSDS(m.MU(L)) == 0 ? 1 : 0;
    m.INDMD(L) = m.NUSDS(m.MD(L)) == 2 ? 1 : 0;
  }
}

int32_t open_flags(const Model& m) {
  int32_t n = 0;
  for (int32_t L = 1; L <= loop_links(m); ++L) n += (m.INDMU(L) == 0) + (m.INDMD(L) == 0);
  return n;
}

// The last entry of the downstream node decides: a leaving link, or an entering link that
// has passed its discharge on, makes the discharge of every leaving link known.
void mark_below(Model& m, int32_t L) {
  const int32_t N = m.MD(L);
  if (m.KK(N) < 1) return;
  const int32_t last = m.LL(N, m.KK(N));
  if (last > 0 || m.INDMD(-last) == 1)
    for (int32_t j = 1; j <= m.KK(N); ++j)
      if (m.LL(N, j) > 0) m.INDMU(m.LL(N, j)) = 1;
}

void add_to_link(Model& m, int32_t K, float dq) {
  for (int32_t I = m.II(K); I >= 1; --I) m.Q(I, K) = m.Q(I, K) + dq;
}

// The sum of q at the last section of every link leaving node N, in entry order.
float leaving_sum(const Model& m, int32_t N, const PerSection<float>& q) {
  float S = 0.0f;
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t K = m.LL(N, j);
    if (K > 0) S = S + q(m.II(K), K);
  }
  return S;
}

// What a waiting link does once the sweeps make no progress: a link without discharge has
// nothing to pass on; leaving links without earlier flow share its discharge equally.
void pass_waiting_link(Model& m, int32_t L) {
  const int32_t N = m.MD(L);
  int32_t n = 0;
  for (int32_t j = 1; j <= m.KK(N); ++j) n += m.LL(N, j) > 0;
  if (m.Q(1, L) != 0.0f && n > 0) {
    report_once(m, err::WsInflowShared, m.LNKNAM(L), m.NODNAM(N), m.Q(1, L));
    const float share = m.Q(1, L) / static_cast<float>(n);
    for (int32_t j = 1; j <= m.KK(N); ++j)
      if (m.LL(N, j) > 0) add_to_link(m, m.LL(N, j), share);
  }
  m.INDMD(L) = 1;
}

// One sweep of the first pass, links from the last to the first.
void inflow_sweep(Model& m, bool stalled) {
  for (int32_t L = loop_links(m); L >= 1; --L) {
    if (m.INDMU(L) == 1 && m.INDMD(L) == 1) continue;
    if (m.INDMU(L) == 1) {
      const int32_t N = m.MD(L);
      const float S = leaving_sum(m, N, m.QP1);
      if (S == 0.0f || m.Q(1, L) == 0.0f) {
        if (!stalled) continue;  // waits until its discharge has arrived
        pass_waiting_link(m, L);
      } else {
        for (int32_t j = 1; j <= m.KK(N); ++j) {
          const int32_t K = m.LL(N, j);
          if (K > 0) add_to_link(m, K, m.QP1(m.II(K), K) * m.Q(1, L) / S);
        }
        m.INDMD(L) = 1;
      }
    }
    mark_below(m, L);
  }
}

// One sweep of the second pass: the lateral gain of each link is passed on.
void lateral_sweep(Model& m) {
  for (int32_t L = loop_links(m); L >= 1; --L) {
    if (m.INDMU(L) == 1 && m.INDMD(L) == 1) continue;
    if (m.INDMU(L) == 1) {
      const int32_t N = m.MD(L);
      const float S = leaving_sum(m, N, m.Q);
      if (S != 0.0f) {
        const float gain = m.Q(1, L) - m.QP1(1, L);
        for (int32_t j = 1; j <= m.KK(N); ++j) {
          const int32_t K = m.LL(N, j);
          if (K > 0) add_to_link(m, K, gain * m.QP1(m.II(K), K) / S);
        }
      }
      m.INDMD(L) = 1;
    }
    mark_below(m, L);
  }
}

// Sweeps until every flag is set. A sweep that sets none ends the first pass's waiting (a
// source without inflow, leaving links without earlier flow) and ends the second pass.
template <class Sweep>
void sweep_until_done(Model& m, Sweep sweep, bool may_wait) {
  int32_t open = open_flags(m);
  while (open > 0) {
    sweep(false);
    int32_t now = open_flags(m);
    if (now == open && may_wait) {
      sweep(true);
      now = open_flags(m);
    }
    if (now == open) break;  // flags that no sweep can set (a link below no source)
    open = now;
  }
}

void copy_q_to_qp1(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) m.QP1(I, L) = m.Q(I, L);
}

}  // namespace

void distribute_discharges(Model& m, bool copy_after_laterals) {
  const int32_t links = loop_links(m);
  for (int32_t L = 1; L <= links; ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) m.Q(I, L) = 0.0f;
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    if (m.NINQ(N) < 1) continue;
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t L = m.LL(N, j);
      if (L < 1) continue;
      for (int32_t I = m.II(L); I >= 1; --I) m.Q(I, L) = m.QTR(m.NINQ(N));
    }
  }

  set_flags(m);
  sweep_until_done(
      m, [&](bool stalled) { inflow_sweep(m, stalled); }, true);
  copy_q_to_qp1(m);

  for (int32_t L = 1; L <= links; ++L)
    for (int32_t I = m.II(L) - 1; I >= 1; --I)
      m.Q(I, L) = m.Q(I + 1, L) + m.RI(I, L) * m.REACH(I, L);
  set_flags(m);
  sweep_until_done(
      m, [&](bool) { lateral_sweep(m); }, false);
  if (copy_after_laterals) copy_q_to_qp1(m);
}

}  // namespace corvala
