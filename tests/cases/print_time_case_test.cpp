// Print times through both programs: each is printed once, by the pass nearest to it in
// simulated time, with the state of its own time. On steps shorter than a tenth of the time
// unit many passes lie within a tenth of it; the deck
// (bed_decks.py) steps 0.05 day and prints at 0.25, 0.5 and 1 day while the inlet fills, so
// its bed moves tenths of a foot a step; the point series, written every step, show the bed
// of each pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <tuple>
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

// A water-surface run of 3 hours (honest_held: hours, print times 0 to 12 h) under step
// schedules whose passes miss the whole hours: a change to a shorter step and one to a
// longer step just before hour 1, and a step that divides neither the hours nor the run.
// Each print time within the run is printed once, at the pass nearest to it, and the run
// makes its last pass at the one nearest to its end; print times 4 to 12 lie beyond it and
// are named by warning 22. The pass times are worked out by hand from the schedule.
struct Schedule {
  const char* name;
  const char* step;             // the time card's step (F8, hours)
  const char* change;           // the time-step-change card
  std::vector<double> printed;  // the time of each table's pass
  double last;                  // the time of the last pass
};

void PrintTo(const Schedule& s, std::ostream* o) { *o << s.name; }

class StepSchedules : public ::testing::TestWithParam<std::tuple<Schedule, int>> {};

TEST_P(StepSchedules, EachPrintTimeOnceAtItsNearestPassAndTheRunEndsAtItsEnd) {
  const auto& [c, release] = GetParam();
  const CaseRun r =
      testing::run_edited("honest_held",
                          {{"TM    0.     12.      1.", std::string("TM    0.      3.") + c.step},
                           {"DT 9999.      1.", c.change}},
                          release);
  ASSERT_EQ(r.status, 0) << r.console;

  // Pass k's time is the k-th row of a point series; each table names its pass.
  std::vector<double> pass_time;
  for (const auto& row : testing::point_series(r.file("point1.out")))
    pass_time.push_back(row[testing::series_column::kTime]);
  ASSERT_FALSE(pass_time.empty());
  EXPECT_NEAR(pass_time.back(), c.last, 1e-4);

  std::vector<double> printed;
  int unreached = 0;
  for (const std::string& l : testing::lines_of(r.file("main.out"))) {
    unreached += testing::has(l, "WARNING NO. 22 IT=  0") ? 1 : 0;
    const std::size_t at = l.find("IT=");
    if (!testing::has(l, " tTIME=") || at == std::string::npos) continue;
    const auto it = static_cast<std::size_t>(std::atoi(l.c_str() + at + 3));
    ASSERT_TRUE(it >= 1 && it <= pass_time.size()) << l;
    printed.push_back(pass_time[it - 1]);
  }
  ASSERT_EQ(printed.size(), c.printed.size());
  for (std::size_t k = 0; k < printed.size(); ++k)
    EXPECT_NEAR(printed[k], c.printed[k], 1e-4) << "table " << k;
  EXPECT_EQ(unreached, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, StepSchedules,
    ::testing::Combine(
        ::testing::Values(
            // 0.03 h to 0.99 h, then 0.001 h: hour 1 once (not also at 0.99), no pass past 3 h.
            Schedule{"shorter", "    0.03", "DT  0.98   0.001", {0.0, 1.0, 2.0, 3.0}, 3.0},
            // 0.035 h to 0.98 h, then 0.5 h: hour 1 at 0.98 h, the nearest pass.
            Schedule{"longer", "   0.035", "DT 0.975     0.5", {0.0, 0.98, 1.98, 2.98}, 2.98},
            // 0.22 h: hour 1 at 1.10 h, hour 3 and the end at 3.08 h.
            Schedule{"undivided", "    0.22", "DT 9999.      1.", {0.0, 1.1, 1.98, 3.08}, 3.08}),
        ::testing::Values(38, 36)),
    [](const auto& i) {
      return std::string(std::get<0>(i.param).name) + "_" + std::to_string(std::get<1>(i.param));
    });

// Print times less than a step apart (12.3 and 11.8 hours beside 12, steps of an hour) fall
// on one pass: warning 22 names the later two with the first, the pass is printed once, and
// its block of each section file carries one time line, the pass's own.
TEST(ClosePrintTimes, ShareOnePassPrintedOnceUnderItsOwnTime) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_edited(
        std::string(CORVALA_SOURCE_DIR) + "/examples/first_case",
        {{"PT   12.     18.", "PT   12.    12.3"}, {"     24.     48.", "    11.8     48."}},
        release, "first.hyd");
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string listing = r.file("first.out");
    const std::vector<testing::WarningLine> w = testing::warnings(listing, 22);
    ASSERT_EQ(w.size(), 2u) << listing;
    EXPECT_EQ(w[0].id1, 2);
    EXPECT_EQ(w[0].id2, 1);
    EXPECT_NEAR(w[0].param, 12.3, 1e-6);
    EXPECT_EQ(w[1].id1, 3);
    EXPECT_EQ(w[1].id2, 1);
    EXPECT_NEAR(w[1].param, 11.8, 1e-6);

    std::vector<double> tables;
    for (const testing::PrintTable& t : testing::print_tables(listing)) tables.push_back(t.time);
    EXPECT_EQ(tables, (std::vector<double>{12.0, 48.0}));
    for (const char* file : {"geometry.out", "ws_depth.out"}) {
      std::vector<double> times;
      for (const std::string& l : testing::lines_of(r.file(file)))
        if (l.rfind(" ttime=", 0) == 0) times.push_back(std::stod(l.substr(7)));
      EXPECT_EQ(times, (std::vector<double>{12.0, 48.0})) << file;
    }
  }
}

}  // namespace
}  // namespace corvala
