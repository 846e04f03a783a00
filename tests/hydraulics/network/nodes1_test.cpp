// The node steps of the network solutions, unsteady (NODES1) and steady (TNODES1), on one link
// between an inflow node and a stage node: a solved system meets both boundaries once the
// link sweep carries the corrections back, and a node that no equation reaches fails the
// solution with error 2.
#include "hydraulics/network/nodes1.h"

#include <gtest/gtest.h>

#include <string>

#include "hydraulics/network/links1.h"
#include "hydraulics/network/links2.h"
#include "hydraulics/network/tlinks1.h"
#include "hydraulics/network/tlinks2.h"
#include "hydraulics/network/tnodes1.h"
#include "hydraulics/network/unsteady_fixture.h"
#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

class NodeStep : public testing::SharedModel {
 protected:
  // Link 1 of five sections from node 2 (inflow series 1, 900 cfs) down to node 1 (stage
  // series 2, 0.3 ft above the present stage there), one node group; the series stand
  // between two records, so the boundary step only interpolates. With `isolated`, a third
  // node of the group meets no link.
  Model& network(bool isolated) {
    Model& m = fresh(Release::v38);
    m.io = &units_.io;
    units_.io.open_memory(kMainListing);
    units_.io.open_memory(kEchoLog);
    testing::set_unsteady_link(
        m, 5, 60.0f, [](int32_t I) { return 104.0f + 0.45f * static_cast<float>(I - 1); },
        [](int32_t) { return 1000.0f; });
    for (int32_t I = 1; I <= 5; ++I) {
      m.YP(I, 1) = m.Y(I, 1);
      m.QP(I, 1) = m.Q(I, 1);
    }
    m.UFAC = 1.0f;
    m.KK(1) = 1;
    m.LL(1, 1) = -1;
    m.KK(2) = 1;
    m.LL(2, 1) = 1;
    m.NINQ(1) = -2;
    m.NINQ(2) = 1;
    m.NODES = isolated ? 3 : 2;
    m.NGROUP = 1;
    m.MAXG = 15;
    m.NGSIZE(1) = m.NODES;
    for (int32_t N = 1; N <= m.NODES; ++N) {
      m.NODNAM(N) = N;
      m.MGROUP(N) = 1;
      m.MPOS(N) = N;
    }
    m.NBSER = 2;
    m.TBNDP = 0.0f;
    m.TBND = 2.0f;
    m.QTR1(1) = m.QTRIB(1) = 900.0f;
    m.QTR1(2) = m.QTRIB(2) = m.Y(1, 1) + 0.3f;
    m.MITHYD = 10;
    m.ITHYD = 1;
    return m;
  }
  testing::MemoryUnits units_;
};

struct Solver {
  const char* name;
  int32_t iunst;
  void (*sweep)(Model&);
  Solution (*nodes)(Model&, NodeWork&, int32_t, int32_t);
  void (*back)(Model&);
};

const Solver kSolvers[] = {
    {"NODES1", 1, LINKS1, NODES1, LINKS2},
    {"TNODES1", 2, TLINKS1, TNODES1, TLINKS2},
};

TEST_F(NodeStep, SolvedSystemMeetsBothBoundaries) {
  for (const Solver& s : kSolvers) {
    SCOPED_TRACE(s.name);
    Model& m = network(false);
    m.iunst = s.iunst;
    const float stage = m.QTRIB(2);
    s.sweep(m);
    ASSERT_EQ(s.nodes(m, m, m.MAXG, m.NGROUP), Solution::Solved) << units_.io.output(kMainListing);
    EXPECT_EQ(m.QTR(1), 900.0f);
    EXPECT_NEAR(m.DYN(1), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(m.YN(1), stage);
    m.IFIRST = 1;
    s.back(m);
    EXPECT_FLOAT_EQ(m.Y(1, 1), stage);
    EXPECT_NEAR(m.Q(5, 1), 900.0f, 1.0f);
    EXPECT_EQ(m.NERR, 0);
  }
}

TEST_F(NodeStep, NodeWithoutEquationFailsTheSolution) {
  for (const Solver& s : kSolvers) {
    SCOPED_TRACE(s.name);
    Model& m = network(true);
    m.iunst = s.iunst;
    s.sweep(m);
    EXPECT_EQ(s.nodes(m, m, m.MAXG, m.NGROUP), Solution::Failed);
    EXPECT_EQ(m.NERR, 1);
    EXPECT_NE(units_.io.output(kMainListing).find("ERROR NO.  2"), std::string::npos);
  }
}

}  // namespace
}  // namespace corvala
