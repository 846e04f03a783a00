// The clock of the time loop through the programs: in every time unit, over long runs and
// across a time-step change, each row of a point series stands at the simulated time of its
// pass, the inflow there is the boundary series read at that time, and the run ends at TEND.
// The decks are the one-channel minute deck of tests/cases/honest_clock with its time card,
// unit, mode, time-step change and boundary records replaced: a ramp of the inflow from 100
// to 200 cfs whose value is known at every time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

struct Clock {
  const char* what;
  int indti, iunst;
  double tbeg, tend, step;  // input time units
  double change, after;     // a time-step change: at time `change` the step becomes `after`
  double t0, t1;            // the inflow rises from 100 cfs at t0 to 200 cfs at t1
};

// A whole number of time units in the six columns of an F6.0 field (a point only if it fits).
std::string f6(double v) {
  char b[16];
  std::snprintf(b, sizeof b, "%.0f.", v);
  std::string s = b;
  if (s.size() > 6) s.pop_back();
  return std::string(6 - s.size(), ' ') + s;
}

// A number with its decimal point in the eight columns of an F8.0 or F8.1 field.
std::string f8(double v) {
  char b[16];
  std::snprintf(b, sizeof b, "%g", v);
  std::string s = b;
  if (s.find('.') == std::string::npos) s += ".";
  return std::string(8 - s.size(), ' ') + s;
}

std::string record(double t, double q) {
  char b[64];
  std::snprintf(b, sizeof b, "BD%s    60.0%8.3f 100.487", f6(t).c_str(), q);
  return b;
}

double ramp(const Clock& c, double t) {
  if (t <= c.t0) return 100.0;
  if (t >= c.t1) return 200.0;
  return 100.0 + 100.0 * (t - c.t0) / (c.t1 - c.t0);
}

// The simulated times of the passes: the step changes once the time before a pass has
// reached the change; the run ends once the time passes TEND.
std::vector<double> pass_times(const Clock& c) {
  std::vector<double> t;
  double now = c.tbeg, step = c.step;
  while (std::lround(10.0 * now) <= std::lround(10.0 * c.tend)) {
    t.push_back(now);
    if (now >= c.change) step = c.after;
    now += step;
  }
  return t;
}

CaseRun run(const Clock& c, int release) {
  char ct[80];
  std::snprintf(ct, sizeof ct, "CT     0%8d%8d       0       1       0       0", c.indti, c.iunst);
  const std::string tm =
      "TM" + f6(c.tbeg) + f8(c.tend) + f8(c.step) + "      0.      0.      0.      0.      0.";
  const double last =
      std::fmin(std::fmax(c.t1, c.tend) + 10.0 * std::fmax(c.step, c.after), 999999.0);
  return testing::run_edited(
      "honest_clock",
      {{"TM    0.  50000.      1.      0.      0.      0.      0.      0.", tm},
       {"CT     0       2       3       0       1       0       0", ct},
       {"PT    0.  40000.  50000.", "PT" + f6(c.tbeg) + f8(c.tend) + f8(c.tend)},
       {"DT 9999.      1.", "DT" + f6(c.change) + f8(c.after)},
       {"BD    0.    60.0 100.000 100.487", record(std::fmin(c.tbeg, c.t0) - 1.0, 100.0)},
       {"BD40000.    60.0 100.000 100.487", record(c.t0, 100.0)},
       {"BD40001.    60.0 200.000 100.487", record(c.t1, 200.0)},
       {"BD50100.    60.0 200.000 100.487", record(last, 200.0)}},
      release);
}

TEST(ClockCase, EveryRowAtItsSimulatedTimeWithTheSeriesOfThatTime) {
  const double never = 999999.0;
  const Clock cases[] = {
      // A change card inside the run, as "DT 9999. 1." is in a deck in minutes or seconds.
      {"minutes, 10-min steps, 1-min steps from minute 9999", 2, 4, 0, 13000, 10, 9999, 1, 9000,
       12000},
      {"the same in the unsteady mode", 2, 1, 0, 13000, 10, 9999, 1, 9000, 12000},
      {"the same in the steady mode", 2, 2, 0, 13000, 10, 9999, 1, 9000, 12000},
      {"seconds, 120-s steps, 1-s steps from second 9999", 3, 4, 0, 14400, 120, 9999, 1, 10800,
       14400},
      {"half-minute steps, 1-min steps from minute 9999", 2, 4, 0, 10100, 0.5, 9999, 1, 9000,
       10100},
      {"hours: from 1 h to a quarter hour at hour 12", 1, 1, 0, 48, 1, 12, 0.25, 6, 30},
      {"hours: from a quarter hour to 1 h at hour 6", 1, 4, 0, 48, 0.25, 6, 1, 6, 30},
      {"days, a start after day 0", 0, 4, 5, 10, 1, never, 1, 4, 12},
      // Long runs without a change.
      {"a week in seconds, 120-s steps", 3, 4, 0, 604800, 120, never, 120, 0, 604800},
      {"a year in minutes, 10-min steps", 2, 4, 0, 525600, 10, never, 10, 0, 525600},
  };
  for (int release : {38, 36})
    for (const Clock& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", release " + std::to_string(release));
      const CaseRun r = run(c, release);
      ASSERT_EQ(r.status, 0) << r.console;
      ASSERT_TRUE(testing::has(r.file("main.out"), "END OF SIMULATION"));
      const std::vector<double> t = pass_times(c);
      const std::vector<testing::ListingLine> rows = testing::point_series(r.file("point1.out"));
      ASSERT_EQ(rows.size(), t.size());
      for (std::size_t k = 0; k < rows.size(); ++k) {
        // Every time in full, past the 100000 units its column holds; the inflow of that time.
        ASSERT_NEAR(rows[k][testing::series_column::kTime], t[k], 0.006);
        ASSERT_NEAR(rows[k][testing::series_column::kDischarge], ramp(c, t[k]), 0.051)
            << "time " << t[k];
      }
    }
}

}  // namespace
}  // namespace corvala
