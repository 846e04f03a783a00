#include "hydraulics/network/node_groups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hydraulics/network/dsbc.h"
#include "hydraulics/network/keep_depth.h"
#include "input/errwar.h"
#include "state/limits.h"

namespace corvala {

namespace {

int32_t node_count(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }

// The correction of node N limited at the shallowest link end that meets it.
float node_keep_depth(const Model& m, int32_t N, float d) {
  for (int32_t j = 1; j <= m.KK(N); ++j) {
    const int32_t L = std::abs(m.LL(N, j));
    if (L == 0 || m.II(L) < 1) continue;
    const int32_t I = m.LL(N, j) > 0 ? m.II(L) : 1;
    d = keep_depth(d, m.Y(I, L), m.TALWEG(I, L));
  }
  return d;
}

// A row of group g's equations without a coefficient above the pivot floor of the inversion
// at a node with links: they relate none of their discharges to a node stage (a dry link),
// so the stage cannot be found from continuity and is held. A node without links keeps its
// singular block.
void hold_empty_rows(Model& m, NodeWork& w, int32_t g, int32_t start, int32_t NG, int32_t NGL,
                     int32_t NGR) {
  const DSpan R = whole(w.RMAT), S = whole(w.SMAT), T = whole(w.TMAT);
  auto empty = [&](DSpan B, int32_t p, int32_t cols) {
    for (int32_t q = 1; q <= cols; ++q)
      if (std::fabs(B[static_cast<std::size_t>((q - 1) * NG + p - 1)]) > kPivotFloor) return false;
    return true;
  };
  auto linked = [&](int32_t N) {
    for (int32_t j = 1; j <= m.KK(N); ++j)
      if (m.LL(N, j) != 0 && m.II(std::abs(m.LL(N, j))) >= 2) return true;
    return false;
  };
  for (int32_t N = start; N < start + NG; ++N) {
    const int32_t p = m.MPOS(N);
    if (p < 1 || p > NG || !linked(N) || !empty(S, p, NG) || !empty(R, p, NGL) || !empty(T, p, NGR))
      continue;
    S[static_cast<std::size_t>((p - 1) * NG + p - 1)] = 1.0;
    w.VVECT(p) = 0.0;
    report_once(m, err::NodeWithoutStageRelation, m.NODNAM(N), g, m.YN(N));
  }
}

}  // namespace

int32_t group_start(const Model& m, int32_t g) {
  int32_t start = 1;
  for (int32_t h = 1; h < g; ++h) start += m.NGSIZE(h);
  return start;
}

bool solve_node_groups(Model& m, NodeWork& w, int32_t MAXG, int32_t NGROUP, GroupLoader load,
                       BlockInverter invert) {
  const std::size_t block = static_cast<std::size_t>(MAXG) * static_cast<std::size_t>(MAXG);
  const DSpan R = whole(w.RMAT), S = whole(w.SMAT), T = whole(w.TMAT), v = whole(w.VVECT);
  auto e = [&](int32_t g) { return whole(w.EMAT).subspan((g - 1) * block, block); };
  auto f = [&](int32_t g) { return whole(w.FVECT).subspan((g - 1) * MAXG, MAXG); };
  auto size_of = [&](int32_t g) { return g >= 1 && g <= NGROUP ? m.NGSIZE(g) : 0; };
  auto fail = [&](int32_t g) {
    ERRWAR(m, err::NodeGroupSingular, m.IT, g, 0, 0.0f);
    return false;
  };

  // Forward elimination: x(g) = f(g) + e(g) x(g+1).
  for (int32_t g = 1; g <= NGROUP; ++g) {
    const int32_t NG = size_of(g), NGL = size_of(g - 1), NGR = size_of(g + 1);
    std::fill(R.begin(), R.end(), 0.0);
    std::fill(S.begin(), S.end(), 0.0);
    std::fill(T.begin(), T.end(), 0.0);
    std::fill(v.begin(), v.end(), 0.0);
    const int32_t start = group_start(m, g);
    load(m, w, NG, start, start + NG - 1, g);
    hold_empty_rows(m, w, g, start, NG, NGL, NGR);
    if (g > 1) {
      TMATMLT(R, e(g - 1), e(g), NG, NGL, NG);
      TMATADD(e(g), S, S, NG, NG);
    }
    float det = 0.0f;
    invert(m, S, NG, det, w);
    if (det == 0.0f) return fail(g);
    if (NGR > 0) {
      TMATMLT(S, T, e(g), NG, NG, NGR);
      TSCAMAT(-1.0, e(g), e(g), NG, NGR);
    }
    if (g == 1) {
      TMATVEC(S, v, f(1), NG, NG);
    } else {
      TMATVEC(R, f(g - 1), f(g), NG, NGL);
      TMATSUB(f(g), v, v, NG, 1);
      TMATVEC(S, v, f(g), NG, NG);
      TSCAVEC(-1.0, f(g), f(g), NG);
    }
  }
  // Back-substitution from the last group.
  for (int32_t g = NGROUP - 1; g >= 1; --g) {
    const int32_t NG = size_of(g), NGR = size_of(g + 1);
    TMATVEC(e(g), f(g + 1), v, NG, NGR);
    TMATADD(v, f(g), f(g), NG, 1);
  }
  // Coefficients beyond the range of numbers give no usable correction.
  for (int32_t g = 1; g <= NGROUP; ++g)
    for (int32_t p = 1; p <= size_of(g); ++p)
      if (!std::isfinite(f(g)[p - 1])) return fail(g);
  return true;
}

float apply_node_corrections(Model& m, NodeWork& w, int32_t MAXG) {
  float largest = 0.0f;
  for (int32_t N = 1; N <= node_count(m); ++N) {
    const int32_t at = (m.MGROUP(N) - 1) * MAXG + m.MPOS(N);
    float d = static_cast<float>(w.FVECT(at));
    if (std::fabs(d) > 1.0f) d = std::copysign(1.0f, d);
    // The largest correction is that of the Newton step: a step shortened to keep water in
    // a shallow section is not yet a converged one.
    largest = std::fmax(largest, std::fabs(d));
    d = node_keep_depth(m, N, d);
    m.DYN(N) = d;
    m.YN(N) = m.YN(N) + d;
  }
  return largest;
}

void check_node_groups(Model& m) {
  const int32_t nodes = node_count(m);
  for (int32_t N = 2; N <= nodes; ++N)
    if (m.MGROUP(N) < m.MGROUP(N - 1))
      ERRWAR(m, err::GroupOutOfOrder, 0, m.NODNAM(N), m.MGROUP(N), 0.0f);
  const int32_t groups = std::clamp(m.NGROUP, 0, JNGROUP);
  for (int32_t g = 1; g <= groups; ++g)
    if (m.NGSIZE(g) > m.MAXG)
      ERRWAR(m, err::GroupOverMaxg, 0, g, m.NGSIZE(g), static_cast<float>(m.MAXG));
  // Positions outside 1..MAXG, and groups outside 1..NGROUP, are errors of the node records.
  bool taken[JNGROUP][JMAXG] = {};
  for (int32_t N = 1; N <= nodes; ++N) {
    const int32_t g = m.MGROUP(N), p = m.MPOS(N);
    if (g < 1 || g > groups || p < 1 || p > std::min(m.MAXG, JMAXG)) continue;
    if (p > m.NGSIZE(g) || taken[g - 1][p - 1])
      ERRWAR(m, err::GroupPositionTaken, 0, m.NODNAM(N), p, 0.0f);
    taken[g - 1][p - 1] = true;
  }
  if (m.IDSBC != 1 && m.IDSBC != 2 && m.IDSBC != 4) return;
  for (int32_t N = 1; N <= nodes; ++N) {
    if (!stage_imposed(m, N)) continue;
    const int32_t first = m.KK(N) >= 1 ? m.LL(N, 1) : 0;
    if (first < 0 && m.MD(-first) == N) continue;
    const int32_t used = outlet_link(m, N);
    if (used == 0 && m.NINQ(N) == 0) continue;  // no stage at all: error 99
    ERRWAR(m, err::OutletLinkNotEnding, 0, m.NODNAM(N), first != 0 ? m.LNKNAM(std::abs(first)) : 0,
           used != 0 ? static_cast<float>(m.LNKNAM(used)) : 0.0f);
  }
}

}  // namespace corvala
