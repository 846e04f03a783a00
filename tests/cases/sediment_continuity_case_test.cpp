// The run's own sediment continuity at its end (warning 95), through both programs: it names
// what a run made or lost with its figure, and stays silent on runs that keep their sediment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::DeckEdits;

constexpr const char* kWarning = "WARNING NO. 95 ";

// PARAM of warning 95 in a listing; none where it is not listed.
std::optional<double> continuity_figure(const std::string& listing) {
  std::optional<double> figure;
  for (const std::string& line : testing::lines_of(listing)) {
    if (line.find(kWarning) == std::string::npos) continue;
    EXPECT_FALSE(figure.has_value()) << "listed twice: " << line;
    const auto at = line.find("PARAM=");
    if (at != std::string::npos) figure = std::strtod(line.c_str() + at + 6, nullptr);
  }
  return figure;
}

class SedimentContinuity : public ::testing::TestWithParam<int> {};

// Clear water over a fixed sand bed (clear_sand with FIXBED 1): the water picks up sand that
// no bed gives, so all of what leaves and stays in the water was made: nothing entered and the
// sections never move, so the figure is -100 % whatever the suspended operators do.
TEST_P(SedimentContinuity, NamesTheSandAFixedBedGives) {
  for (const char* iproc : {"       4", "       7"}) {
    SCOPED_TRACE(iproc);
    const CaseRun r =
        testing::run_edited("clear_sand",
                            {{"DM     2       1       1      41       2       1      41       0",
                              "DM     2       1       1      41       2       1      41       1"},
                             {"SW    24       1       1       1      15",
                              "SW    24       1       1       1" + std::string(iproc)}},
                            GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const std::optional<double> figure = continuity_figure(r.file("main.out"));
    ASSERT_TRUE(figure.has_value());
    EXPECT_NEAR(*figure, -100.0, 1e-3);
  }
}

// Runs that keep their sediment: the reservoir fed silt and gravel without suspended transport
// (the outputs' balance closes within what they resolve, docs/outputs.md); the fine silt pool
// exchanging with its bed (suspended_balance); the sand river on tenth-mile reaches under
// IPROC 7 at 2-hour, half-hour and 6-minute steps, where the concentration file printed more
// sand leaving than entered and the bed gave by 38 %, 23 % and 7 % (the warning's figures were
// -37.9, -23.1 and -7.2 % in 3.8, -31.5, -26.1 and -7.9 % in 3.6) before the bed paid the
// water's books; sand picked up where the water is not carried along (IPROC 4: the water holds
// what the bed lost, clear_water); the bed-material routing over rock that erodes and around
// piers that dig holes, whose eroded rock and holes go on with the load; and the examples.
struct Silent {
  const char* folder;
  DeckEdits edits;
  const char* listing;
  int release;  // the one release the deck is written for, 0 for both
};

TEST_P(SedimentContinuity, SilentWhereTheRunKeepsItsSediment) {
  const std::string examples = std::string(CORVALA_SOURCE_DIR) + "/examples/";
  const Silent cases[] = {
      {"load_reservoir",
       {{"SW    40       1       0       1       1", "SW    40       1       0       0       1"}},
       "main.out",
       0},
      {"exchange_silt_fine",
       {{"SW    60       1       0       1       1", "SW    60       1       0       1       7"}},
       "main.out",
       0},
      {"clear_sand",
       {{"SW    24       1       1       1      15", "SW    24       1       1       1       4"}},
       "main.out",
       0},
      {"exchange_sand_short",
       {{"SW     5       1       0       1       1", "SW     5       1       0       1       7"}},
       "main.out",
       0},
      {"exchange_sand_short",
       {{"SW     5       1       0       1       1", "SW     5       1       0       1       7"},
        {"TM    0.      5.0.083333", "TM    0.      5.0.020833"}},
       "main.out",
       0},
      {"exchange_sand_short",
       {{"SW     5       1       0       1       1", "SW     5       1       0       1       7"},
        {"TM    0.      5.0.083333", "TM    0.      5.0.004167"}},
       "main.out",
       0},
      {"rock_floor", {}, "main.out", 0},
      {"pier_clear", {}, "main.out", 38},
      {"pier_clear36", {}, "main.out", 36},
  };
  for (const Silent& c : cases) {
    if (c.release != 0 && c.release != GetParam()) continue;
    SCOPED_TRACE(c.folder);
    const CaseRun r = c.edits.empty() ? testing::run_case(c.folder, GetParam())
                                      : testing::run_edited(c.folder, c.edits, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    ASSERT_FALSE(r.file(c.listing).empty());
    EXPECT_FALSE(continuity_figure(r.file(c.listing)).has_value());
  }
  for (const char* example : {"first_case", "river", "reservoir"}) {
    SCOPED_TRACE(example);
    const CaseRun r = testing::run_case(examples + example, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    for (const auto& entry : fs::directory_iterator(r.dir))
      EXPECT_FALSE(testing::has(r.file(entry.path().filename().string()), kWarning))
          << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SedimentContinuity, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
