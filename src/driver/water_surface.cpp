#include "driver/water_surface.h"

#include <cmath>
#include <cstdlib>

#include "driver/loop_common.h"
#include "hydraulics/network/dsbc.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/outlet_stage.h"
#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geobra.h"
#include "hydraulics/section/initil.h"
#include "hydraulics/section/search1.h"
#include "hydraulics/section/search2.h"
#include "hydraulics/section/stepmtd.h"
#include "input/errwar.h"
#include "state/fmath.h"

namespace corvala {

namespace {

constexpr int32_t kDefaultIterations = 20;
constexpr float kNoDifference = 1000.0f;  // ft: lowest difference before the first iteration

// What one computation keeps across its iterations.
struct WsIteration {
  int32_t iter = 0;
  float r = 1.0f;                // relaxation factor
  float lowest = kNoDifference;  // lowest largest stage difference so far
  int32_t best = 0;              // its iteration; 0 = none recorded
};

// Stage of an outlet by its downstream relation: normal flow of the link's discharge at its
// section 1 on the slope SLOPEDS, or a rating; the stage of the series stands for options 0
// and 3. A relation without a stage keeps the previous stage.
void outlet_option(Model& m, int32_t L) {
  float y = 0.0f;
  bool ok = false;
  const float q = m.Q(1, L) * m.QFAC;
  if (m.IDSBC == 1) {
    ok = normal_stage(m, L, m.Q(1, L), y);
  } else if (m.IDSBC == 2 || m.IDSBC == 4) {
    ok = rated_stage(m, m.IDSBC, m.Q(1, L), y);
  } else {
    return;
  }
  if (!ok || !std::isfinite(y)) {
    report_once(m, err::WsRatingNoStage, m.LNKNAM(L), m.IDSBC, m.Q(1, L));
    y = m.YP(1, L);
  }
  m.Y(1, L) = y;
  if (m.IDSBC == 1)
    textio::list_line(*m.io, kEchoLog, "q=", q, " y(1,l)=", m.Y(1, L) * m.UFAC, "m",
                      " Width(1,l)=", m.WIDTH(1, L) * m.UFAC);
  else
    textio::list_line(*m.io, kEchoLog, "q=", q, " y(1,l)=", m.Y(1, L) * m.UFAC, "m");
}

// Outlet stages from their stage series (and, in the water-surface modes, the option); an
// outlet without a series takes its option's stage in every mode. A stage at or below the
// outlet's bed is noted; the profiles let the water leave at the critical depth there.
void outlet_stages(Model& m) {
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    if (!stage_imposed(m, N)) continue;
    const bool series = m.NINQ(N) < 0;
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      if (m.LL(N, j) >= 0) continue;
      const int32_t L = -m.LL(N, j);
      if (series) m.Y(1, L) = m.QTR(-m.NINQ(N));
      m.ML(N) = 1;
      if (m.iunst == 3 || m.iunst == 4 || !series) outlet_option(m, L);
      outlet_stage_wet(m, N, L, m.Y(1, L));
    }
  }
}

// Profiles link by link, each link's upstream stage handed to the links entering its
// upstream node.
void profiles(Model& m, int32_t iter) {
  const bool v36 = m.release == Release::v36;
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    m.CURLINK = L;
    if (m.ML(m.MD(L)) == 0) SEARCH2(m, L, v36 ? m.ISTART : 0);
    m.CURLINK = L;
    if (m.iunst == 4 || m.ISTART == 1) STEPMTD(m, iter);
    if (m.iunst == 3 || m.ISTART == 2) INITIL(m, 2, iter);
    const int32_t NU = m.MU(L);
    for (int32_t j = 1; j <= m.KK(NU); ++j)
      if (m.LL(NU, j) < 0) m.Y(1, -m.LL(NU, j)) = m.Y(m.II(L), L);
    m.ML(NU) = 1;
  }
}

// Falls from 0.975 in the first iteration, halving every 20, and stays from the 100th on.
void relax(WsIteration& w) {
  const int32_t n = w.iter;
  if (n >= 100) return;
  const int32_t j = n / 20;
  w.r = (1.0f - static_cast<float>(n - 20 * j) / 40.0f) * ipow(0.5f, j);
}

// Second-order discharge change of link L for a stage change at its upstream end.
float stage_correction(Model& m, int32_t L, float YM) {
  const int32_t n = m.II(L);
  const float Q = m.Q(n, L);
  const float A = m.AREA(n, L);
  const float R = m.RH(n, L);
  const float Ap = m.DADY(n, L);
  const float Rp = m.DRDY(n, L);
  m.DY1(L) = YM - m.Y(n, L);
  if (A == 0.0f || R == 0.0f) return 0.0f;  // no flow section to correct through
  const float F = Q * (Ap / A + 0.6666667f * Rp / R);
  const float G =
      0.6666667f * (Rp / R) * F - 0.6666667f * Q * sq(Rp / R) + Ap * (F / A - Q * Ap / (A * A));
  return F * m.DY1(L) + 0.5f * G * sq(m.DY1(L));
}

// The links leaving N take the discharge arriving there and are corrected toward the mean
// stage of their upstream ends.
void correct_node(Model& m, int32_t N, float r) {
  float QIN = 0.0f, QOUT = 0.0f, YS = 0.0f;
  int32_t nout = 0;
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t E = m.LL(N, j);
    const int32_t L = std::abs(E);
    if (E < 0) {
      if (m.LM(L) == 0) SEARCH1(m, L);
      QIN = QIN + m.Q(1, L);
    } else if (E > 0) {
      nout = nout + 1;
      QOUT = QOUT + m.Q(m.II(L), L);
      YS = YS + m.Y(m.II(L), L);
    }
  }
  if (nout == 0) return;
  const float YM = YS / static_cast<float>(nout);
  auto leaving = [&](auto&& f) {
    for (int32_t j = 1; j <= m.KK(N); ++j)
      if (m.LL(N, j) > 0) f(m.LL(N, j));
  };
  leaving([&](int32_t L) { m.DYMAX1(L) = std::fabs(YM - m.Y(m.II(L), L)); });
  if (QIN != 0.0f) {
    leaving([&](int32_t L) {
      const int32_t n = m.II(L);
      // Links without discharge share what arrives equally.
      m.QP1(n, L) = QOUT != 0.0f ? QIN * m.Q(n, L) / QOUT : QIN / static_cast<float>(nout);
      for (int32_t I = n - 1; I >= 1; --I) m.Q(I, L) = m.Q(I, L) + m.QP1(n, L) - m.Q(n, L);
      m.Q(n, L) = m.QP1(n, L);
    });
  }
  float DQS = 0.0f;
  leaving([&](int32_t L) {
    m.DQ1(L) = stage_correction(m, L, YM);
    DQS = DQS + m.DQ1(L);
  });
  leaving([&](int32_t L) {
    const int32_t n = m.II(L);
    if (QOUT != 0.0f) m.DQ1(L) = m.DQ1(L) - m.Q(n, L) / QOUT * DQS;
    // Halved until the link keeps a discharge; a link without one ends at no correction.
    while (-m.DQ1(L) >= m.Q(n, L) && m.DQ1(L) != 0.0f)
      leaving([&](int32_t K) { m.DQ1(K) = m.DQ1(K) * 0.5f; });
    if (m.Q(n, L) <= 0.0f && m.DQ1(L) == 0.0f)
      report_once(m, err::WsSplitCorrectionZero, m.LNKNAM(L), m.NODNAM(N), m.Q(n, L));
    for (int32_t I = 1; I <= n; ++I) {
      m.Q(I, L) = m.Q(I, L) + r * m.DQ1(L);
      m.QP1(I, L) = m.Q(I, L);
    }
    m.LM(L) = 1;
  });
}

// Largest stage difference above EPSWS (or what the stages resolve) into DYMAXA; returns the
// links above it.
int32_t stage_test(Model& m) {
  m.DYMAXA = 0.0f;
  int32_t count = 0;
  const float tolerance = stage_tolerance(m, m.EPSWS);
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    if (m.DYMAX1(L) > tolerance) {
      count = count + 1;
      if (m.DYMAX1(L) > m.DYMAXA) m.DYMAXA = m.DYMAX1(L);
    }
  }
  return count;
}

void keep_best(Model& m, WsIteration& w) {
  if (!(w.lowest > m.DYMAXA) || m.DYMAXA == 0.0f) return;
  w.lowest = m.DYMAXA;
  w.best = w.iter;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      m.QP0(I, L) = m.Q(I, L);
      m.YP0(I, L) = m.Y(I, L);
    }
}

// Back to the best iteration, links in the order they leave the nodes; without one the
// last iteration stays.
void restore_best(Model& m, const WsIteration& w) {
  if (w.best == 0) report_once(m, err::WsNoBestIterate, m.IT, w.iter, m.DYMAXA);
  for (int32_t N = 1; N <= loop_nodes(m); ++N)
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t L = m.LL(N, j);
      if (L < 1) continue;
      m.CURLINK = L;
      for (int32_t I = 1; I <= m.II(L); ++I) {
        if (w.best != 0) {
          m.Q(I, L) = m.QP0(I, L);
          m.Y(I, L) = m.YP0(I, L);
        }
        GEOBRA(m, I);
      }
    }
}

// Every link end at a node takes the mean stage of the ends there.
void node_stages(Model& m) {
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    if (m.KK(N) < 1) continue;
    auto end = [&](int32_t E) -> float& {
      const int32_t L = std::abs(E);
      return E < 0 ? m.Y(1, L) : m.Y(m.II(L), L);
    };
    float s = 0.0f;
    int32_t n = 0;
    for (int32_t j = 1; j <= m.KK(N); ++j)
      if (m.LL(N, j) != 0) s = s + end(m.LL(N, j)), n = n + 1;
    if (n == 0) continue;
    const float mean = s / static_cast<float>(n);
    for (int32_t j = 1; j <= m.KK(N); ++j)
      if (m.LL(N, j) != 0) end(m.LL(N, j)) = mean;
  }
}

void iterate(Model& m, WsIteration& w) {
  for (;;) {
    w.iter = w.iter + 1;
    for (int32_t N = 1; N <= loop_nodes(m); ++N) m.ML(N) = 0;
    outlet_stages(m);
    profiles(m, w.iter);
    relax(w);
    for (int32_t L = 1; L <= loop_links(m); ++L) m.LM(L) = 0;
    for (int32_t N = loop_nodes(m); N >= 1; --N) correct_node(m, N, w.r);
    const int32_t count = stage_test(m);
    keep_best(m, w);
    if (m.MITWS == 0) m.MITWS = kDefaultIterations;
    if (count == 0) {
      console_and_echo(m, "(' water computation convergence, at it=',I5,'iter=',I5)",
                       textio::full(m.IT), w.iter);
      return;
    }
    if (w.iter < m.MITWS) continue;
    console_and_echo(m, "(' water computation iteration no.>',I5,', at it=',I5)", m.MITWS,
                     textio::full(m.IT));
    console_and_echo(m, "(' ,and the lowest dymax1(l)=',F10.4,'m,','iter=',I5)", w.lowest * m.UFAC,
                     w.best);
    restore_best(m, w);
    return;
  }
}

}  // namespace

void profile_boundaries(Model& m) {
  time_line(m);
  INFLOW(m);
  distribute_discharges(m);
}

void water_surface(Model& m) {
  WsIteration w;
  iterate(m, w);
  node_stages(m);
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) m.QP1(I, L) = m.Q(I, L);
}

void depth_over_filled_sections(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (const int32_t I : critical_where_filled(m, L))
      report_per_place(m, err::BedStepFilledSection, m.LNKNAM(L), I,
                       (m.Y(I, L) - m.TALWEG(I, L)) * m.UFAC);
}

void mean_bed_levels(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) m.AVTALW(I, L) = network_mean_bed(m, I, L);
}

}  // namespace corvala
