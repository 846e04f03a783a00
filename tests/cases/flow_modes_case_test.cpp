// Each way the flow is computed, run through both programs on a case folder of prismatic
// channels (a flat bed and two steep walls): the water-surface mode with a critical section,
// the steady network with a side inflow, a loop splitting its flow by conveyance, a metric
// deck with side inflows and a flood wave in the unsteady mode. The answers are closed forms
// (normal and critical depth) and the water balance of every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/case_run.h"
#include "support/flow_tables.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;
using testing::run_edited;
using namespace testing::flow;

class FlowModes : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, FlowModes, ::testing::Values(38, 36));

// Water-surface mode: a steep reach (sections 1-11, slope 0.02, 26.4 ft apart) below a mild
// one (slope 0.0005, 528 ft apart, sections 11-51). The flow passes critical depth at the break and
// runs at the steep normal depth below it; upstream it recovers the mild normal depth. The outlet
// of the steep reach, given a stage below critical, becomes a free overfall at critical depth.
TEST_P(FlowModes, WaterSurfaceModePassesCriticalDepthAtASlopeBreak) {
  const double Q = 2000.0, b = 100.0, n = 0.03;
  const double yc = critical_depth(Q, b), steep = normal_depth(Q, b, n, 0.02),
               mild = normal_depth(Q, b, n, 0.0005);
  ASSERT_LT(steep, yc - 0.3);
  ASSERT_GT(mild, yc + 3.0);
  const CaseRun r = testing::run_case("ws_break", GetParam());
  const Table t = last_table(r);
  ASSERT_EQ(t.size(), 51u);
  for (const Row& row : t) EXPECT_EQ(row.q, Q) << row.sec;
  EXPECT_NEAR(at(t, 1, 11).depth(), yc, 0.015);
  EXPECT_NEAR(at(t, 1, 1).depth(), yc, 0.015);
  for (int I = 3; I <= 8; ++I) EXPECT_NEAR(at(t, 1, I).depth(), steep, 0.02) << I;
  for (int I = 45; I <= 51; ++I) EXPECT_NEAR(at(t, 1, I).depth(), mild, 0.015) << I;
  for (int I = 12; I <= 51; ++I) EXPECT_GT(at(t, 1, I).depth(), yc + 3.0) << I;
  // Every pass carries the inflow to the outlet.
  for (const char* f : {"point1.out", "point2.out", "point3.out"}) {
    const std::vector<Sample> s = series(r, f);
    ASSERT_EQ(s.size(), 5u) << f;
    for (const Sample& x : s) EXPECT_EQ(x.q, Q) << f;
  }
}

// Steady mode: branches of 800 and 600 cfs meet; 300 cfs enter the stem between its sections
// 10 and 11; the outlet is on the normal-flow relation. Below the side inflow the stem runs
// at the normal depth of 1700 cfs, the branches far upstream at their own normal depths; the
// three link ends at the junction share one stage, and every pass sends out what came in.
TEST_P(FlowModes, SteadyNetworkWithASideInflow) {
  const double S = 0.001, n = 0.03;
  const CaseRun r = testing::run_case("steady_lateral", GetParam());
  const Table t = last_table(r);
  ASSERT_EQ(t.size(), 43u);
  for (const Row& row : t) {
    const double want = row.link == 1   ? 800.0
                        : row.link == 2 ? 600.0
                        : row.sec <= 10 ? 1700.0
                                        : 1400.0;
    EXPECT_NEAR(row.q, want, 0.1) << row.link << " " << row.sec;
  }
  const double stem = normal_depth(1700.0, 150.0, n, S);
  for (int I = 1; I <= 10; ++I) EXPECT_NEAR(at(t, 3, I).depth(), stem, 0.01) << I;
  EXPECT_NEAR(at(t, 1, 11).depth(), normal_depth(800.0, 100.0, n, S), 0.01);
  EXPECT_NEAR(at(t, 2, 11).depth(), normal_depth(600.0, 100.0, n, S), 0.01);
  EXPECT_NEAR(at(t, 3, 21).depth(), normal_depth(1400.0, 150.0, n, S), 0.02);
  EXPECT_NEAR(at(t, 1, 1).stage, at(t, 3, 21).stage, 0.002);
  EXPECT_NEAR(at(t, 2, 1).stage, at(t, 3, 21).stage, 0.002);
  // Steady flow stores nothing: outflow = inflows + side inflow in every pass.
  const std::vector<Sample> a = series(r, "point1.out"), c = series(r, "point2.out"),
                            out = series(r, "point4.out");
  ASSERT_EQ(out.size(), 5u);
  for (std::size_t k = 0; k < out.size(); ++k) {
    EXPECT_NEAR(out[k].q, a[k].q + c[k].q + 300.0, 0.15) << k;
    if (k >= 2) {
      EXPECT_NEAR(out[k].y, out[k - 1].y, 0.011) << k;  // printed to 0.01 ft
    }
  }
}

// A loop: one channel splits into two branches of the same shape and length, Manning n 0.04
// and 0.06, that meet again; the channel above and below has n 0.024, so that its conveyance
// equals the two branches' together and the whole network can run at one normal depth. The
// branches then carry the flow in the ratio of their conveyances, 1.5 : 1, in the steady
// mode and in the water-surface mode, which corrects the split until the stages agree.
TEST_P(FlowModes, LoopSplitsTheFlowByConveyance) {
  const double Q = 2000.0, S = 0.001;
  const double yn = normal_depth(Q, 100.0, 0.024, S);
  ASSERT_NEAR(normal_depth(0.6 * Q, 100.0, 0.04, S), yn, 1e-6);
  for (const char* mode : {"2", "4"}) {
    SCOPED_TRACE(mode);
    const CaseRun r = run_edited(
        "loop_split", {{"CT     0       0       2", std::string("CT     0       0       ") + mode}},
        GetParam());
    const Table t = last_table(r);
    ASSERT_EQ(t.size(), 44u);
    for (int I = 1; I <= 11; ++I) {
      EXPECT_NEAR(at(t, 2, I).q, 0.6 * Q, 0.5) << I;
      EXPECT_NEAR(at(t, 3, I).q, 0.4 * Q, 0.5) << I;
      EXPECT_NEAR(at(t, 2, I).q + at(t, 3, I).q, Q, 0.1) << I;
    }
    for (const Row& row : t) EXPECT_NEAR(row.depth(), yn, 0.01) << row.link << " " << row.sec;
    EXPECT_NEAR(at(t, 2, 11).stage, at(t, 1, 1).stage, 0.002);
    EXPECT_NEAR(at(t, 3, 11).stage, at(t, 1, 1).stage, 0.002);
  }
}

// A metric deck, times in hours: 40 m3/s enter a channel 30 m wide (slope 0.001, sections
// 250 m apart) and 5 and 3 m3/s join it between sections 20 and 21 and between 10 and 11.
// Below each side inflow the discharge grows by it; each reach, far enough above the next
// inflow, runs at its metric normal depth (Q = A R^(2/3) S^(1/2) / n).
TEST_P(FlowModes, MetricDeckWithSideInflows) {
  const double S = 0.001, n = 0.03, b = 30.0;
  const CaseRun r = testing::run_case("metric_lateral", GetParam());
  const Table t = last_table(r);
  ASSERT_EQ(t.size(), 31u);
  for (const Row& row : t) {
    EXPECT_NEAR(row.station, 250.0 * (row.sec - 1), 1e-3);
    EXPECT_NEAR(row.q, row.sec <= 10 ? 48.0 : row.sec <= 20 ? 45.0 : 40.0, 0.01) << row.sec;
  }
  for (int I = 1; I <= 8; ++I)
    EXPECT_NEAR(at(t, 1, I).depth(), normal_depth(48.0, b, n, S, 1.0), 0.004) << I;
  for (int I = 17; I <= 20; ++I)
    EXPECT_NEAR(at(t, 1, I).depth(), normal_depth(45.0, b, n, S, 1.0), 0.004) << I;
  for (int I = 27; I <= 31; ++I)
    EXPECT_NEAR(at(t, 1, I).depth(), normal_depth(40.0, b, n, S, 1.0), 0.004) << I;
  const std::vector<Sample> in = series(r, "point1.out"), out = series(r, "point2.out");
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t k = 0; k < out.size(); ++k) {
    EXPECT_EQ(out[k].t, 3.0 * static_cast<double>(k));
    EXPECT_NEAR(out[k].q, in[k].q + 8.0, 0.05);
  }
}

// Unsteady mode, times in hours: a flood (3000 cfs rising to 6000 at hour 10, back by hour
// 28) enters a 10-mile channel 300 ft wide; 150 cfs join it half way; the outlet is on the
// normal-flow relation. The table printed every half hour gives the stored volume (reach
// lengths times the mean area of their two sections); over every step it changes by the net
// inflow, time-weighted by theta 0.7. The peak arrives later and lower downstream, after
// about the travel time at the kinematic celerity dQ/dA.
TEST_P(FlowModes, UnsteadyFloodWaveConservesWater) {
  const double b = 300.0, n = 0.03, S = 0.0005, reach = 0.25 * 5280.0, dt = 1800.0, theta = 0.7,
               side = 150.0;
  const CaseRun r = testing::run_case("unsteady_flood", GetParam());
  last_table(r);
  const std::vector<Table> all = tables(r.file("main.out"));
  ASSERT_EQ(all.size(), 97u);
  struct State {
    double volume, net;
  };
  std::vector<State> states;
  for (const Table& t : all) {
    ASSERT_EQ(t.size(), 41u);
    double v = 0.0;
    for (int I = 1; I < 41; ++I)
      v += reach * 0.5 * (area(at(t, 1, I).depth(), b) + area(at(t, 1, I + 1).depth(), b));
    states.push_back({v, at(t, 1, 41).q + side - at(t, 1, 1).q});
  }
  // The first table is the starting profile; the solver works from the second pass on.
  double stored = 0.0, inflow = 0.0;
  for (std::size_t k = 2; k < states.size(); ++k) {
    SCOPED_TRACE(k);
    const double net = dt * (theta * states[k].net + (1.0 - theta) * states[k - 1].net);
    EXPECT_NEAR(states[k].volume - states[k - 1].volume, net, 4000.0);
    stored += states[k].volume - states[k - 1].volume;
    inflow += net;
  }
  EXPECT_GT(states[20].volume, states[1].volume + 5e6);  // the flood is in the channel
  EXPECT_NEAR(stored, inflow, 2e-3 * 3000.0 * dt);

  // The peak at the inlet, half way and at the outlet.
  auto peak = [](const std::vector<Sample>& s) {
    return *std::max_element(s.begin(), s.end(),
                             [](const Sample& a, const Sample& c) { return a.q < c.q; });
  };
  const Sample in = peak(series(r, "point1.out")), mid = peak(series(r, "point2.out")),
               out = peak(series(r, "point3.out"));
  EXPECT_EQ(in.t, 10.0);
  EXPECT_EQ(in.q, 6000.0);
  EXPECT_GT(mid.t, in.t);
  EXPECT_GT(out.t, mid.t);
  EXPECT_LT(mid.q, in.q);
  EXPECT_LT(out.q - side, mid.q);
  const double Qm = 4500.0, y = normal_depth(Qm, b, n, S);
  const double c = (conveyance(y + 0.01, b, n, 1.486) - conveyance(y - 0.01, b, n, 1.486)) *
                   std::sqrt(S) / (area(y + 0.01, b) - area(y - 0.01, b));
  const double hours = 10.0 * 5280.0 / c / 3600.0;
  EXPECT_NEAR(out.t - in.t, hours, 0.25 * hours);
}

}  // namespace
}  // namespace corvala
