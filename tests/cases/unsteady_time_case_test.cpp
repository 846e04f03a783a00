// The unsteady modes against the time they cover, run through both programs on prismatic
// channels (a flat bed and two steep walls) with times in seconds: a side inflow ramped
// during a mode-1 run is carried at its value at the simulated time, and mode 0, which
// relaxes each pass over a ramp of solver steps, balances its water over the hydraulic time
// of that ramp and says that this is not the step length. The answers are the side inflow
// interpolated from its deck, the ramp's step factors, normal depth and the water balance of
// every step from the printed stages and discharges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

class UnsteadyTime : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, UnsteadyTime, ::testing::Values(38, 36));

// Water stored in a link of equal reaches: reach length times the mean area of its ends.
double stored(const Table& t, int sections, double b, double reach) {
  double v = 0.0;
  for (int I = 1; I < sections; ++I)
    v += reach * 0.5 * (area(at(t, 1, I).depth(), b) + area(at(t, 1, I + 1).depth(), b));
  return v;
}

// Per step after the first solution: the stored water's change less the inflow at the top,
// the outflow at the bottom (time-weighted by theta 0.7) and the side inflow of the step
// (side(k) at table k), all over the hydraulic time dt of the step.
template <class Side>
std::vector<double> step_residuals(const std::vector<Table>& all, int sections, double b,
                                   double reach, double dt, Side side) {
  const double theta = 0.7;
  auto net = [&](const Table& t) { return at(t, 1, sections).q - at(t, 1, 1).q; };
  std::vector<double> out;
  for (std::size_t k = 2; k < all.size(); ++k) {
    const double change =
        stored(all[k], sections, b, reach) - stored(all[k - 1], sections, b, reach);
    const double flow = dt * (theta * net(all[k]) + (1.0 - theta) * net(all[k - 1]));
    out.push_back(change - flow - dt * side(k));
  }
  return out;
}

// The side inflow of lateral_ramp's deck (m3/s) at time t (s): 10 until 600 s, rising
// linearly to 40 at 4200 s, then 40.
double ramped_side(double t) {
  if (t <= 600.0) return 10.0;
  if (t >= 4200.0) return 40.0;
  return 10.0 + 30.0 * (t - 600.0) / 3600.0;
}

// Metric, seconds, mode 1 with 120-s steps: 30 m3/s down a channel 30 m wide (slope 0.001,
// 31 sections 250 m apart); a side inflow between sections 20 and 21 rises from 10 to 40
// m3/s between 600 s and 4200 s. Every step's storage change, from the table printed each
// step, is the net inflow plus the side inflow at the step's own time; carried at the
// previous step's value it would be 120 m3 off in every step of the ramp (3600 m3 in all).
// Whether the step settles in one Newton iteration or several, the run ends normally at
// the normal depths of 70 m3/s below the inflow and 30 m3/s above it.
TEST_P(UnsteadyTime, RampedSideInflowIsCarriedAtTheSimulatedTime) {
  const double b = 30.0, n = 0.03, S = 0.001, reach = 250.0, dt = 120.0;
  for (const char* iterations : {"10", " 1"}) {
    SCOPED_TRACE(iterations);
    const CaseRun r = run_edited("lateral_ramp",
                                 {{"IT    20       0       0      10",
                                   std::string("IT    20       0       0      ") + iterations}},
                                 GetParam());
    const Table end = last_table(r);
    EXPECT_FALSE(has(r.file("main.out"), "ERROR NO."));
    const std::vector<Table> all = tables(r.file("main.out"));
    ASSERT_EQ(all.size(), 121u);
    for (const Table& t : all) ASSERT_EQ(t.size(), 31u);
    const std::vector<double> off = step_residuals(all, 31, b, reach, dt, [&](std::size_t k) {
      return ramped_side(dt * static_cast<double>(k));
    });
    double total = 0.0;
    for (std::size_t k = 0; k < off.size(); ++k) {
      EXPECT_NEAR(off[k], 0.0, 60.0) << "step to table " << k + 2;
      total += off[k];
    }
    EXPECT_NEAR(total, 0.0, 100.0);
    for (const Row& row : end) EXPECT_NEAR(row.q, row.sec <= 20 ? 70.0 : 30.0, 0.02) << row.sec;
    for (int I = 1; I <= 20; ++I)
      EXPECT_NEAR(at(end, 1, I).depth(), normal_depth(70.0, b, n, S, 1.0), 0.003) << I;
    EXPECT_NEAR(at(end, 1, 31).depth(), normal_depth(30.0, b, n, S, 1.0), 0.003);
  }
}

// lateral_short_step: the ramped side inflow on a channel 40 m wide with sections 200 m
// apart, its 120-s steps changed at 3000 s to 1-s steps, where a reach's storage change is of
// the order of what its single-precision stages resolve (4 um of stage is 0.03 m3). The run
// ends normally, and between every two tables (120 s, then 60 s apart) the stored water
// changes by the inflow at the top less the outflow at the bottom, summed pass by pass from
// the point series (theta 0.7), plus the side inflow at each pass's time.
TEST_P(UnsteadyTime, ShortStepsOnASideInflowEndNormallyWithTheirWaterBalanced) {
  const double b = 40.0, reach = 200.0, theta = 0.7;
  const CaseRun r = testing::run_case("lateral_short_step", GetParam());
  last_table(r);
  EXPECT_FALSE(has(r.file("main.out"), "ERROR NO."));
  const std::vector<Table> all = tables(r.file("main.out"));
  ASSERT_EQ(all.size(), 76u);
  const std::vector<Sample> top = series(r, "point1.out"), bottom = series(r, "point3.out");
  ASSERT_EQ(top.size(), bottom.size());
  ASSERT_EQ(top.size(), 25u + 3000u + 1u);
  auto table_time = [](std::size_t k) { return k <= 25 ? 120.0 * k : 3000.0 + 60.0 * (k - 25); };
  std::size_t pass = 0;
  double total = 0.0;
  for (std::size_t k = 1; k < all.size(); ++k) {
    double flow = 0.0;
    for (; pass + 1 < top.size() && top[pass + 1].t <= table_time(k) + 1e-3; ++pass) {
      const double dt = top[pass + 1].t - top[pass].t;
      const double now = top[pass + 1].q - bottom[pass + 1].q,
                   before = top[pass].q - bottom[pass].q;
      flow += dt * (theta * now + (1.0 - theta) * before + ramped_side(top[pass + 1].t));
    }
    ASSERT_NEAR(top[pass].t, table_time(k), 1e-3);
    const double off = stored(all[k], 31, b, reach) - stored(all[k - 1], 31, b, reach) - flow;
    EXPECT_NEAR(off, 0.0, 60.0) << "table at " << table_time(k) << " s";
    total += off;
  }
  EXPECT_NEAR(total, 0.0, 100.0);
}

// A warning-64 line of a listing: its ID1, ID2 and PARAM.
struct Warned {
  int count = 0, id1 = 0, id2 = 0;
  double param = 0.0;
};
Warned warning_64(const std::string& listing) {
  Warned w;
  for (const std::string& line : testing::lines_of(listing)) {
    const auto at = line.find("WARNING NO. 64 IT=");
    if (at == std::string::npos) continue;
    ++w.count;
    int it = 0;
    std::sscanf(line.c_str() + at + 18, "%d ID1=%d ID2=%d PARAM=%lf", &it, &w.id1, &w.id2,
                &w.param);
  }
  return w;
}

// Mode 0, seconds, 60-s steps: a flood (1000 cfs rising to 3000 by 1200 s) down a channel
// 100 ft wide to a normal-flow outlet; every stage of the ramp one solution (MITDYT 1,
// DYNTOL 0). The hydraulic time of a pass is the sum of the ramp's step factors times DT0:
// the NDTSTP counted stages, then stages 1 to NDTSTG. Where it is not the step length
// warning 64 says so once, with the pass's solutions, that time in percent of the step and
// the time itself, and the console names both times. A ramp of one solution makes the
// printed tables balance their water over that solution's time.
TEST_P(UnsteadyTime, ModeZeroBalancesOverItsRampAndSaysSo) {
  const double factor[] = {0.0, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 40.0, 50.0};
  struct Case {
    const char* ramp;  // NDTSTP, NDTSTG on the IT card
    int ndtstp, ndtstg;
    const char* dt0;  // DT0 on the TL card, seconds
    double DT0;
  };
  const Case cases[] = {{"       2       5", 2, 5, " 20.000", 20.0},
                        {"       0       1", 0, 1, " 20.000", 20.0},
                        {"       0       1", 0, 1, "300.000", 300.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ramp) + " DT0 " + c.dt0);
    double covered = 0.0;
    for (int k = 1; k <= c.ndtstp; ++k) covered += factor[k] * c.DT0;
    for (int k = 1; k <= c.ndtstg; ++k) covered += factor[k] * c.DT0;
    const int solutions = c.ndtstp + c.ndtstg;
    const CaseRun r =
        run_edited("relax_ramp",
                   {{"IT    20       0       0      10       1       2       5",
                     std::string("IT    20       0       0      10       1") + c.ramp},
                    {"TL0.0010  0.1000   5.000   0.000   0.050  20.000",
                     std::string("TL0.0010  0.1000   5.000   0.000   0.050 ") + c.dt0}},
                   GetParam());
    last_table(r);
    const Warned w = warning_64(r.file("main.out"));
    if (covered == 60.0) {
      EXPECT_EQ(w.count, 0);
      EXPECT_FALSE(has(r.console, "not time-accurate"));
    } else {
      EXPECT_EQ(w.count, 1);
      EXPECT_EQ(w.id1, solutions);
      EXPECT_EQ(w.id2, static_cast<int>(100.0 * covered / 60.0 + 0.5));
      EXPECT_NEAR(w.param, covered, 1e-4);
      char said[120];
      std::snprintf(said, sizeof said, "covered %g seconds of flow in a step of 60 seconds",
                    covered);
      EXPECT_TRUE(has(r.console, said)) << r.console;
    }
    if (solutions != 1) continue;
    const std::vector<Table> all = tables(r.file("main.out"));
    ASSERT_EQ(all.size(), 31u);
    const std::vector<double> off =
        step_residuals(all, 11, 100.0, 528.0, covered, [](std::size_t) { return 0.0; });
    double total = 0.0;
    for (std::size_t k = 0; k < off.size(); ++k) {
      EXPECT_NEAR(off[k], 0.0, 400.0) << "step to table " << k + 2;
      total += off[k];
    }
    EXPECT_NEAR(total, 0.0, 300.0);
  }
}

// The run envelopes of the network modes follow the whole pass: the highest stage and the
// largest velocity of envelope.out are the largest the point series printed at the same
// section (the flood of unsteady_flood in mode 1, then the same deck in mode 2), not the
// stages of the first pass, which the solution had made its previous-step state.
TEST_P(UnsteadyTime, EnvelopesHoldTheLargestStageAndVelocityOfTheRun) {
  const std::pair<const char*, const char*> modes[] = {
      {"", ""},
      {"CT     0       1       1       0       1       0       0",
       "CT     0       1       2       0       1       0       0"}};
  for (const auto& [from, to] : modes) {
    SCOPED_TRACE(to);
    const CaseRun r = *from ? run_edited("unsteady_flood", {{from, to}}, GetParam())
                            : testing::run_case("unsteady_flood", GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<std::string> envelope = testing::lines_of(r.file("envel.out"));
    const std::pair<int, const char*> points[] = {
        {41, "point1.out"}, {21, "point2.out"}, {1, "point3.out"}};
    for (const auto& [section, file] : points) {
      double stage = -1e9, velocity = -1e9;
      for (const testing::ListingLine& l : testing::point_series(r.file(file))) {
        stage = std::max(stage, l[testing::series_column::kStage]);
        velocity = std::max(velocity, l[{33, 8}]);
      }
      const std::string& row = envelope.at(static_cast<std::size_t>(section));
      EXPECT_NEAR(std::stod(row.substr(25, 10)), stage, 0.0051) << row;
      EXPECT_NEAR(std::stod(row.substr(45, 10)), velocity, 0.0006) << row;
    }
  }
}

}  // namespace
}  // namespace corvala
