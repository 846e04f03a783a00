// Small networks with hand-set tube fields for the suspended-sediment operators: one link
// between an inflow and an outlet node, or a Y of two links joining into a third. Fraction
// 1 and tube 1 unless a test sets more; clipping limits out of reach.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing::suspended_net {

inline void limits_out_of_reach(Model& m) {
  m.conmax = 1e30f;
  m.conxmax = 1e30f;
  m.NFRAC = 1;
  m.nstube = 1;
}

// Link L of n sections dx apart, every tube with velocity u (new and old level), area A and
// discharge u*A.
inline void set_link(Model& m, int32_t L, int32_t n, float dx, float u, float A) {
  m.II(L) = n;
  for (int32_t I = 1; I <= n; ++I) {
    if (I < n) m.REACH(I, L) = dx;
    for (int32_t t = 1; t <= 10; ++t) {
      m.VEL4(I, L, t) = u;
      m.VEL4P(I, L, t) = u;
      m.AREA4(I, L, t) = A;
      m.Q4(I, L, t) = u * A;
    }
  }
}

inline void set_node(Model& m, int32_t N, int32_t kind, std::vector<int32_t> links) {
  m.NUSDS(N) = kind;
  m.KK(N) = static_cast<int32_t>(links.size());
  for (size_t j = 0; j < links.size(); ++j) m.LL(N, static_cast<int32_t>(j) + 1) = links[j];
  if (m.KK(N) > m.KMAX) m.KMAX = m.KK(N);
}

// Link 1 from the inflow node 2 to the outlet node 1.
inline void one_link(Model& m, int32_t n, float dx, float u, float A = 1.0f) {
  limits_out_of_reach(m);
  m.NODES = 2;
  m.LINKS = 1;
  m.MU(1) = 2;
  m.MD(1) = 1;
  set_node(m, 1, 2, {-1});
  set_node(m, 2, 0, {1});
  set_link(m, 1, n, dx, u, A);
}

// Links 1 (from node 3) and 2 (from node 4) join at node 2; link 3 leaves it for the outlet
// node 1. Every link has n sections.
inline void y_junction(Model& m, int32_t n, float dx, float u, float A1, float A2, float A3) {
  limits_out_of_reach(m);
  m.NODES = 4;
  m.LINKS = 3;
  m.MU(1) = 3;
  m.MD(1) = 2;
  m.MU(2) = 4;
  m.MD(2) = 2;
  m.MU(3) = 2;
  m.MD(3) = 1;
  set_node(m, 1, 2, {-3});
  set_node(m, 2, 1, {-1, -2, 3});
  set_node(m, 3, 0, {1});
  set_node(m, 4, 0, {2});
  set_link(m, 1, n, dx, u, A1);
  set_link(m, 2, n, dx, u, A2);
  set_link(m, 3, n, dx, u, A3);
}

// Sum of CON over the sections of link L (fraction 1, tube t): the mass per unit area.
inline double link_sum(const Model& m, int32_t L, int32_t t = 1) {
  double s = 0.0;
  for (int32_t I = 1; I <= m.II(L); ++I) s += m.CON(I, L, 1, t);
  return s;
}

}  // namespace corvala::testing::suspended_net
