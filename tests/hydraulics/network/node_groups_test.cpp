// The node-group block solution: groups up to their limits solve as the equivalent dense
// system, corrections are clipped at 1 ft, and the grouping is checked before the first
// solution.
#include "hydraulics/network/node_groups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "input/errwar.h"
#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

class NodeGroups : public testing::SharedModel {};

// A dense block-tridiagonal test system: row and column n are node n (groups consecutive).
struct System {
  int n = 0;
  std::vector<double> a, b;  // a row-major n x n
};
System* current = nullptr;

void load_from_system(Model& m, NodeWork& w, int32_t NG, int32_t NSTART, int32_t NEND, int32_t g) {
  for (int32_t N = NSTART; N <= NEND; ++N) {
    const int32_t p = m.MPOS(N);
    w.VVECT(p) = current->b[N - 1];
    for (int32_t M = 1; M <= current->n; ++M) {
      const double v = current->a[(N - 1) * current->n + (M - 1)];
      if (v == 0.0) continue;
      const int32_t q = m.MPOS(M);
      const int32_t at = (q - 1) * NG + p;
      if (m.MGROUP(M) == g) w.SMAT(at) = v;
      if (m.MGROUP(M) == g - 1) w.RMAT(at) = v;
      if (m.MGROUP(M) == g + 1) w.TMAT(at) = v;
    }
  }
}

void steady_inverter(Model& m, DSpan A, int32_t N, float& DET, NodeWork& w) {
  TINVERT(m, A, DSpan(w.YWORK.data(), JMAXG), ISpan(w.IROW.data(), JMAXG),
          ISpan(w.JCOL.data(), JMAXG), ISpan(w.JORD.data(), JMAXG), N, DET);
}

// Gaussian elimination with partial pivoting, for reference.
std::vector<double> dense_solve(std::vector<double> a, std::vector<double> b, int n) {
  for (int k = 0; k < n; ++k) {
    int piv = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(a[i * n + k]) > std::fabs(a[piv * n + k])) piv = i;
    for (int j = 0; j < n; ++j) std::swap(a[k * n + j], a[piv * n + j]);
    std::swap(b[k], b[piv]);
    for (int i = k + 1; i < n; ++i) {
      const double f = a[i * n + k] / a[k * n + k];
      for (int j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  for (int i = n - 1; i >= 0; --i) {
    double s = b[i];
    for (int j = i + 1; j < n; ++j) s -= a[i * n + j] * x[j];
    x[i] = s / a[i * n + i];
  }
  return x;
}

// Groups up to the limits (15 nodes in a group, 30 nodes in all) solve as the dense system.
TEST_F(NodeGroups, GroupsSolveAsTheDenseSystem) {
  Model& m = fresh(Release::v38);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  m.io = &u.io;
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> r(-1.0, 1.0);
  const std::vector<std::vector<int>> layouts = {
      {15}, {15, 15}, {10, 10, 10}, {1, 15, 14}, {4, 7, 3}};
  for (const std::vector<int>& sizes : layouts) {
    const int32_t groups = static_cast<int32_t>(sizes.size());
    SCOPED_TRACE(groups);
    System s;
    std::vector<int> group_of;
    for (int32_t g = 1; g <= 3; ++g) m.NGSIZE(g) = g <= groups ? sizes[g - 1] : 0;
    for (int32_t g = 1; g <= groups; ++g)
      for (int k = 0; k < sizes[g - 1]; ++k) group_of.push_back(g);
    s.n = static_cast<int>(group_of.size());
    s.a.assign(s.n * s.n, 0.0);
    s.b.resize(s.n);
    m.NODES = s.n;
    m.NGROUP = groups;
    m.MAXG = 15;
    // Positions in reverse within each group, to show that rows follow MPOS.
    for (int32_t N = 1, p = 0; N <= s.n; ++N) {
      m.MGROUP(N) = group_of[N - 1];
      p = N > 1 && group_of[N - 2] == group_of[N - 1] ? p + 1 : 1;
      m.MPOS(N) = sizes[group_of[N - 1] - 1] + 1 - p;
    }
    for (int i = 0; i < s.n; ++i) {
      s.b[i] = r(gen);
      for (int j = 0; j < s.n; ++j)
        if (std::abs(group_of[i] - group_of[j]) <= 1)
          s.a[i * s.n + j] = r(gen) + (i == j ? 8.0 : 0.0);
    }
    current = &s;
    ASSERT_TRUE(solve_node_groups(m, m, 15, groups, load_from_system, steady_inverter))
        << u.io.output(kMainListing);
    const std::vector<double> x = dense_solve(s.a, s.b, s.n);
    for (int32_t N = 1; N <= s.n; ++N)
      EXPECT_NEAR(m.FVECT((m.MGROUP(N) - 1) * 15 + m.MPOS(N)), x[N - 1], 1e-6) << N;
  }
  EXPECT_EQ(m.NERR, 0);
}

// Corrections beyond 1 ft are clipped with their sign; the largest after clipping returns.
TEST_F(NodeGroups, CorrectionsClippedAtOneFoot) {
  Model& m = fresh(Release::v38);
  m.NODES = 3;
  m.NGROUP = 1;
  const double x[] = {3.2, -0.4, -1.7};
  for (int32_t N = 1; N <= 3; ++N) {
    m.MGROUP(N) = 1;
    m.MPOS(N) = N;
    m.YN(N) = 100.0f;
    m.FVECT(N) = x[N - 1];
  }
  EXPECT_EQ(apply_node_corrections(m, m, 15), 1.0f);
  EXPECT_EQ(m.DYN(1), 1.0f);
  EXPECT_EQ(m.DYN(2), -0.4f);
  EXPECT_EQ(m.DYN(3), -1.0f);
  EXPECT_EQ(m.YN(1), 101.0f);
  EXPECT_EQ(m.YN(2), 99.6f);
}

// The grouping errors: a node after a node of a later group, a group above MAXG nodes, a
// position taken twice or beyond its group's size; a sound grouping reports nothing.
TEST_F(NodeGroups, GroupingCheckedBeforeTheFirstSolution) {
  struct Case {
    const char* what;
    std::vector<int> group, pos;
    int maxg;
    std::vector<int> errors;  // numbers reported, in order
  } cases[] = {
      {"sound", {1, 1, 2, 2, 3}, {2, 1, 1, 2, 1}, 2, {}},
      {"out of order", {1, 2, 1, 2}, {1, 1, 2, 2}, 2, {35}},
      {"duplicate position", {1, 1, 1}, {1, 1, 2}, 3, {36}},
      {"position beyond the group", {1, 1, 2}, {1, 3, 1}, 3, {36}},
      {"group above MAXG", {1, 1, 1}, {1, 2, 2}, 2, {34, 36}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = fresh(Release::v38);
    testing::MemoryUnits u;
    u.io.open_memory(kMainListing);
    m.io = &u.io;
    m.NODES = static_cast<int32_t>(c.group.size());
    m.MAXG = c.maxg;
    m.NGROUP = 3;
    for (int32_t g = 1; g <= 3; ++g) m.NGSIZE(g) = 0;
    for (int32_t N = 1; N <= m.NODES; ++N) {
      m.NODNAM(N) = 10 + N;
      m.MGROUP(N) = c.group[N - 1];
      m.MPOS(N) = c.pos[N - 1];
      m.NINQ(N) = 0;
      m.NGSIZE(m.MGROUP(N)) = m.NGSIZE(m.MGROUP(N)) + 1;
    }
    check_node_groups(m);
    EXPECT_EQ(m.NERR, static_cast<int32_t>(c.errors.size())) << u.io.output(kMainListing);
    for (int no : c.errors)
      EXPECT_NE(u.io.output(kMainListing).find("ERROR NO. " + std::to_string(no)),
                std::string::npos);
  }
}

// Under a downstream relation, a stage node whose first listed link leaves it is reported;
// the relation then uses the first link that ends there.
TEST_F(NodeGroups, OutletRelationLinkReported) {
  Model& m = fresh(Release::v38);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  m.io = &u.io;
  m.NODES = 1;
  m.MAXG = 1;
  m.NGROUP = 1;
  m.NGSIZE(1) = 1;
  m.MGROUP(1) = 1;
  m.MPOS(1) = 1;
  m.NODNAM(1) = 7;
  m.NINQ(1) = -1;
  m.IDSBC = 1;
  m.KK(1) = 2;
  m.LL(1, 1) = 2;  // leaves the node
  m.LL(1, 2) = -1;
  m.MU(2) = 1;
  m.MD(1) = 1;
  m.LNKNAM(1) = 31;
  m.LNKNAM(2) = 32;
  check_node_groups(m);
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_EQ(u.io.output(kMainListing),
            " -------------------- WARNING NO. 50 IT=  0 ID1=    7 ID2=   32 PARAM=     "
            "31.00000000    \n");
  m.IDSBC = 0;
  check_node_groups(m);
  EXPECT_EQ(m.NWARN, 1);
}

}  // namespace
}  // namespace corvala
