// One river in English and in metric units (units_ft, units_m: units_decks.py) gives the same
// answers: the same pier hole for every pier-scour method, the same capacity and bed change for
// every transport formula with and without a binding rating cap, and the same normal flow
// under Chezy's law. The metric
// figures are converted to feet here; what stays between them is the rounding of the decks' values
// and of the printed digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/card_fields.h"
#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::Folder;
using testing::lines_of;

constexpr double kFoot = 0.3048;  // m

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first pier-scour depth of the echo log (deck unit), with the bridge and pier switches
// on and the bridge record's method `code`.
double pier_depth(const std::string& folder, int code) {
  Folder f(folder);
  f.edit_main_deck("\nCT     0       0       4       0       1       0",
                   "\nCT     0       0       4       0       1       1");
  f.edit_main_deck("\nBC     0       0       0       0       0       0",
                   "\nBC     0       0       0       0       0       1");
  char method[32];
  std::snprintf(method, sizeof method, "    2.00%8d", code);
  f.write_input("bridge.dat", replaced(f.read("bridge.dat"), "    2.00       5", method));
  const CaseRun r = testing::run_in(f.dir, 38);
  EXPECT_EQ(r.status, 0) << r.console;
  for (const std::string& l : lines_of(r.file("echo.out")))
    if (l.rfind("3.Bridge scouring-depth  ys(m)=", 0) == 0) return testing::field(l, 31, 12);
  ADD_FAILURE() << "no pier-scour depth";
  return 0.0;
}

class PierMethod : public ::testing::TestWithParam<int> {};

// Three piers 2 ft wide in a 3-ft flow at 3.3 ft/s (clear water over sand): the depth each
// method gives in feet, from both decks.
TEST_P(PierMethod, SameHoleInFeetAndMetres) {
  const double ft = pier_depth("units_ft", GetParam());
  const double m = pier_depth("units_m", GetParam());
  EXPECT_GT(ft, 0.0);
  EXPECT_NEAR(m / kFoot, ft, 0.005 * ft) << "English " << ft << " ft, metric " << m << " m";
}

INSTANTIATE_TEST_SUITE_P(Methods, PierMethod, ::testing::Range(1, 20));

struct UnitRun {
  std::vector<double> totals;  // the formula tables' totals, t/d, in the order of the calls
  std::vector<testing::ListingLine> series;  // the point series of network section 6
  std::size_t capped = 0;                    // the sections warning 14 lists
};

// The river of `folder` under transport code `code`; `rating` replaces the deck's rating card
// (AC 1e9, BC 1: a cap far above every load) when given.
UnitRun transport_run(const std::string& folder, int code, int release,
                      const char* rating = nullptr) {
  Folder f(folder);
  char card[32];
  std::snprintf(card, sizeof card, "\nDF%6.2f", static_cast<double>(code));
  std::string sed = replaced(f.read("sed.dat"), "\nDF  3.00", card);
  if (rating != nullptr) sed = replaced(sed, "RC 1.000  1.E+09   1.000", rating);
  f.write_input("sed.dat", sed);
  const CaseRun r = testing::run_in(f.dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  return {testing::capacities(r.file("sed.out")), testing::point_series(r.file("point1.out")),
          testing::warnings(r.file("main.out"), 14).size()};
}

// The bed change of every step at the upstream section 6, summed, in feet from both decks
// (printed to 0.001 ft and 0.001 m).
void expect_same_bed(const UnitRun& ft, const UnitRun& m) {
  ASSERT_EQ(ft.series.size(), m.series.size());
  double bed_ft = 0.0, bed_m = 0.0;
  for (std::size_t i = 0; i < ft.series.size(); ++i) {
    bed_ft += ft.series[i][testing::series_column::kBedChange];
    bed_m += m.series[i][testing::series_column::kBedChange] / kFoot;
  }
  EXPECT_NEAR(bed_m, bed_ft, 0.01 * std::fabs(bed_ft) + 0.01);
}

struct FormulaCase {
  int code;
  double tolerance;  // of the capacities of the first step
};

class TransportFormula : public ::testing::TestWithParam<FormulaCase> {};

// Four days of clear water, 24 formula calls (six sections a step): the first step's
// capacities of every section, and the bed change of every step at the upstream section 6, fed
// clear water (printed to 0.001 ft and 0.001 m).
TEST_P(TransportFormula, SameCapacityAndBedInFeetAndMetres) {
  const FormulaCase c = GetParam();
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const UnitRun ft = transport_run("units_ft", c.code, release);
    const UnitRun m = transport_run("units_m", c.code, release);
    ASSERT_EQ(ft.totals.size(), 24u);
    ASSERT_EQ(m.totals.size(), 24u);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_GT(ft.totals[i], 0.0) << i;
      EXPECT_NEAR(m.totals[i], ft.totals[i], c.tolerance * ft.totals[i]) << "call " << i + 1;
    }
    expect_same_bed(ft, m);
  }
}

// The deck's values in metres are rounded to 0.1 mm and 0.01 m of river station: within
// 0.2 % for most formulas; 0.5 % for those with the steepest powers of the stage (van Rijn's
// bed load, Parker's) and for Schoklitch's 1934/35 form, whose classes near their critical
// discharge carry the rounding in a small excess; 1 % for Parker's near its threshold at the
// upstream section.
constexpr FormulaCase kFormulaCases[] = {
    {1, 0.002},  {2, 0.002},  {3, 0.002},  {4, 0.002},  {5, 0.002},  {6, 0.005},  {7, 0.005},
    {8, 0.002},  {9, 0.002},  {10, 0.002}, {11, 0.005}, {12, 0.002}, {13, 0.01},  {14, 0.002},
    {15, 0.002}, {16, 0.002}, {17, 0.002}, {18, 0.002}, {19, 0.002}, {20, 0.002}, {21, 0.002},
    {22, 0.002}, {23, 0.002}, {24, 0.002}, {25, 0.002}, {26, 0.002}};

INSTANTIATE_TEST_SUITE_P(Formulas, TransportFormula, ::testing::ValuesIn(kFormulaCases),
                         [](const ::testing::TestParamInfo<FormulaCase>& i) {
                           return "code" + std::to_string(i.param.code);
                         });

// Release 3.8's rating cap on the same river, one rating in both decks: 1e-4 Q^1.5 t/d with Q
// in cfs is 0.020986 Q^1.5 with Q in m3/s (the cap reads the discharge in the deck's unit, as
// the rating does). A class above 100 times its share (45 t/d at 1000 cfs) takes the share: the
// first step's capacities and the bed change at section 6 agree as without the cap, and the
// cap holds the same sections in both decks (every section: every code carries more than
// 45 t/d in some class).
class CappedFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(CappedFormula, SameCapacityAndBedInFeetAndMetres) {
  const FormulaCase c = GetParam();
  const UnitRun ft = transport_run("units_ft", c.code, 38, "RC 1.000  1.E-04   1.500");
  const UnitRun m = transport_run("units_m", c.code, 38, "RC 1.0000.020986   1.500");
  ASSERT_EQ(ft.totals.size(), 24u);
  ASSERT_EQ(m.totals.size(), 24u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_GT(ft.totals[i], 0.0) << i;
    EXPECT_NEAR(m.totals[i], ft.totals[i], c.tolerance * ft.totals[i]) << "call " << i + 1;
  }
  EXPECT_EQ(ft.capped, 6u);
  EXPECT_EQ(m.capped, ft.capped);
  expect_same_bed(ft, m);
}

INSTANTIATE_TEST_SUITE_P(Formulas, CappedFormula, ::testing::ValuesIn(kFormulaCases),
                         [](const ::testing::TestParamInfo<FormulaCase>& i) {
                           return "code" + std::to_string(i.param.code);
                         });

// The section of both decks in feet (height above the bed, station), its slope and discharge.
constexpr double kShape[][2] = {{10.0, 0.0},   {0.10, 5.0},   {0.05, 55.0}, {0.0, 100.0},
                                {0.04, 145.0}, {0.10, 195.0}, {10.0, 200.0}};
constexpr double kSlope = 0.001, kCfs = 1000.0;

// Area and wetted perimeter (ft2, ft) of the section at depth y (ft) above its lowest point.
void area_perimeter(double y, double& A, double& P) {
  A = P = 0.0;
  for (std::size_t k = 0; k + 1 < std::size(kShape); ++k) {
    const double d0 = y - kShape[k][0], d1 = y - kShape[k + 1][0];
    if (d0 <= 0.0 && d1 <= 0.0) continue;
    const double wet = d0 > 0.0 && d1 > 0.0 ? 1.0 : std::max(d0, d1) / std::fabs(d1 - d0);
    const double dx = kShape[k + 1][1] - kShape[k][1], dz = kShape[k + 1][0] - kShape[k][0];
    A += dx * wet * (std::max(d0, 0.0) + std::max(d1, 0.0)) / 2.0;
    P += std::hypot(dx, dz) * wet;
  }
}

// Normal depth (ft) and velocity (ft/s) of the whole section from Q = A C (R S)^(1/2).
void chezy_normal_flow(double C, double& y, double& V) {
  double lo = 0.1, hi = 9.0, A = 0.0, P = 0.0;
  for (int k = 0; k < 60; ++k) {
    y = 0.5 * (lo + hi);
    area_perimeter(y, A, P);
    (A * C * std::sqrt(A / P * kSlope) > kCfs ? hi : lo) = y;
  }
  V = C * std::sqrt(A / P * kSlope);
}

struct ChezyCase {
  const char* folder;
  const char* typed;  // the roughness field of the section cards: C in the deck's unit
  double u;           // the deck's length unit in ft
};

// Both decks under Chezy's law with C = 62 ft^(1/2)/s (34.229 m^(1/2)/s): the outlet stage
// lies within 0.01 ft of the normal depth, so the upstream section 6 flows at it. Its depth
// and velocity at the start, printed to 0.01 and 0.001 of the deck's unit, against the
// closed form (whose whole-section radius the strip-wise conveyance differs from by 0.3 %).
TEST(ChezyLaw, SameNormalFlowInFeetAndMetres) {
  const ChezyCase cases[] = {{"units_ft", "  62.000", 1.0}, {"units_m", "  34.229", kFoot}};
  double y_n = 0.0, V_n = 0.0;
  chezy_normal_flow(62.0, y_n, V_n);
  const testing::Column kRoughness{25, 8}, kVelocity{33, 8};
  for (int release : {38, 36})
    for (const ChezyCase& c : cases) {
      SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(release));
      Folder f(c.folder);
      f.edit_main_deck("       0       0       0       0\nC   TBEG",
                       "       0       0       0       1\nC   TBEG");
      std::string deck = f.read("main.dat");
      for (std::size_t at; (at = deck.find("   0.030   1.000")) != std::string::npos;)
        deck.replace(at, 8, c.typed);
      f.write_input("main.dat", deck);
      const CaseRun r = testing::run_in(f.dir, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const auto rows = testing::point_series(r.file("point1.out"));
      ASSERT_FALSE(rows.empty());
      const testing::ListingLine& row = rows.front();
      EXPECT_EQ(row.text(kRoughness), c.typed);  // the deck's C, in the deck's unit
      const double depth =
          (row[testing::series_column::kStage] - row[testing::series_column::kThalweg]) / c.u;
      EXPECT_NEAR(depth, y_n, 0.01 / c.u + 0.01) << "normal depth " << y_n << " ft";
      EXPECT_NEAR(row[kVelocity] / c.u, V_n, 0.005 * V_n) << "C (R S)^(1/2) " << V_n << " ft/s";
    }
}

// Both decks under Chezy's law with the roughness recomputed from the flow and the bed
// (IFFACT 1) and scaled as 1.5 C^0.9 in feet: the metric deck's coefficient is the same law's
// in its own unit, 1.5 x 0.3048^0.05 = 1.413. Depth, velocity and the printed C at the
// upstream section, every step of the four days, agree within the printed rounding.
TEST(ChezyLaw, RoughnessScalingGivesTheSameRiverInFeetAndMetres) {
  const ChezyCase cases[] = {{"units_ft", "  62.000", 1.0}, {"units_m", "  34.229", kFoot}};
  const char* cfric[] = {"   1.500", "   1.413"};
  const testing::Column kRoughness{25, 8}, kVelocity{33, 8};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    std::vector<testing::ListingLine> rows[2];
    for (int u = 0; u < 2; ++u) {
      Folder f(cases[u].folder);
      f.edit_main_deck("       0       0       0       0\nC   TBEG",
                       "       0       0       0       1\nC   TBEG");
      f.edit_main_deck("\nIT    20       0", "\nIT    20       1");
      f.edit_main_deck("   1.000   1.000\n", std::string(cfric[u]) + "   0.900\n");
      std::string deck = f.read("main.dat");
      for (std::size_t at; (at = deck.find("   0.030   1.000")) != std::string::npos;)
        deck.replace(at, 8, cases[u].typed);
      f.write_input("main.dat", deck);
      const CaseRun r = testing::run_in(f.dir, release);
      ASSERT_EQ(r.status, 0) << r.console;
      rows[u] = testing::point_series(r.file("point1.out"));
    }
    ASSERT_EQ(rows[0].size(), rows[1].size());
    ASSERT_GE(rows[0].size(), 4u);
    for (std::size_t k = 0; k < rows[0].size(); ++k) {
      const testing::ListingLine &ft = rows[0][k], &m = rows[1][k];
      auto depth = [](const testing::ListingLine& row) {
        return row[testing::series_column::kStage] - row[testing::series_column::kThalweg];
      };
      EXPECT_NEAR(depth(m) / kFoot, depth(ft), 0.01 / kFoot + 0.01) << k << "\n"
                                                                    << ft.line << "\n"
                                                                    << m.line;
      EXPECT_NEAR(m[kVelocity] / kFoot, ft[kVelocity], 0.003 * ft[kVelocity]) << k;
      EXPECT_NEAR(m[kRoughness] / std::sqrt(kFoot), ft[kRoughness], 0.002 * ft[kRoughness])
          << k << "\n"
          << ft.line << "\n"
          << m.line;
    }
  }
}

// The suspended concentrations of the river with the bed exchange on (ISO 1, IPROC 7) and no
// sediment in the water at the start or at the inflow, block by block of the concentration file
// (days 0, 1, 2 and 4): what the water holds is the pick-up the bed gives against the
// deposition, a ratio of volumes, the same from both decks.
std::vector<std::vector<double>> exchange_concentrations(const std::string& folder, int release) {
  Folder f(folder);
  const std::string iunit = folder == "units_m" ? "1" : "0";
  f.edit_main_deck("\nSW     3       1       " + iunit + "       0       1",
                   "\nSW     3       1       " + iunit + "       1       7");
  std::string sus = "S1SUSPENDED LOAD DECK\nS2BED EXCHANGE\nS3CLEAR WATER\nC  SECTIONS\n";
  for (int I = 1; I <= 6; ++I) {
    char card[32];
    std::snprintf(card, sizeof card, "SS%6d%8d\n", I < 6 ? 1 : -1, I);
    sus += card;
  }
  f.write_input("sus.dat", sus + "C  RECORDS\nSR  0.00    0.00\nSR100.00    0.00\n");
  const CaseRun r = testing::run_in(f.dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  std::vector<std::vector<double>> out;
  for (const testing::ConcentrationBlock& b : testing::concentration_blocks(r.file("conc.out"))) {
    out.emplace_back();
    for (const auto& [section, tubes] : b)
      for (const auto& tube : tubes) out.back().insert(out.back().end(), tube.begin(), tube.end());
  }
  return out;
}

// Water that starts and enters clear holds only what the bed gives it. Every class finer than
// 2 mm is picked up, to 1.2e-3 near the outlet on the first day, and the two decks agree within
// 1 % on days 1 and 2 (0.6 % measured: the exchange of a class near its own threshold of motion
// takes the deck's rounding in metres to a power of 1.5). By day 4 the clear water has dug 1.8
// to 3.2 ft into the bed, the same in both decks to the hundredth of a foot, down to where its
// coarser classes barely move: there the steep stage carries the rounding further, and the classes
// agree within 25 % (the largest, above a tenth of the largest concentration, within 6 %). Both
// releases.
TEST(SuspendedExchange, SamePickUpInFeetAndMetres) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const std::vector<std::vector<double>> ft = exchange_concentrations("units_ft", release);
    const std::vector<std::vector<double>> m = exchange_concentrations("units_m", release);
    ASSERT_EQ(ft.size(), 4u);
    ASSERT_EQ(m.size(), ft.size());
    for (std::size_t b = 1; b < ft.size(); ++b) {
      ASSERT_EQ(ft[b].size(), 42u);  // six sections of seven classes
      ASSERT_EQ(m[b].size(), ft[b].size());
      const double most = *std::max_element(ft[b].begin(), ft[b].end());
      EXPECT_GT(most, 1.0e-4);
      for (std::size_t i = 0; i < ft[b].size(); ++i) {
        const double within = b < 3 ? 0.01 : (ft[b][i] > 0.1 * most ? 0.06 : 0.25);
        EXPECT_NEAR(m[b][i], ft[b][i], within * ft[b][i] + 1e-9) << b << " " << i;
      }
    }
  }
}

// The bridge of three piers, with section 104 surveyed at a face of each pier (29, 51 and 71
// ft; 8.8392, 15.5448 and 21.6408 m): a survey point at a face gives way to the pier's edge
// points in both decks, so the bridge section holds the same points, in feet as in metres.
testing::Shape bridge_section(const std::string& folder, const char* section, int release) {
  Folder f(folder);
  const bool metric = folder == "units_m";
  f.edit_main_deck("\nBC     0       0       0       0       0       0",
                   "\nBC     0       0       0       0       0       1");
  const std::string header = metric ? "XS   104       7 30.9628" : "XS   104       7101.5840";
  std::string deck = f.read("main.dat");
  const std::size_t at = deck.find(header);
  EXPECT_NE(at, std::string::npos);
  if (at == std::string::npos) return {};
  const std::size_t end = deck.find("\nXS", at);
  deck.replace(at, end - at, section);
  f.write_input("main.dat", deck);
  const CaseRun r = testing::run_in(f.dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  for (const auto& block : testing::section_blocks(r.file("geometry.out")))
    for (const auto& [label, shape] : block.sections)
      if (label == 104) return shape;
  ADD_FAILURE() << "no section 104 in geometry.out";
  return {};
}

class BridgeSection : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, BridgeSection, ::testing::Values(38, 36));

TEST_P(BridgeSection, SamePointsInFeetAndMetres) {
  const testing::Shape ft = bridge_section(
      "units_ft",
      "XS   104      10101.5840    1.00     0.0     0.0     0.0     0.0     0.0\n"
      "XP10.000  0.0000  0.1000  5.0000  0.0800 29.0000  0.0600 51.0000  0.0500 55.0000\n"
      "XP 0.030 71.0000  0.0000100.0000  0.0400145.0000  0.1000195.0000 10.0000200.0000",
      GetParam());
  const testing::Shape m = bridge_section(
      "units_m",
      "XS   104      10 30.9628    1.00     0.0     0.0     0.0     0.0     0.0\n"
      "XP 3.048  0.0000  0.0305  1.5240  0.0244  8.8392  0.0183 15.5448  0.0152 16.7640\n"
      "XP 0.009 21.6408  0.0000 30.4800  0.0122 44.1960  0.0305 59.4360  3.0480 60.9600",
      GetParam());
  // Ten survey points, three of them at faces, and four edge points for each pier.
  EXPECT_EQ(ft.size(), 19u);
  ASSERT_EQ(m.size(), ft.size());
  for (std::size_t k = 0; k < ft.size(); ++k) {
    EXPECT_NEAR(m[k].second / kFoot, ft[k].second, 0.02) << "station of point " << k + 1;
    // The first elevation of a point record has one decimal: 0.05 m and 0.05 ft.
    EXPECT_NEAR(m[k].first / kFoot, ft[k].first, 0.22) << "elevation of point " << k + 1;
  }
}

}  // namespace
}  // namespace corvala
