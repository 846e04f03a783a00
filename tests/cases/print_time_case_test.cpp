// Print times on steps shorter than a tenth of the time unit, through both programs. Every
// pass within half a tenth of a print time matches it to a tenth; only the pass nearest to it
// prints, so each print time is printed once, with the state of its own time. The deck
// (bed_decks.py) steps 0.05 day and prints at 0.25, 0.5 and 1 day while the inlet fills, so
// its bed moves tenths of a foot a step; the point series, written every step, show the bed
// of each pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

class ShortSteps : public ::testing::TestWithParam<int> {};

TEST_P(ShortSteps, EachPrintTimeIsPrintedOnceWithTheBedOfItsOwnTime) {
  const CaseRun r = testing::run_case("bed_overload_day", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<double> print_times = {0.25, 0.5, 1.0};

  // The inlet (cross section 1101, the deck's first output point), step by step.
  const std::vector<testing::ListingLine> series = testing::point_series(r.file("point1.out"));
  auto thalweg_at = [&](double t) {
    for (const auto& row : series)
      if (std::fabs(row[testing::series_column::kTime] - t) < 1e-6)
        return row[testing::series_column::kThalweg];
    ADD_FAILURE() << "no point series row at " << t;
    return 0.0;
  };

  std::vector<double> times;
  for (const testing::SectionBlock& b : testing::section_blocks(r.file("geometry.out"))) {
    if (b.time < 0.0) continue;
    times.push_back(b.time);
    for (const auto& [label, shape] : b.sections) {
      if (std::abs(label) != 1101) continue;
      double lowest = 1e30;
      for (const auto& p : shape) lowest = std::min(lowest, p.first);
      EXPECT_NEAR(lowest, thalweg_at(b.time), 0.011) << "inlet bed of the block at " << b.time;
    }
  }
  EXPECT_EQ(times, print_times);

  // The sediment listing's tables: the first step's and one per print time.
  const std::string sed = r.file("sed.out");
  std::size_t tables = 0;
  for (std::size_t at = sed.find(" ttime="); at != std::string::npos;
       at = sed.find(" ttime=", at + 1))
    ++tables;
  EXPECT_EQ(tables, print_times.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, ShortSteps, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
