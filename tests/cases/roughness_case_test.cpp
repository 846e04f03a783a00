// Roughness following the flow, run through the programs: a flood rising twentyfold in one
// prismatic gravel link (tests/cases/roughness), its printed FFACT against uniform flow worked
// out by roughness/roughness_case_reference.py, and every roughness code in a run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::has;

// A print-table row: the fields the roughness formulas read and the FFACT printed.
struct Row {
  int sec;
  double stage, q, rh, bed, sf;
  std::string ffact;  // as printed (F6.3): "******" when the value does not fit
};

// The rows of link 1 of every print table.
std::vector<std::vector<Row>> print_tables(const std::string& listing) {
  namespace col = testing::print_column;
  std::vector<std::vector<Row>> tables;
  for (const testing::PrintTable& t : testing::print_tables(listing)) {
    tables.emplace_back();
    for (const testing::PrintRow& r : t.rows)
      if (r.link() == 1)
        tables.back().push_back({r.sec(), r[col::kStage], r[col::kDischarge],
                                 r[col::kHydraulicRadius], r[col::kThalweg], r[col::kFriction],
                                 r.text(col::kRoughness)});
  }
  return tables;
}

using Edits = testing::DeckEdits;

// The roughness flood with records of its main deck replaced.
CaseRun run_edited(const Edits& edits, int release) {
  return testing::run_edited("roughness", edits, release);
}

// The roughness code and the hydraulic mode of the deck replaced.
Edits code_and_mode(int iffact, int iunst) {
  char code[32], mode[32];
  std::snprintf(code, sizeof code, "IT    20%8d       1", iffact);
  std::snprintf(mode, sizeof mode, "CT     0       0%8d", iunst);
  return {{"IT    20       9       1", code}, {"CT     0       0       0", mode}};
}

void expect_finished(const CaseRun& r) {
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
  EXPECT_TRUE(has(r.file("main.out"), "END OF SIMULATION"));
  for (const char* f : {"main.out", "point1.out", "sed.out"}) {
    const std::string text = r.file(f);
    EXPECT_FALSE(has(text, "NaN") || has(text, "nan") || has(text, "NAN")) << f;
  }
}

// Uniform flow with n = 0.39 S^0.38 R^-0.16 (roughness/roughness_case_reference.txt):
// discharge, normal depth, hydraulic radius, n.
struct Uniform {
  double q, depth, rh, n;
};
constexpr Uniform kUniform[] = {
    {200.0, 1.1171, 1.0929, 0.02785},
    {600.0, 2.0550, 1.9745, 0.02534},
    {1800.0, 3.8052, 3.5383, 0.02308},
    {4000.0, 5.9967, 5.3598, 0.02160},
};

// n of the uniform flow at discharge q, log-log between the entries of the table.
double uniform_n(double q) {
  std::size_t k = 1;
  while (k + 1 < std::size(kUniform) && q > kUniform[k].q) ++k;
  const Uniform& a = kUniform[k - 1];
  const Uniform& b = kUniform[k];
  const double t = std::log(q / a.q) / std::log(b.q / a.q);
  return a.n * std::pow(b.n / a.n, t);
}

// The flood rises from 200 to 4000 cfs over days 1 to 4; FFACT is printed every day. The
// roughness of relative depth and slope (code 9) falls as the flow deepens, every printed
// value is the formula of the row's own hydraulic radius and friction slope, and along the
// middle of the link (near uniform flow) it is the uniform-flow roughness of the independent
// script.
TEST(RoughnessCase, PrintedRoughnessFollowsTheFlood) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("roughness", release);
    expect_finished(r);
    const std::vector<std::vector<Row>> tables = print_tables(r.file("main.out"));
    ASSERT_EQ(tables.size(), 5u);
    std::vector<double> middle;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      SCOPED_TRACE("print time " + std::to_string(t + 1));
      ASSERT_EQ(tables[t].size(), 11u);
      for (const Row& row : tables[t]) {
        // Three printed decimals, and RH printed to 0.005 ft.
        const double n = 0.39 * std::pow(row.sf, 0.38) * std::pow(row.rh, -0.16);
        EXPECT_NEAR(std::stod(row.ffact), n, 0.0008) << "section " << row.sec;
      }
      const Row& mid = tables[t][5];
      EXPECT_NEAR(std::stod(mid.ffact), uniform_n(mid.q), 0.0008) << mid.q;
      middle.push_back(std::stod(mid.ffact));
    }
    // Before the flood the whole link is at the normal depth of its own roughness.
    EXPECT_NEAR(tables[0][5].stage - tables[0][5].bed, kUniform[0].depth, 0.02);
    for (std::size_t t = 1; t < 4; ++t) EXPECT_LT(middle[t], middle[t - 1]);
    EXPECT_GE(middle[0] - middle[4], 0.005);
  }
}

// Every roughness code runs the flood to its end in both programs, each printed FFACT a
// positive number that fits its field, and the code moves it off the deck's 0.030.
TEST(RoughnessCase, EveryCodeRunsTheFloodToItsEnd) {
  for (int release : {38, 36}) {
    for (int code = 1; code <= 21; ++code) {
      SCOPED_TRACE(std::to_string(release) + " IFFACT " + std::to_string(code));
      // The slope-and-velocity roughness (16) is the friction law solved for n: fed with the
      // friction slope of the previous solution inside the unsteady iterations it drifts
      // without bound, so it runs the water-surface mode, one update after each sediment step.
      // So does the regime roughness of code 19, under which the unsteady solution of the
      // second pass leaves a section below its bed (an honest stop 1984).
      const bool ws = code == 16 || code == 19;
      const CaseRun r = run_edited(code_and_mode(code, ws ? 4 : 0), release);
      expect_finished(r);
      const std::vector<std::vector<Row>> tables = print_tables(r.file("main.out"));
      ASSERT_EQ(tables.size(), 5u);
      bool moved = false;
      for (const std::vector<Row>& table : tables) {
        ASSERT_EQ(table.size(), 11u);
        for (const Row& row : table) {
          ASSERT_EQ(row.ffact.find('*'), std::string::npos) << "section " << row.sec;
          const double n = std::stod(row.ffact);
          EXPECT_GT(n, 0.0) << "section " << row.sec;
          moved = moved || row.ffact != " 0.030";
        }
      }
      EXPECT_TRUE(moved);
    }
  }
}

// Water over the flood in steps of 0.05 day, the table printed every step: from the first
// network solution on, the storage of the link (stage and bed of every section, the area of
// the deck's section y (100 + y/60), trapezoids between sections 528 ft apart) changes by the
// inflow less the outflow, weighted 0.7 at the new and 0.3 at the old time (THETA).
TEST(RoughnessCase, WaterIsConservedThroughTheFlood) {
  const CaseRun r = run_edited(
      {{"TM    0.      5.      1.", "TM    0.      5.    0.05"},
       {"PR     0       0       0       0       0       0       0       0       0       0",
        "PR     0       0       0       0       0       0       0       0       0       1"}},
      38);
  expect_finished(r);
  const std::vector<std::vector<Row>> tables = print_tables(r.file("main.out"));
  ASSERT_EQ(tables.size(), 101u);
  auto storage = [](const std::vector<Row>& t) {
    auto area = [](double y) { return y * (100.0 + y / 60.0); };
    double v = 0.0;
    for (std::size_t i = 0; i + 1 < t.size(); ++i)
      v += 0.5 * (area(t[i].stage - t[i].bed) + area(t[i + 1].stage - t[i + 1].bed)) * 528.0;
    return v;
  };
  // Section 11 takes the inflow, section 1 gives the outflow.
  auto net = [](const std::vector<Row>& t) { return t.back().q - t.front().q; };
  const double dt = 0.05 * 86400.0;
  double flux = 0.0;
  for (std::size_t k = 2; k < tables.size(); ++k)
    flux += dt * (0.7 * net(tables[k]) + 0.3 * net(tables[k - 1]));
  const double change = storage(tables.back()) - storage(tables[1]);
  EXPECT_GT(change, 2.0e6);  // the link fills by some 5 ft
  EXPECT_NEAR(change, flux, 1.0e-3 * change);
}

// The same flood under the steady network solution: with its discharges fixed by the inflow
// the iteration goes on until the stages settle, so every print shows uniform flow (friction
// slope equal to the bed slope of 0.001); held to two iterations it says it did not converge.
TEST(RoughnessCase, SteadyFloodSettlesToUniformFlow) {
  for (int release : {38, 36}) {
    const CaseRun r = run_edited(code_and_mode(1, 2), release);
    expect_finished(r);
    const std::vector<std::vector<Row>> tables = print_tables(r.file("main.out"));
    ASSERT_GE(tables.size(), 4u) << release;
    for (std::size_t k = 1; k < tables.size(); ++k)
      for (const Row& row : tables[k])
        if (row.sec >= 2) {
          EXPECT_NEAR(row.sf, 1.0e-3, 3.0e-5) << release << " " << k << " " << row.sec;
        }
    EXPECT_FALSE(has(r.file("main.out"), "WARNING NO. 56"));
    const CaseRun held = run_edited({{"IT    20       9       1", "IT     2       1       1"},
                                     {"CT     0       0       0", "CT     0       0       2"}},
                                    release);
    EXPECT_TRUE(has(held.file("main.out"), "WARNING NO. 56")) << release;
  }
}

}  // namespace
}  // namespace corvala
