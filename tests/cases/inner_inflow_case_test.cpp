// A junction with an inflow of its own (inner_inflow_decks.py): a river of 100 m3/s bringing 20
// tons a day of fine silt runs through node 2, a junction whose own inflow of 1 m3/s brings 400
// tons a day of the same silt, to the outlet; suspended sediment with bed exchange (IPROC 7), the
// same river in metres and in feet. The node's load must be booked once and carried: from what
// the programs write (docs/outputs.md, "The whole sediment balance"), what entered on the
// boundary records, the node's load included, equals the bed's gain, what left at the outlet
// and what the water still holds; warning 95 says no other; and the water leaving the node
// carries the node's silt with the river's.
//
// Measured (both releases, metres and feet alike: share of what entered, what the outputs
// resolve in brackets; warning 95; the outlet link's rise over the river's own as a share of
// what the node's load brings):
//
//   programs before the junction took the node's load   +91.6 % (0.06 %)   +17.4 %    4 %
//   the junction's mix at the time of writing            +48.0 % (0.36 %)   +47.6 %   50 %
//
// The books now count the node's load, but the water leaving the node gets half of it. The same
// deck without the junction's mix (IPROC 1) closes to +0.3 % (0.7 %), and the river alone
// bringing both loads under IPROC 7 to +0.65 % (0.7 %): the silt that settles over the two
// links lies below what geometry.out prints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"
#include "support/sediment_balance.h"

namespace corvala {
namespace {

using testing::CaseRun;

class InnerInflow : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

// The balance closes within 1 % and what the outputs resolve; warning 95, where the run lists
// it, agrees with it in sign and within 2 points.
TEST_P(InnerInflow, TheNodesLoadIsBookedOnce) {
  const auto [folder, release] = GetParam();
  const CaseRun r = testing::run_case(folder, release);
  ASSERT_EQ(r.status, 0) << r.console;
  const testing::BalanceTerms t = testing::sediment_balance(folder, r);
  EXPECT_LT(std::fabs(t.residual()), 0.01 + t.resolved()) << t;
  for (const testing::WarningLine& w : testing::warnings(r.file("main.out"), 95)) {
    EXPECT_GT(w.param * t.residual(), 0.0) << "warning 95 " << w.param << " %; " << t;
    EXPECT_LE(std::fabs(w.param - 100.0 * t.residual()), 2.0)
        << "warning 95 " << w.param << " %; " << t;
  }
}

// At the end of the run every section of the outlet link below the junction's end stands above
// the river's own concentration (the head of the river link) by at least 90 % of what the
// node's load brings to the mix of the two waters (both loads over both discharges, from the
// boundary records; the silt settles little over the link).
TEST_P(InnerInflow, TheNodesSiltReachesTheOutletLink) {
  const auto [folder, release] = GetParam();
  const CaseRun r = testing::run_case(folder, release);
  ASSERT_EQ(r.status, 0) << r.console;
  const testing::BalanceDeck d = testing::read_balance_deck(folder);
  ASSERT_EQ(d.links.size(), 2u);  // the outlet link first, the river's link second
  const std::vector<double>& first = d.records.front().second;
  double tons = 0.0, q = 0.0;
  for (int s : d.load_series) tons += first[s - 1], q += first[s - 2];
  const double mix = tons * d.solid_per_ton() / 86400.0 / q;

  const std::vector<testing::ConcentrationBlock> conc =
      testing::concentration_blocks(r.file("conc.out"));
  ASSERT_FALSE(conc.empty());
  int below = 0, above = 0;
  for (const testing::BalanceDeck::Section& s : d.sections)
    ++(s.link == d.links[0] ? below : above);
  const double river = testing::section_concentration(conc.back(), 1000 + above);
  ASSERT_GT(mix, 5.0 * river) << "the node's load should dominate the mix";
  for (int i = 1; i < below; ++i)
    EXPECT_GE(testing::section_concentration(conc.back(), i) - river, 0.9 * (mix - river))
        << "outlet link, section " << i << "; the river's own " << river << ", the mix " << mix;
}

INSTANTIATE_TEST_SUITE_P(BothReleases, InnerInflow,
                         ::testing::Combine(::testing::Values(std::string("inner_inflow_m"),
                                                              std::string("inner_inflow_ft")),
                                            ::testing::Values(38, 36)),
                         [](const auto& info) {
                           return std::get<0>(info.param) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace corvala
