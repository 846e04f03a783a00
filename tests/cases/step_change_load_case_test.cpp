// The sediment brought in at the boundaries follows the step in force: the loads of a boundary
// record are volumes per step, so a run whose step changes between two records carries the
// same load per unit of time as one that never changes. examples/first_case (sand fed at its
// upstream node, records 6 h apart) is run through both programs under two step schedules
// each, and the bed of every section at every print time must agree within the method's
// difference between the steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

std::string example_dir() {
  return (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "first_case").string();
}

// A lateral-inflow deck bringing a sand load (tons/day, no water) at section 5, at the times
// of the main deck's boundary records.
const char* const kLateralLoad =
    "L1FIRST CASE: LATERAL INFLOW\nL2A SAND LOAD AT SECTION 5\nL3\n"
    "C  NUMBER OF LATERAL INFLOWS\nNL     1\n"
    "C   LINK SECTION      AC1     BC1 RATELAT\nLT     1       5  0.0000  0.0000  1.0000\n"
    "C  LATERAL INFLOW RECORDS: TIME, INFLOW AND LOAD OF EACH LATERAL\n"
    "LR    0.    0.00  300.00\nLR    6.    0.00  300.00\nLR   12.    0.00  600.00\n"
    "LR   18.    0.00  900.00\nLR   24.    0.00  600.00\nLR   30.    0.00  300.00\n"
    "LR   36.    0.00  300.00\nLR   42.    0.00  300.00\nLR   48.    0.00  300.00\n"
    "LR   60.    0.00  300.00\n";

struct Schedule {
  std::string tm, dt;  // the time card and the two step changes (NBDT 2)
};
const Schedule kHourly{"TM    0.     48.      1.", "DT  998.      1.    999.      1."};
const Schedule kMinutes{"TM    0.     48.0.016667", "DT  998.0.016667    999.0.016667"};
const Schedule kMinuteWindow{"TM    0.     48.      1.", "DT   12.0.016667     24.      1."};
const Schedule kHalfHourWindow{"TM    0.     48.      1.", "DT    6.     0.5     30.      1."};

// The first case under a schedule, with the lateral sand load when `lateral`.
CaseRun run(const Schedule& s, bool lateral, int release) {
  const std::string dir = testing::scratch_dir();
  std::filesystem::copy(
      example_dir(), dir,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::string deck = testing::read_text(dir + "/first.hyd");
  const auto swap = [&](const std::string& from, const std::string& to) {
    const std::size_t at = deck.find(from);
    if (at == std::string::npos) throw std::runtime_error("no record " + from);
    deck.replace(at, from.size(), to);
  };
  swap("SW     4       1       0       0       1       0       0",
       std::string("SW     4       2       0       0       1       0       ") +
           (lateral ? "1" : "0"));
  swap("TM    0.     48.      1.", s.tm);
  swap("DT  999.      1.", s.dt);
  testing::write_file(dir, "first.hyd", deck);
  if (lateral) testing::write_file(dir, "first.lat", kLateralLoad);
  return testing::run_in(dir, release);
}

// The lowest point of every section of every block of geometry.out, block after block.
std::vector<double> thalwegs(const CaseRun& r) {
  std::vector<double> out;
  for (const testing::SectionBlock& b : testing::section_blocks(r.file("geometry.out")))
    for (const auto& [label, shape] : b.sections) {
      double low = 1e30;
      for (const auto& [z, station] : shape) low = std::min(low, z);
      out.push_back(low);
    }
  return out;
}

struct Pair {
  const char* name;
  bool lateral;
  Schedule a, b;
};

class StepChangeLoad : public ::testing::TestWithParam<int> {};

TEST_P(StepChangeLoad, TheBedDoesNotDependOnTheStepSchedule) {
  const Pair pairs[] = {
      // The case: one-minute steps from hour 12 to 24 against one-minute steps
      // throughout; the window over-fed the top section by about 20 ft.
      {"minute window against minutes", false, kMinuteWindow, kMinutes},
      // Half-hour steps from hour 6 to 30 against hourly steps, with a lateral load too.
      {"half-hour window against hours, lateral load", true, kHalfHourWindow, kHourly},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    const CaseRun a = run(p.a, p.lateral, GetParam());
    const CaseRun b = run(p.b, p.lateral, GetParam());
    ASSERT_EQ(a.status, 0) << a.console;
    ASSERT_EQ(b.status, 0) << b.console;
    const std::vector<double> za = thalwegs(a), zb = thalwegs(b);
    ASSERT_EQ(za.size(), 50u);  // ten sections at the start and the four print times
    ASSERT_EQ(zb.size(), za.size());
    for (std::size_t k = 0; k < za.size(); ++k)
      EXPECT_NEAR(za[k], zb[k], 0.03) << "section " << k % 10 + 1 << " of block " << k / 10;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, StepChangeLoad, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
