// The series a boundary record holds and where the records end, through both programs.
// A node's sediment load stands in the series after its discharge series; the records hold
// that series too where no node names a higher one: the river example with its outlet on
// normal flow (no stage series after the loads) routes its tributary's load as with the stage
// series kept, and a metric network whose last inflow node's load is the last series routes it
// exactly as the same deck whose records carry a further series. A record that ends before a
// series a node takes from it stops the run naming the node (error 1); text after the values
// a record holds is named once per deck (warning 28). The run's last pass, up to half a step
// after the end time, takes the last record's values when it lies after it (warning 39).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "input/network_decks.h"
#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::Folder;
using testing::has;

class BoundarySeries : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, BoundarySeries, ::testing::Values(38, 36));

// Thalweg lowering DEG (ft) of a section in the last print table of a listing.
double lowering(const std::string& listing, int link, int sec) {
  const std::vector<testing::PrintTable> tables = testing::print_tables(listing);
  if (tables.empty()) return 1e9;
  for (const testing::PrintRow& row : tables.back().rows)
    if (row.link() == link && row.sec() == sec) return row[testing::print_column::kLowering];
  return 1e9;
}

// A scratch copy of examples/river with the first occurrence of each text replaced in its
// main deck, then in its sediment deck, run by the program of `release`.
CaseRun run_river(const testing::DeckEdits& main, const testing::DeckEdits& sed, int release) {
  Folder f("examples/river");
  for (const auto& [file, edits] : {std::pair{"river.hyd", main}, std::pair{"river.sed", sed}}) {
    std::string text = f.read(file);
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    f.write_input(file, text);
  }
  return testing::run_in(f.dir, release);
}

// examples/river with its outlet (node 5) on normal flow and no stage series: the records then
// hold four series, the last of them node 2's load. The tributary (link 2) scours its top
// section as with the stage series kept (0.07 ft); without its load it would scour 0.35 ft.
// The outlet's old stage value, now beyond the four series, is named by warning 28. The same
// with loads from the rating curves (ITRIB 1, NINQS -1, AC 0.005): the records hold three
// series, node 2's rated load fills series 4 and the tributary deposits 0.04 ft at its top
// (release 3.6, without the rating cap: 0.03 ft) as with the stage series kept (without the
// load it would scour).
TEST_P(BoundarySeries, RiverOutletOnNormalFlowCarriesTheTributaryLoad) {
  const testing::DeckEdits normal_flow = {{"ND    -5       2      -5", "ND    -5       2       0"},
                                          {"BC     0       0", "BC     1       0"}};
  const testing::DeckEdits rated = {
      {"CT     0", "CT     1"},
      {"ND     1       0       1       0       1", "ND     1       0       1       0      -1"},
      {"ND     2       0       3       0       1", "ND     2       0       3       0      -1"}};
  testing::DeckEdits rated_normal = rated;
  rated_normal.insert(rated_normal.end(), normal_flow.begin(), normal_flow.end());
  const testing::DeckEdits small_ratings = {{"RC 1.000  5.0000", "RC 1.000  0.0050"},
                                            {"RC 2.000  5.0000", "RC 2.000  0.0050"},
                                            {"RC 3.000  5.0000", "RC 3.000  0.0050"},
                                            {"RC 4.000  5.0000", "RC 4.000  0.0050"}};
  struct Case {
    const char* what;
    testing::DeckEdits kept, normal, sed;
    double lowering38, lowering36;  // ft, at the top of the tributary with the stage series
    int unread;                     // first column of the record's text beyond its series
  };
  const Case cases[] = {{"loads on the records", {}, normal_flow, {}, 0.07, 0.07, 51},
                        {"rated loads", rated, rated_normal, small_ratings, -0.04, -0.03, 43}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CaseRun kept = run_river(c.kept, c.sed, GetParam());
    ASSERT_EQ(kept.status, 0) << kept.console;
    const CaseRun normal = run_river(c.normal, c.sed, GetParam());
    ASSERT_EQ(normal.status, 0) << normal.console;
    const double with_series = lowering(kept.file("river.out"), 2, 4);
    EXPECT_NEAR(with_series, GetParam() == 38 ? c.lowering38 : c.lowering36, 0.02);
    EXPECT_NEAR(lowering(normal.file("river.out"), 2, 4), with_series, 0.02);
    // The first boundary record (record 167 of the deck) holds the old stage in columns 51-56,
    // and a rating run's records the unread load of node 2 before it.
    const std::vector<testing::WarningLine> w28 = testing::warnings(normal.file("river.out"), 28);
    ASSERT_EQ(w28.size(), 1u);
    EXPECT_EQ(w28[0].id1, 167);
    EXPECT_EQ(w28[0].id2, c.unread);
    EXPECT_EQ(w28[0].param, 56.0);
    EXPECT_TRUE(has(normal.console, "record 167, columns " + std::to_string(c.unread) + "-56"))
        << normal.console;
  }
}

// tests/cases/outlet_free (metric, two branches and a stem, an outlet without a stage series)
// with sediment routing and a load of 40 t/day at node 2, whose discharge is series 2, the
// last one a node names: the load is series 3. `ninqs` is node 2's NINQS; `load` the text of
// the load field appended to every boundary record.
Folder sediment_network(const std::string& ninqs, const std::string& load) {
  Folder f("outlet_free");
  f.edit_main_deck("IT    20       0       0", "IT    20       0       1");
  f.edit_main_deck("ND     2       0       2       0       0",
                   "ND     2       0       2       0" + ninqs);
  std::string main = f.read("main.dat");
  std::vector<std::string> lines = testing::lines_of(main);
  main.clear();
  for (std::string& l : lines) main += l + (l.rfind("BD", 0) == 0 ? load : "") + "\n";
  f.write_input("main.dat", main);
  f.write_input("sed.dat",
                "S1NETWORK CASE SEDIMENT DECK\nS2TWO SAND CLASSES\nS3ONE TRIBUTARY LOAD\n"
                "C  PRINT LEVEL\nPL  0.00\nC  NUMBER OF STREAM TUBES\nNT  1.00\n"
                "C  SEDIMENT SUB-STEPS\nNS  2.00\nC  TRANSPORT FORMULA, ACTIVE LAYER\n"
                "DF  9.00   50.00\nC  NUMBER OF SIZE CLASSES\nNF  2.00\n"
                "C  SIZE CLASSES: LOWER AND UPPER BOUND (MM)\nSC  0.25    0.50\nSC  0.50    1.00\n"
                "C  BED MATERIAL: TYPE, CUMULATIVE FRACTIONS\nBM    -1    0.00    0.50    1.00\n"
                "C  TRIBUTARY INFLOW: NODE, TYPE, CUMULATIVE FRACTIONS\n"
                "TR    -2       1    0.00    0.50    1.00\n"
                "C  RATING COEFFICIENTS PER LINK: (LINK), AC, BC, TEST\n"
                "RC 1.000  0.0100   1.500   0.000\nRC 2.000  0.0100   1.500   0.000\n"
                "RC 3.000  0.0100   1.500   0.000\n");
  return f;
}

// The load series is the last series of the records: routed exactly as by the same deck whose
// node 2 names series 3 itself (NINQS 3), for which the records always held it.
TEST_P(BoundarySeries, MetricNetworkRoutesTheLoadOfTheLastSeries) {
  Folder last = sediment_network("       1", "   40.00");
  Folder held = sediment_network("       3", "   40.00");
  const CaseRun a = testing::run_in(last.dir, GetParam());
  const CaseRun b = testing::run_in(held.dir, GetParam());
  ASSERT_EQ(a.status, 0) << a.console;
  ASSERT_EQ(b.status, 0) << b.console;
  EXPECT_TRUE(has(a.file("echo.out"), "qtrib(ft**3)="));
  EXPECT_TRUE(a.file("geometry.out") == b.file("geometry.out"));
  EXPECT_TRUE(a.file("point3.out") == b.file("point3.out"));
  // The branch that takes the load (link 2) has a bed of its own: not the bed of a run without
  // the load.
  Folder none = sediment_network("       1", "    0.00");
  const CaseRun c = testing::run_in(none.dir, GetParam());
  ASSERT_EQ(c.status, 0) << c.console;
  EXPECT_FALSE(a.file("point3.out") == c.file("point3.out"));
}

// A tributary card with a fraction more than the two classes take (four values for three
// bounds) loses it: warning 28 names the card and its columns once, and the run goes on.
TEST_P(BoundarySeries, AFractionBeyondTheTributaryCardIsNamed) {
  Folder f = sediment_network("       1", "   40.00");
  std::string sed = f.read("sed.dat");
  const std::string card = "TR    -2       1    0.00    0.50    1.00";
  sed.replace(sed.find(card), card.size(), card + "    1.00");
  f.write_input("sed.dat", sed);
  const CaseRun r = testing::run_in(f.dir, GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<testing::WarningLine> w28 = testing::warnings(r.file("main.out"), 28);
  ASSERT_EQ(w28.size(), 1u);
  EXPECT_EQ(w28[0].id1, 20);
  EXPECT_EQ(w28[0].id2, 45);
  EXPECT_TRUE(has(r.console, "sediment deck \"sed.dat\", record 20, columns 45-48")) << r.console;
}

// The same network with records that stop at node 2's discharge: the run stops at the first
// record, naming node 2 and its load series 3 (error 1), and the console the columns.
TEST_P(BoundarySeries, ARecordShortOfANodesSeriesStopsNamingTheNode) {
  Folder f = sediment_network("       1", "");
  const CaseRun r = testing::run_in(f.dir, GetParam());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.console,
                  "ends before columns 33-40, where node 2 takes its sediment load "
                  "(NINQS positive) from series 3"))
      << r.console;
  const std::vector<testing::Report> errors = testing::reports(r.file("main.out"));
  EXPECT_EQ(errors, (std::vector<testing::Report>{{2, 1, 2, 3, 0.0f}}));
  EXPECT_FALSE(has(r.file("main.out"), "END OF SIMULATION"));
}

// tests/cases/unsteady_flood (hours, TEND 48) in steps of 1.1 h with its last records at
// 48.2 h: the last pass, at 48.4 h (nearest to 48), takes the last record's 3000 cfs and the
// run ends normally, naming the held pass (warning 39 with the record's time).
TEST_P(BoundarySeries, TheLastPassAfterTheLastRecordTakesItsValues) {
  Folder f("unsteady_flood");
  f.edit_main_deck("TM    0.     48.     0.5", "TM    0.     48.     1.1");
  f.edit_main_deck("BD 60.00", "BD 48.20");
  std::string lat = f.read("lat.dat");
  lat.replace(lat.find("LR 60.00"), 8, "LR 48.20");
  f.write_input("lat.dat", lat);
  const CaseRun r = testing::run_in(f.dir, GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "STOP 9999"));
  const std::string listing = r.file("main.out");
  const std::vector<testing::WarningLine> w39 = testing::warnings(listing, 39);
  ASSERT_EQ(w39.size(), 1u);
  EXPECT_NEAR(w39[0].param, 48.2, 1e-4);
  const std::vector<testing::ListingLine> up = testing::point_series(r.file("point1.out"));
  ASSERT_FALSE(up.empty());
  EXPECT_NEAR(up.back()[testing::series_column::kTime], 48.4, 1e-3);
  EXPECT_NEAR(up.back()[testing::series_column::kDischarge], 3000.0, 0.5);
}

// tests/cases/river_fed_rating_run (3000 tons/day given in node 1's series 2) with the node
// asking for a rating-curve load (NINQS -1) in a run that takes loads from the records (ITRIB
// 0): warning 69 names the node once, and the river runs as without any inflow load (NINQS
// 0), not fed the series' 3000 as cubic feet.
TEST_P(BoundarySeries, ARatingLoadInAGivenLoadRunBringsNothing) {
  std::string geometry[2];
  for (const int ninqs : {-1, 0}) {
    Folder f("river_fed_rating_run");
    f.edit_main_deck("\nCT     1", "\nCT     0");
    f.edit_main_deck(
        "\nND     1       0       1       0       1",
        "\nND     1       0       1       0" + std::string(ninqs < 0 ? "      -1" : "       0"));
    const CaseRun r = testing::run_in(f.dir, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<testing::WarningLine> w69 = testing::warnings(r.file("main.out"), 69);
    ASSERT_EQ(w69.size(), ninqs < 0 ? 1u : 0u);
    if (ninqs < 0) {
      EXPECT_EQ(w69[0].id1, 1);
      EXPECT_EQ(w69[0].id2, -1);
    }
    geometry[ninqs + 1] = r.file("geometry.out");
  }
  EXPECT_EQ(geometry[0], geometry[1]);
}

// tests/cases/river_fed_rating_run (3000 tons/day given at node 1) with its tributary card
// naming node 2, the outlet, which brings no sediment: node 1's load would enter as no class,
// so warning 41 names node 1 and the card's node 2 at the preparation. The card on node 1
// draws none.
TEST_P(BoundarySeries, AnInflowWithoutItsTributaryCardIsNamed) {
  for (const char* node : {"-2", "-1"}) {
    SCOPED_TRACE(node);
    Folder f("river_fed_rating_run");
    std::string sed = f.read("sed.dat");
    sed.replace(sed.find("\nTR    -1"), 10, std::string("\nTR    ") + node);
    f.write_input("sed.dat", sed);
    const CaseRun r = testing::run_in(f.dir, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<testing::WarningLine> w41 = testing::warnings(r.file("main.out"), 41);
    if (std::string(node) == "-1") {
      EXPECT_TRUE(w41.empty());
      continue;
    }
    ASSERT_EQ(w41.size(), 1u);
    EXPECT_EQ(w41[0].it, 0);
    EXPECT_EQ(w41[0].id1, 1);
    EXPECT_EQ(w41[0].id2, 2);
  }
}

// The sum of the suspended classes 1..5 at section `sec` of link 1 in the first block of a
// concentration file after its start (the first step's values): its second block.
double first_step_suspended(const std::string& conc, int sec) {
  const std::vector<std::string> lines = testing::lines_of(conc);
  int blocks = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (has(lines[i], "suspended process")) {
      ++blocks;
      continue;
    }
    const bool stepped = blocks >= 2;
    std::istringstream head(lines[i]);
    int link = 0, at = 0;
    if (!stepped || !(head >> link >> at) || link != 1 || at != sec) continue;
    std::istringstream values(lines[i + 1]);
    double sum = 0.0, c = 0.0;
    for (int k = 1; k <= 5 && values >> c; ++k) sum += c;
    return sum;
  }
  ADD_FAILURE() << "no section " << sec << " after the first step";
  return 0.0;
}

// The same river with suspended sediment (ISO 1, every process, clear at the start): node 1
// gives its 3000 tons/day on the records (NINQS 1) in a run that takes rating curves where a
// node asks for them (ITRIB 1). Its suspended classes (1..5, 85 % of the inflow) enter as
// their share of that load, as in a run that takes every load from the records (ITRIB 0), not
// from its link's rating card (10^9 x Q, a cap no load reaches): the two runs write the same
// bed and concentrations, and the upstream end holds 0.85 x 3000 x 2000 / 62.4 / 2.65 ft3 of
// solids a day in 1000 cfs.
TEST_P(BoundarySeries, AGivenLoadEntersSuspensionAsGivenInARatingRun) {
  std::string sus =
      "S1SUSPENDED LOAD DECK\nS2CLEAR RIVER\nS3INITIAL CONCENTRATIONS\n"
      "C  LINK, SECTION, CONCENTRATION (PPM), FX, FZ\n";
  for (int sec = 1; sec <= 6; ++sec)
    sus += std::string(sec < 6 ? "SS     1" : "SS    -1") + "       " + std::to_string(sec) +
           "    0.00    0.00    0.00\n";
  sus += "C  TIME RECORDS\nST  0.00\nST100.00\n";
  const double given = 0.85 * 3000.0 * 2000.0 / 62.4 / 2.65 / 86400.0 / 1000.0;
  std::string geometry[2], conc[2];
  for (const int itrib : {0, 1}) {
    SCOPED_TRACE(itrib);
    Folder f("river_fed_rating_run");
    f.edit_main_deck("\nSW     3       1       0       0       1",
                     "\nSW     3       1       0       1      15");
    if (itrib == 0) f.edit_main_deck("\nCT     1", "\nCT     0");
    f.write_input("sus.dat", sus);
    const CaseRun r = testing::run_in(f.dir, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    geometry[itrib] = r.file("geometry.out");
    conc[itrib] = r.file("conc.out");
    EXPECT_NEAR(first_step_suspended(conc[itrib], 6), given, 0.03 * given);
  }
  EXPECT_EQ(geometry[0], geometry[1]);
  EXPECT_EQ(conc[0], conc[1]);
}

}  // namespace
}  // namespace corvala
