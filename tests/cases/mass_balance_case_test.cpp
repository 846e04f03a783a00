// Suspended sediment under bed exchange (IPROC 15) keeps its mass on decks written from the deck
// pages (mass_decks.py): what entered on the boundary records equals the bed's gain
// (geometry.out against the deck), the bed-material load and the suspended flux that left at
// the outlet, and what the water still holds. mass_balance.py measures the same balance with
// code of its own. Measured (share of what entered plus what the bed lost; the outputs resolve
// it to the figure in brackets), when the water kept what its advection made and now, each
// section's bed paying its own exchange and each link's water its advection's:
//
//   deck                                   release  before               now
//   mass_pool41 (ft, days, 3 tubes, 4 sub)   3.8      +8.20 % (1.22 %)    +0.12 % (1.03 %)
//                                            3.6      +9.22 % (1.12 %)    +0.10 % (1.03 %)
//   mass_river_m (m, hours, junction)        3.8    -119.35 % (3.44 %)    -3.42 % (1.61 %)
//                                            3.6     -66.81 % (2.27 %)    -3.43 % (1.62 %)
//   mass_courant_m (m, hourly steps, C 20)   3.8    -226.71 % (13.9 %)    -2.34 % (2.87 %)
//                                            3.6     -49.69 % (4.31 %)    -2.34 % (2.87 %)
//
// mass_river_m is a flood: its outlet's concentration changes within each hour, between the
// blocks of the concentration file, so the mean of two blocks misses some of what left (the
// run's own books, every sub-step added, close within 1 %: no warning 95). The sand links dig as
// far as their active layer gives over a step (warning 96).
#include <gtest/gtest.h>

#include <cmath>

#include "support/case_run.h"
#include "support/sediment_balance.h"

namespace corvala {
namespace {

using testing::CaseRun;

class MassBalance : public ::testing::TestWithParam<int> {};

// The deck books what entered within 3 % and what the outputs resolve.
void expect_closes(const char* folder, int release) {
  SCOPED_TRACE(folder);
  const CaseRun r = testing::run_case(folder, release);
  ASSERT_EQ(r.status, 0) << r.console;
  const testing::BalanceTerms t = testing::sediment_balance(folder, r);
  EXPECT_LT(std::fabs(t.residual()), 0.03 + t.resolved()) << t;
}

TEST_P(MassBalance, APoolOfIrregularSectionsKeepsItsSiltAndSand) {
  expect_closes("mass_pool41", GetParam());
}

TEST_P(MassBalance, SandRiversAtHighCourantNumbersKeepTheirMass) {
  for (const char* folder : {"mass_river_m", "mass_courant_m"}) expect_closes(folder, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BothReleases, MassBalance, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
