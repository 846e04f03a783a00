// The time loop run through the programs on small decks in the standard-step water-surface
// mode: stages against closed forms and an independent integration, water continuity at a
// junction, pass counts and end times, the print table, point series and end files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/flow_tables.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::has;
using testing::run_edited;

using testing::lines_of;

double field(const std::string& line, int first_col, int width) {
  return std::stod(line.substr(first_col - 1, width));
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Rows of the print table: link, section, stage, discharge, thalweg.
struct Row {
  int link, sec;
  double stage, q, bed;
};
std::vector<Row> table_rows(const std::string& listing) {
  namespace col = testing::print_column;
  std::vector<Row> rows;
  for (const testing::PrintTable& t : testing::print_tables(listing))
    for (const testing::PrintRow& r : t.rows)
      rows.push_back({r.link(), r.sec(), r[col::kStage], r[col::kDischarge], r[col::kThalweg]});
  return rows;
}

// Point series rows: elapsed time, stage, discharge.
struct Sample {
  double t, y, q;
};
std::vector<Sample> series(const CaseRun& r, const std::string& file) {
  namespace col = testing::series_column;
  std::vector<Sample> out;
  for (const testing::ListingLine& l : testing::point_series(r.file(file)))
    out.push_back({l[col::kTime], l[col::kStage], l[col::kDischarge]});
  return out;
}

// Normal depth of the 100-ft rectangular channel of the decks: a wide channel, each strip's
// hydraulic radius its depth, Q = 1.486/n b y^(5/3) S^(1/2).
double normal_depth(double Q, double n, double b, double S) {
  return std::pow(Q * n / (1.486 * b * std::sqrt(S)), 0.6);
}

// The channel's stage at `miles` upstream of an outlet at stage y0 above bed 100 ft, by RK4
// on dy/dx = (Sf - S0)/(1 - Fr^2) in small steps (gravity 32.2 ft/s2, as the profiles use).
double backwater_depth(double Q, double n, double b, double S0, double y0, double miles) {
  auto slope = [&](double y) {
    const double A = b * y;
    const double K = 1.486 / n * A * std::pow(y, 2.0 / 3.0);
    const double Sf = (Q / K) * (Q / K);
    const double Fr2 = Q * Q * b / (32.2 * A * A * A);
    return (Sf - S0) / (1.0 - Fr2);
  };
  return testing::flow::rk4(slope, y0, miles * 5280.0, 2000);
}

constexpr double kQ = 1000.0, kN = 0.03, kB = 100.0, kS = 0.001;

// Uniform flow: the outlet at the normal depth, every section follows at the normal depth
// and carries the inflow; the table prints at its print time only, the step line otherwise.
TEST(TimeLoopCase, UniformFlowAtTheNormalDepthEverywhere) {
  const double yn = normal_depth(kQ, kN, kB, kS);
  ASSERT_NEAR(yn, 3.041, 0.001);
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("loop_uniform", release);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
    EXPECT_TRUE(has(r.console, " water computation convergence, at it=    1iter=    1\n"));
    const std::string listing = r.file("main.out");
    EXPECT_TRUE(has(listing,
                    "\n\n\n                             END OF SIMULATION\n"
                    "                             -----------------\n"));
    EXPECT_EQ(count(listing, "tTIME="), 1);
    EXPECT_TRUE(has(listing, "1                            IT=   3 tTIME=    2. ITHYD=   0"));
    for (int it : {1, 2, 4, 5})
      EXPECT_TRUE(has(listing, "IT=   " + std::to_string(it) +
                                   " ttIME=    " + std::to_string(it - 1) + ". ITHYD=   0"));
    const std::vector<Row> rows = table_rows(listing);
    ASSERT_EQ(rows.size(), 21u);
    for (const Row& row : rows) {
      EXPECT_NEAR(row.stage - row.bed, yn, 0.012) << "section " << row.sec;
      EXPECT_EQ(row.q, kQ);
    }
    // A row per pass, elapsed times 0 to 4, at both ends of the link.
    for (const char* f : {"point1.out", "point2.out"}) {
      const std::vector<Sample> s = series(r, f);
      ASSERT_EQ(s.size(), 5u) << f;
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(s[k].t, k);
        EXPECT_EQ(s[k].q, kQ);
      }
    }
    EXPECT_TRUE(has(r.file("point2.out"),
                    "LINK,I,nstube,iunst,isedi,iso,ised,ttend,tnal\n"
                    "   1  21   3   4   0   0   9      4.      2.   50.00\n"));
    // Envelopes hold the run's stages; the gradation files their headers and a row each.
    const std::vector<std::string> env = lines_of(r.file("envel.out"));
    ASSERT_EQ(env.size(), 22u);
    EXPECT_EQ(env[0], "link,insec, isec,  distance   ymax, talwegmin   velmax   stage_grow_rate");
    EXPECT_NEAR(field(env[21], 26, 10) - field(env[21], 36, 10), yn, 0.012);
    for (const char* f : {"grad0.out", "grad1.out"}) EXPECT_EQ(lines_of(r.file(f)).size(), 24u);
    EXPECT_TRUE(has(r.file("grad0.out"),
                    " start link  sec   d50(mm)  size fraction------\n"
                    "nstube,iunst,isedi,iso,ised,ttend,tnalt\n"));
  }
}

// An M1 backwater curve behind an outlet raised 3 ft above the normal depth matches an
// independent integration at every printed section.
TEST(TimeLoopCase, BackwaterCurveMatchesAnIndependentIntegration) {
  const double y0 = normal_depth(kQ, kN, kB, kS) + 3.0;
  const CaseRun r = run_edited(
      "loop_uniform", {{"BD    0.    60.0 1000.00  103.04", "BD    0.    60.0 1000.00  106.04"},
                       {"BD   20.    60.0 1000.00  103.04", "BD   20.    60.0 1000.00  106.04"}});
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<Row> rows = table_rows(r.file("main.out"));
  ASSERT_EQ(rows.size(), 21u);
  for (const Row& row : rows) {
    const double want = backwater_depth(kQ, kN, kB, kS, 106.04 - 100.0, 0.1 * (row.sec - 1));
    // Each standard step closes to 0.01 ft and hands its error to the next step.
    EXPECT_NEAR(row.stage - row.bed, want, 0.03) << "section " << row.sec;
  }
  // An M1 curve: the depth falls from the outlet's toward the normal depth upstream.
  EXPECT_NEAR(rows[0].stage - rows[0].bed, y0, 0.005);
  for (std::size_t k = 1; k < 8; ++k)
    EXPECT_LT(rows[k].stage - rows[k].bed, rows[k - 1].stage - rows[k - 1].bed);
}

// Two inflow hydrographs meet at a junction: every step the discharges of the two links
// arriving equal the discharge leaving, the three stages there agree, and the outlet
// carries the sum of the inflows interpolated to the step's time.
TEST(TimeLoopCase, JunctionContinuityAndOutletFollowsTheInflows) {
  const CaseRun r = testing::run_case("loop_y");
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<Sample> a = series(r, "point1.out"), b = series(r, "point2.out"),
                            c = series(r, "point3.out"), out = series(r, "point4.out");
  ASSERT_EQ(a.size(), 9u);
  ASSERT_EQ(out.size(), 9u);
  // Records at days 0, 4 and 6: (600, 400), (1000, 500), (800, 900), then constant.
  auto inflow = [](double t, double q0, double q4, double q6) {
    if (t <= 4) return q0 + (q4 - q0) * t / 4;
    if (t <= 6) return q4 + (q6 - q4) * (t - 4) / 2;
    return q6;
  };
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(a[k].t, static_cast<double>(k));
    EXPECT_NEAR(a[k].q, inflow(a[k].t, 600, 1000, 800), 0.05);
    EXPECT_NEAR(b[k].q, inflow(b[k].t, 400, 500, 900), 0.05);
    EXPECT_NEAR(a[k].q + b[k].q, c[k].q, 0.1);
    EXPECT_NEAR(out[k].q, a[k].q + b[k].q, 0.1);
    EXPECT_EQ(a[k].y, c[k].y);
    EXPECT_EQ(b[k].y, c[k].y);
  }
  // Print times 0 and 8: the first and the last pass print the table.
  const std::string listing = r.file("main.out");
  EXPECT_EQ(count(listing, "tTIME="), 2);
  EXPECT_EQ(count(listing, "ttIME="), 7);
}

// Pass counts and simulated times: every pass prints its simulated time, which starts at TBEG
// and follows a time-step change, and the run ends once that time has passed TEND. A linear
// inflow hydrograph (100 cfs a day from 1000 at day 0) shows the simulated time of every pass
// in its discharge.
TEST(TimeLoopCase, PassCountsAndEndTimes) {
  struct Case {
    const char* tm;
    const char* dt;
    std::vector<double> ttime;  // simulated time of each pass
  };
  const std::string step = "DT  999.      1.";
  const Case cases[] = {
      {"TM    0.     10.      1.", "DT  999.      1.", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"TM    5.     10.      1.", "DT  999.      1.", {5, 6, 7, 8, 9, 10}},
      {"TM    0.     10.      1.",
       "DT    3.     0.5",
       {0, 1, 2, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10}},
      {"TM    0.      0.      1.", "DT  999.      1.", {0}},
  };
  for (int release : {38, 36})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.tm) + " " + c.dt + " " + std::to_string(release));
      const CaseRun r =
          run_edited("loop_uniform",
                     {{"TM    0.      4.      1.", c.tm},
                      {step, c.dt},
                      {"BD   20.    60.0 1000.00  103.04", "BD   20.    60.0 3000.00  103.04"}},
                     release);
      ASSERT_EQ(r.status, 0) << r.console;
      const std::vector<Sample> s = series(r, "point1.out");
      ASSERT_EQ(s.size(), c.ttime.size());
      for (std::size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k].t, c.ttime[k]);
        EXPECT_NEAR(s[k].q, 1000.0 + 100.0 * c.ttime[k], 0.05) << "pass " << k + 1;
      }
    }
}

// Boundary records that end before the run does stop it with 777, naming the time needed.
TEST(TimeLoopCase, RecordsEndingEarlyStopWith777) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_edited(
        "loop_uniform", {{"BD   20.    60.0 1000.00  103.04", "BD    2.    60.0 1000.00  103.04"}},
        release);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 777")) << r.console;
    EXPECT_TRUE(has(r.console, "the boundary records end before the simulated time")) << r.console;
    EXPECT_FALSE(has(r.file("main.out"), "END OF SIMULATION"));
    EXPECT_EQ(series(r, "point1.out").size(), 2u);  // the passes at days 0 and 1
  }
}

}  // namespace
}  // namespace corvala
