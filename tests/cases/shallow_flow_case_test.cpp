// Flows a few tenths of a foot deep through every network mode of both programs, on the
// flow-mode channels (a flat bed and two steep walls, Manning n 0.03): a 10-mile reach 300 ft
// wide drained from 3000 to 20 cfs, held there for four days and refilled, and three
// tributaries of 10, 15 and 25 cfs joining into a stem of 50 cfs, 100 ft wide. Judged
// against the closed-form normal depths, the bed, and the water balance of every step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "support/case_run.h"
#include "support/flow_tables.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::run_edited;
using namespace testing::flow;

constexpr double kN = 0.03;

std::string mode_card(int mode) { return "CT     0       1       " + std::to_string(mode); }

// Water held in the links of a table, ft3: reach lengths from the printed stations times the
// mean area of their two sections, at the printed depths.
double stored(const Table& t, double (*width)(int link)) {
  double v = 0.0;
  for (std::size_t k = 1; k < t.size(); ++k) {
    const Row &down = t[k - 1], &up = t[k];
    if (down.link != up.link) continue;
    const double b = width(down.link);
    v += 5280.0 * std::fabs(up.station - down.station) * 0.5 *
         (area(down.depth(), b) + area(up.depth(), b));
  }
  return v;
}

// No stage of any table below its bed.
void never_below_bed(const std::vector<Table>& all) {
  for (std::size_t k = 0; k < all.size(); ++k)
    for (const Row& row : all[k])
      EXPECT_GE(row.depth(), 0.0) << "table " << k << " link " << row.link << " sec " << row.sec;
}

// Over every step the stored water changes by the net inflow, time-weighted by theta 0.7,
// within `tol` ft3; the first table is the starting profile.
template <class Net>
void water_balance(const std::vector<Table>& all, double (*width)(int), Net net, double dt,
                   double tol) {
  const double theta = 0.7;
  for (std::size_t k = 2; k < all.size(); ++k) {
    const double change = stored(all[k], width) - stored(all[k - 1], width);
    const double in = dt * (theta * net(all[k]) + (1.0 - theta) * net(all[k - 1]));
    EXPECT_NEAR(change, in, tol) << "step " << k;
  }
}

// Program release and hydraulic mode.
using ReleaseAndMode = std::tuple<int, int>;
class ShallowNetwork : public ::testing::TestWithParam<ReleaseAndMode> {};
INSTANTIATE_TEST_SUITE_P(ProgramsAndModes, ShallowNetwork,
                         ::testing::Combine(::testing::Values(38, 36),
                                            ::testing::Values(4, 2, 1, 0)));

// Three tributaries of 10, 15 and 25 cfs (normal depths 0.19 to 0.35 ft, slope 0.001) join
// into a stem of 50 cfs (0.50 ft), each link at its own normal depth from the start: every
// mode keeps them there, with the discharge of each link along its whole length.
TEST_P(ShallowNetwork, LowFlowsJoiningStayAtNormalDepth) {
  const auto [release, mode] = GetParam();
  const double S = 0.001, b = 100.0;
  const double flow[] = {0.0, 10.0, 15.0, 25.0, 50.0};
  const CaseRun r = run_edited("shallow_net", {{mode_card(2), mode_card(mode)}}, release);
  const Table last = last_table(r);
  const std::vector<Table> all = tables(r.file("main.out"));
  ASSERT_EQ(all.size(), 25u);
  never_below_bed(all);
  ASSERT_EQ(last.size(), 44u);
  for (const Row& row : last) {
    SCOPED_TRACE(std::to_string(row.link) + " " + std::to_string(row.sec));
    EXPECT_NEAR(row.depth(), normal_depth(flow[row.link], b, kN, S), 0.01);
    EXPECT_NEAR(row.q, flow[row.link], 0.05);
  }
  auto net = [](const Table& t) {
    return at(t, 1, 11).q + at(t, 2, 11).q + at(t, 3, 11).q - at(t, 4, 1).q;
  };
  // Printed stages carry 0.0005 ft: some 200 ft3 over the network.
  water_balance(
      all, [](int) { return 100.0; }, net, 3600.0, 600.0);
}

// The same network with the 10-cfs tributary dry (its series 0): in the steady mode the dry
// link relates no discharge to its end stages, so its upstream node holds its stage (warning
// 58) instead of stopping the run on a singular node block.
TEST(ShallowNetworkDry, SteadyModeHoldsTheNodeOfADryTributary) {
  const double S = 0.001, b = 100.0;
  for (const int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_edited("shallow_net",
                                 {{"BD  0.00    60.0  10.000", "BD  0.00    60.0   0.000"},
                                  {"BD100.00    60.0  10.000", "BD100.00    60.0   0.000"}},
                                 release);
    const Table last = last_table(r);
    int held = 0;
    for (const std::string& l : testing::lines_of(r.file("main.out")))
      held += testing::has(l, "WARNING NO. 58 IT=  2 ID1=    1 ID2=    1") ? 1 : 0;
    EXPECT_EQ(held, 1);
    never_below_bed(tables(r.file("main.out")));
    // The dry link carries nothing; the others are checked clear of the drawdown at the
    // junction and of the backwater from the outlet stage of 50 cfs.
    const double flow[] = {0.0, 0.0, 15.0, 25.0, 40.0};
    const int from[] = {0, 0, 6, 6, 4};
    for (const Row& row : last) {
      SCOPED_TRACE(std::to_string(row.link) + " " + std::to_string(row.sec));
      if (row.link == 1) {
        EXPECT_LE(row.q, 0.01);
      } else if (row.sec >= from[row.link]) {
        EXPECT_NEAR(row.depth(), normal_depth(flow[row.link], b, kN, S), 0.01);
      }
    }
  }
}

double dry_width(int) { return 300.0; }

// The water-surface mode recomputes the profile of each step and is left out: the unsteady
// modes must store and release the water.
class DrainedReach : public ::testing::TestWithParam<ReleaseAndMode> {};
INSTANTIATE_TEST_SUITE_P(ProgramsAndModes, DrainedReach,
                         ::testing::Combine(::testing::Values(38, 36), ::testing::Values(2, 1, 0)));

// 3000 cfs fall to 20 cfs within six hours (hours 4 to 10), stay until hour 100 and come back
// by hour 106 (slope 0.0005, sections 0.25 mile apart). At hour 99 the reach runs at the
// normal depth of 20 cfs, 0.19 ft, and at the end again at that of 3000 cfs, 3.74 ft. The
// ramp of mode 0 starts each step with a three-minute solution, which cannot hold the
// returning front inside one 1320-ft reach; that mode runs the fall and the low flow.
TEST_P(DrainedReach, TwentyCfsAtNormalDepthAndRefilled) {
  const auto [release, mode] = GetParam();
  const double S = 0.0005, b = 300.0;
  testing::DeckEdits edits = {{mode_card(1), mode_card(mode)}};
  if (mode == 0) edits.push_back({"TM    0.    130.", "TM    0.    100."});
  const CaseRun r = run_edited("shallow_dry", edits, release);
  const Table last = last_table(r);
  const std::vector<Table> all = tables(r.file("main.out"));
  ASSERT_EQ(all.size(), mode == 0 ? 101u : 131u);
  never_below_bed(all);
  for (const Row& row : all[99]) {
    EXPECT_NEAR(row.depth(), normal_depth(20.0, b, kN, S), 0.01) << row.sec;
    EXPECT_NEAR(row.q, 20.0, 0.011) << row.sec;
  }
  if (mode == 0) return;
  for (const Row& row : last) {
    EXPECT_NEAR(row.depth(), normal_depth(3000.0, b, kN, S), 0.01) << row.sec;
    EXPECT_NEAR(row.q, 3000.0, 0.011) << row.sec;
  }
  // The steady mode stores nothing: every step sends out what comes in.
  auto net = [](const Table& t) { return at(t, 1, 41).q - at(t, 1, 1).q; };
  if (mode == 2) {
    for (const Table& t : all) EXPECT_NEAR(net(t), 0.0, 0.011);
    return;
  }
  water_balance(all, dry_width, net, 3600.0, 4000.0);
}

}  // namespace
}  // namespace corvala
