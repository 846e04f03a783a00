// Runs the network solvers cannot carry through must say so: a low flow falling towards a
// dry bed, a sudden flood rise and a mild-to-steep break end with stop 1984 and a line that
// names the pass, the place and the value, never with a normal end over stages below the
// bed. A steep reach the unsteady solver does carry conserves water step by step; a section
// shallow after a low flow follows the flood that comes after it; a month of one-minute steps
// keeps its clock. Answers from the printed tables and series, against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/flow_tables.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;

using testing::flow::area;
using testing::flow::normal_depth;
using testing::flow::Row;
using testing::flow::Table;

std::vector<Table> print_tables(const std::string& listing) {
  return testing::flow::tables(listing);
}

class Honest : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, Honest, ::testing::Values(38, 36));

// Whatever the outcome, no normal end over a stage below the bed: a run either ends 9999
// with every printed stage at or above its thalweg, or stops 1984 after a numbered error
// and a console line naming the pass; every table before the failing pass's is sound.
TEST_P(Honest, NoNormalEndOverStagesBelowTheBed) {
  for (const char* name : {"honest_dry", "honest_rise", "honest_steep"}) {
    SCOPED_TRACE(name);
    const CaseRun r = testing::run_case(name, GetParam());
    const std::string listing = r.file("main.out");
    const std::vector<Table> tables = print_tables(listing);
    ASSERT_FALSE(tables.empty());
    const bool stopped = r.status == 1;
    if (stopped) {
      EXPECT_TRUE(has(r.console, "STOP 1984")) << r.console;
      EXPECT_TRUE(has(r.console, "cannot be continued")) << r.console;
      EXPECT_TRUE(has(listing, "ERROR NO. 41") || has(listing, "ERROR NO. 42"));
    } else {
      EXPECT_EQ(r.status, 0);
      EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
    }
    for (std::size_t k = 0; k + (stopped ? 1 : 0) < tables.size(); ++k)
      for (const Row& row : tables[k])
        EXPECT_GE(row.stage, row.bed - 0.0015) << "table " << k << " section " << row.sec;
  }
}

// 3000 cfs rising to 120000 within one step of an hour, three iterations a step: the node
// correction of the inflow node is still at its 1-ft clip in the fourth pass, which stops.
TEST_P(Honest, SuddenRiseStopsWhereTheCorrectionIsClipped) {
  const CaseRun r = testing::run_case("honest_rise", GetParam());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.console,
                  "the network solution of pass 4 cannot be continued: the stage correction of "
                  "node 1 is still clipped at 1 ft in the last iteration\nSTOP 1984"))
      << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, " -------------------- WARNING NO. 63 IT=  4 ID1=    1 ID2=   41"));
  EXPECT_TRUE(has(listing,
                  " ******************** ERROR NO. 42 IT=  4 ID1=    1 ID2=    0 PARAM=     "
                  "1.000000000"))
      << listing;
  EXPECT_FALSE(has(listing, "END OF SIMULATION"));
}

// A steep reach (slope 0.02) below a mild one fails in the unsteady modes; the stop names
// the section at the head of the steep reach and sends the user to the water-surface modes.
TEST_P(Honest, MildToSteepBreakNamesTheSection) {
  for (const char* mode : {"1", "0"}) {
    SCOPED_TRACE(mode);
    const CaseRun r = testing::run_edited(
        "ws_break", {{"CT     0       0       4", std::string("CT     0       0       ") + mode}},
        GetParam());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "the network solution of pass 2 ")) << r.console;
    EXPECT_TRUE(has(r.console,
                    "the bed below link 1 section 11 is steep for its discharge (supercritical "
                    "flow), which the network solvers do not treat: the water-surface modes "
                    "(iunst 3 and 4) handle the change of regime\nSTOP 1984"))
        << r.console;
    EXPECT_TRUE(has(r.file("main.out"), " ERROR NO. ")) << r.file("main.out");
  }
}

// The steady mode carries the same break: 2000 cfs stand at the steep reach's normal depth
// below the break and at the mild reach's normal depth at its upstream end, every stage above
// its bed.
TEST_P(Honest, MildToSteepBreakSteadyAtNormalDepths) {
  const CaseRun r = testing::run_edited(
      "ws_break", {{"CT     0       0       4", "CT     0       0       2"}}, GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<Table> tables = print_tables(r.file("main.out"));
  ASSERT_FALSE(tables.empty());
  const Table& last = tables.back();
  ASSERT_EQ(last.size(), 51u);
  const double steep = normal_depth(2000.0, 100.0, 0.03, 0.02);
  const double mild = normal_depth(2000.0, 100.0, 0.03, 0.0005);
  for (const Row& row : last) {
    EXPECT_GT(row.stage, row.bed) << "section " << row.sec;
    EXPECT_NEAR(row.q, 2000.0, 0.05) << "section " << row.sec;
    if (row.sec <= 11) {
      EXPECT_NEAR(row.stage - row.bed, steep, 0.01) << "section " << row.sec;
    }
  }
  EXPECT_NEAR(last.back().stage - last.back().bed, mild, 0.01);
}

// 4000 cfs down a reach of slope 0.02 from a start 4 ft deep: the unsteady solver carries
// it, and the volume in the reach changes every hour by the time-weighted inflow less
// outflow (theta 0.7), to a tenth of a per cent of what the step carries.
TEST_P(Honest, SteepReachConservesWater) {
  const double b = 100.0, reach = 0.05 * 5280.0, dt = 3600.0, theta = 0.7;
  const CaseRun r = testing::run_case("honest_steep", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<Table> tables = print_tables(r.file("main.out"));
  ASSERT_EQ(tables.size(), 5u);
  std::vector<double> volume, net;
  for (const Table& t : tables) {
    ASSERT_EQ(t.size(), 21u);
    double v = 0.0;
    for (std::size_t I = 0; I + 1 < t.size(); ++I)
      v += reach * 0.5 * (area(t[I].stage - t[I].bed, b) + area(t[I + 1].stage - t[I + 1].bed, b));
    volume.push_back(v);
    net.push_back(t.back().q - t.front().q);
  }
  for (std::size_t k = 2; k < tables.size(); ++k) {
    const double flow = dt * (theta * net[k] + (1.0 - theta) * net[k - 1]);
    EXPECT_NEAR(volume[k] - volume[k - 1], flow, 1e-3 * dt * 4000.0) << k;
  }
  const double yn = normal_depth(4000.0, b, 0.03, 0.02);
  for (int I = 3; I <= 20; ++I)
    EXPECT_NEAR(tables.back()[I - 1].stage - tables.back()[I - 1].bed, yn, 0.05) << I;
}

// Water-surface mode: 2 cfs leave the channel 0.047 ft deep, then 3000 cfs come. The stage
// limiter lets each section rise by three times its depth a step, so within a few hours
// every section stands at the normal depth of 3000 cfs instead of staying 0.047 ft deep.
TEST_P(Honest, SectionShallowAfterALowFlowFollowsTheFlood) {
  const CaseRun r = testing::run_case("honest_held", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<Table> tables = print_tables(r.file("main.out"));
  ASSERT_EQ(tables.size(), 13u);
  const double low = normal_depth(2.0, 300.0, 0.03, 0.0005),
               high = normal_depth(3000.0, 300.0, 0.03, 0.0005);
  for (const Row& row : tables[4]) EXPECT_NEAR(row.stage - row.bed, low, 0.002) << row.sec;
  // Each pass at most four times the depth before it.
  for (std::size_t k = 5; k < tables.size(); ++k)
    for (std::size_t I = 0; I < tables[k].size(); ++I)
      EXPECT_LE(tables[k][I].stage - tables[k][I].bed,
                4.0 * (tables[k - 1][I].stage - tables[k - 1][I].bed) + 0.005);
  for (const Row& row : tables.back()) EXPECT_NEAR(row.stage - row.bed, high, 0.01) << row.sec;
}

// 50000 steps of one minute: the inflow doubles at minute 40001 of the records, and the
// inflow series shows it at exactly that elapsed time; the last row is minute 50000.
TEST_P(Honest, MonthOfMinuteStepsKeepsItsClock) {
  const CaseRun r = testing::run_case("honest_clock", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<testing::ListingLine> rows = testing::point_series(r.file("point1.out"));
  ASSERT_EQ(rows.size(), 50001u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double t = rows[k][testing::series_column::kTime];
    const double q = rows[k][testing::series_column::kDischarge];
    ASSERT_EQ(t, static_cast<double>(k));
    ASSERT_EQ(q, t < 40001.0 ? 100.0 : 200.0) << "minute " << t;
  }
}

}  // namespace
}  // namespace corvala
