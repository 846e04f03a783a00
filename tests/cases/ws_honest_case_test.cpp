// The water-surface modes are as honest as the network modes: a profile or a sediment step that
// leaves a stage below the bed stops the run with error 41 and a console line naming the place,
// never with a normal end; a metric deck whose values look English names the metric switch. An
// outlet stage below its bed is one rule in every mode: warning 30 once per outlet node; the
// water-surface modes let the water leave at the critical depth, the network modes stop with
// error 43. Warnings that last step after step are listed once, with their count at the end.
// Answers from the printed tables against closed forms of the decks' prismatic channels.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/flow_tables.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;
namespace flow = testing::flow;

// A numbered line of the main listing: kind ("WARNING" or "ERROR"), number and fields.
struct Report {
  std::string kind;
  int no, it, id1, id2;
  double param;
};

std::vector<Report> reports(const std::string& listing) {
  static const std::regex line(
      R"((WARNING|ERROR) NO\. *(\d+) IT= *(\d+) ID1= *(-?\d+) ID2= *(-?\d+) PARAM= *(\S+))");
  std::vector<Report> out;
  for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
    out.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]),
                   std::stoi((*it)[5]), std::stod((*it)[6])});
  return out;
}

std::vector<Report> numbered(const std::string& listing, const std::string& kind, int no) {
  std::vector<Report> out;
  for (const Report& r : reports(listing))
    if (r.kind == kind && r.no == no) out.push_back(r);
  return out;
}

// The listing holds the number once, at step `it` with ID1 and ID2; its PARAM is returned.
double listed_once(const std::string& listing, const std::string& kind, int no, int it, int id1,
                   int id2) {
  const std::vector<Report> found = numbered(listing, kind, no);
  EXPECT_EQ(found.size(), 1u) << kind << " " << no << "\n" << listing;
  if (found.empty()) return std::nan("");
  EXPECT_EQ(found[0].it, it) << kind << " " << no;
  EXPECT_EQ(found[0].id1, id1) << kind << " " << no;
  EXPECT_EQ(found[0].id2, id2) << kind << " " << no;
  return found[0].param;
}

// The end of the run counts the repeats of warning `no` at one place: warning 1 with ID1 `no`,
// listed once.
double repeats_counted(const std::string& listing, int no) {
  std::vector<Report> w1;
  for (const Report& r : numbered(listing, "WARNING", 1))
    if (r.id1 == no) w1.push_back(r);
  EXPECT_EQ(w1.size(), 1u) << listing;
  if (w1.empty()) return std::nan("");
  EXPECT_EQ(w1[0].id2, 1);
  return w1[0].param;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string mode_card(int iunst) { return "CT     0       0       " + std::to_string(iunst); }

// A case folder whose deck (in mode 4) is run in hydraulic mode iunst; `rated` puts its outlet
// on the rating Q = 20 Y (IDSBC 2).
CaseRun run_in_mode(const std::string& folder, int iunst, int release, bool rated = false) {
  testing::DeckEdits edits = {{mode_card(4), mode_card(iunst)}};
  if (rated) {
    edits.push_back({"BC     0", "BC     2"});
    edits.push_back({"0.050   0.250", "0.050   0.250   20.00    1.00"});
  }
  return testing::run_edited(folder, edits, release);
}

class WsHonest : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, WsHonest, ::testing::Values(38, 36));

// 1000 cfs reach an outlet whose stage series stands at 99 ft, 1 ft below its bed (or whose
// rating Q = 20 Y gives it 50 ft). The water-surface modes let the water leave at the critical
// depth of the 100-ft channel (every print shows it, the sections upstream deeper) and list
// warning 30 once, in the first of the five passes (node 2, link 1, the stage), the four after
// it counted at the end; the console names node, stage and bed once.
TEST_P(WsHonest, OutletBelowItsBedLeavesAtCriticalDepthInTheWaterSurfaceModes) {
  const double yc = flow::critical_depth(1000.0, 100.0);
  struct Case {
    int iunst;
    bool rated;
    const char* stage;
  };
  for (const Case& c :
       {Case{4, false, "99.000"}, Case{3, false, "99.000"}, Case{4, true, "50.000"}}) {
    SCOPED_TRACE(std::to_string(c.iunst) + (c.rated ? " rated" : ""));
    const CaseRun r = run_in_mode("outlet_dry", c.iunst, GetParam(), c.rated);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string listing = r.file("main.out");
    const std::vector<flow::Table> tables = flow::tables(listing);
    ASSERT_EQ(tables.size(), 3u);
    for (const flow::Table& t : tables) {
      EXPECT_NEAR(flow::at(t, 1, 1).depth(), yc, 0.01);
      for (const flow::Row& row : t) {
        EXPECT_NEAR(row.q, 1000.0, 0.01) << row.sec;
        EXPECT_GT(row.depth(), yc - 0.01) << row.sec;
      }
    }
    EXPECT_NEAR(listed_once(listing, "WARNING", 30, 1, 2, 1), std::stod(c.stage), 1e-4);
    EXPECT_DOUBLE_EQ(repeats_counted(listing, 30), 4.0);
    EXPECT_EQ(count(r.console, std::string("outlet node 2: its stage ") + c.stage +
                                   " ft lies at or below the bed of link 1 at its section 1, "
                                   "100.000 ft\n"),
              1)
        << r.console;
  }
}

// The network modes cannot carry the discharge out of a section without depth: the first
// network solution (pass 2) stops with error 43 and a console line naming the outlet node, its
// stage and its bed, not with singular equations or a clipped correction. Under the rating
// Q = 20 Y (IDSBC 2) the outlet's 1000 cfs stand at 50 ft, below the bed as well.
TEST_P(WsHonest, OutletBelowItsBedStopsTheNetworkModes) {
  const testing::DeckEdits rating = {{"BC     0", "BC     2"},
                                     {"0.050   0.250", "0.050   0.250   20.00    1.00"}};
  struct Case {
    int iunst;
    bool rated;
    const char* held;  // the console's words on the outlet
    double stage;
  };
  const Case cases[] = {
      {2, false, "held at 99.000 ft by its stage series", 99.0},
      {1, false, "held at 99.000 ft by its stage series", 99.0},
      {0, false, "held at 99.000 ft by its stage series", 99.0},
      {2, true, "held at 50.000 ft by its rating", 50.0},
      {1, true, "held at 50.000 ft by its rating", 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.iunst) + (c.rated ? " rated" : ""));
    const CaseRun r = run_in_mode("outlet_dry", c.iunst, GetParam(), c.rated);
    const std::string listing = r.file("main.out");
    EXPECT_NEAR(listed_once(listing, "ERROR", 43, 2, 2, 1), c.stage, 1e-4);
    EXPECT_TRUE(has(r.console, std::string("the network solution of pass 2 cannot be continued: "
                                           "outlet node 2 is ") +
                                   c.held +
                                   ", at or below the bed of link 1 at its section 1, 100.000 "
                                   "ft, where no discharge can leave\nSTOP 1984"))
        << r.console;
    EXPECT_EQ(r.status, 1);
    // The start profile of the first pass holds the series; it lists warning 30 once.
    EXPECT_DOUBLE_EQ(listed_once(listing, "WARNING", 30, 1, 2, 1), 99.0);
    EXPECT_TRUE(numbered(listing, "ERROR", 2).empty());
    EXPECT_TRUE(numbered(listing, "ERROR", 42).empty());
    EXPECT_FALSE(has(listing, "END OF SIMULATION"));
  }
}

// The upper link ends 5 ft above the lower link's upper end. The profiles leave the upper
// link's last section at the lower link's stage there, bed plus normal depth, 1.96 ft below its
// own bed: the first pass stops with error 41 naming link 1 section 1 and the depth its table
// shows, where it ended 9999 with that stage printed.
TEST_P(WsHonest, ProfileBelowTheBedStopsTheWaterSurfaceModes) {
  const double yn = flow::normal_depth(1000.0, 100.0, 0.03, 0.001);
  const double lower_top = 100.0 + 0.001 * 10 * 528.0;
  for (int iunst : {4, 3}) {
    SCOPED_TRACE(iunst);
    const CaseRun r = run_in_mode("ws_drop", iunst, GetParam());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console,
                    "the water-surface computation of pass 1 cannot be continued: the stage at "
                    "link 1 section 1 lies "))
        << r.console;
    EXPECT_TRUE(has(r.console, " ft below its thalweg\nSTOP 1984")) << r.console;
    EXPECT_FALSE(has(r.console, "metric")) << r.console;
    const std::string listing = r.file("main.out");
    const std::vector<flow::Table> tables = flow::tables(listing);
    ASSERT_EQ(tables.size(), 1u);
    const flow::Row& end = flow::at(tables[0], 1, 1);
    EXPECT_NEAR(end.stage, lower_top + yn, iunst == 4 ? 0.01 : 0.1);
    EXPECT_NEAR(end.bed, lower_top + 5.0, 0.001);
    EXPECT_NEAR(listed_once(listing, "ERROR", 41, 1, 1, 1), end.depth(), 0.002);
    EXPECT_FALSE(has(listing, "END OF SIMULATION"));
  }
}

// Metric decks holding English values. The example river with the metric switch on, where it
// ran 120 passes to 9999 with no numbers in nine files: its first boundary record gives water
// at 60 degrees, read as Celsius, where no viscosity is fitted; the run stops there, before
// any value is computed from it, and names the metric switch. Nothing it wrote holds "nan".
TEST_P(WsHonest, MetricRiverStopsAtItsFirstBoundaryRecord) {
  const CaseRun r = testing::run_edited(std::string(CORVALA_SOURCE_DIR) + "/examples/river",
                                        {{"SW     4       1       0", "SW     4       1       1"}},
                                        GetParam(), "river.hyd");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.console, "columns 9-16: a water temperature of 60 C is above 40 C (104 F)"))
      << r.console;
  EXPECT_TRUE(has(r.console,
                  "the deck is metric (IUNIT 1), so temperatures are read in degrees Celsius: "
                  "English values read with the metric switch on are a likely cause"))
      << r.console;
  const std::string listing = r.file("river.out");
  const std::vector<Report> e3 = numbered(listing, "ERROR", 3);
  ASSERT_EQ(e3.size(), 1u) << listing;
  EXPECT_EQ(e3[0].param, 60.0);
  EXPECT_FALSE(has(listing, "END OF SIMULATION"));
  for (const auto& f : std::filesystem::directory_iterator(r.dir)) {
    std::string text = testing::read_text(f.path().string());
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_FALSE(has(text, "nan")) << f.path();
  }
}

// The junction drop with the metric switch on and water at 15 C: its river miles read as
// metres, the bed falls 0.528 m in 0.1 m. It stops with error 41 at the section its table
// shows below the bed, and the console names the metric switch with what looks English.
TEST_P(WsHonest, MetricDeckWithEnglishValuesNamesTheSwitch) {
  struct Case {
    std::string folder, deck, listing;
    testing::DeckEdits edits;
    int pass;
    const char* where;     // the stop line's words on the pass and the place
    const char* evidence;  // and on what looks English
  };
  const Case cases[] = {
      {"ws_drop",
       "main.dat",
       "main.out",
       {{"SW     3       1       0", "SW     3       1       1"},
        {" 0.00    60.0", " 0.00    15.0"},
        {"20.00    60.0", "20.00    15.0"}},
       1,
       "the water-surface computation of pass 1 cannot be continued: the stage at link 1 "
       "section 1 lies ",
       " m below its thalweg; the deck is metric (IUNIT 1), yet its link 1 falls 0.528 m over "
       "the 0.1 m from section "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const CaseRun r = testing::run_edited(c.folder, c.edits, GetParam(), c.deck);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, c.where)) << r.console;
    EXPECT_TRUE(has(r.console, c.evidence)) << r.console;
    EXPECT_TRUE(has(r.console,
                    ": English values read with the metric switch on are a likely "
                    "cause\nSTOP 1984"))
        << r.console;
    const std::string listing = r.file(c.listing);
    EXPECT_FALSE(has(listing, "END OF SIMULATION"));
    const std::vector<Report> e41 = numbered(listing, "ERROR", 41);
    ASSERT_EQ(e41.size(), 1u) << listing;
    EXPECT_EQ(e41[0].it, c.pass);
    const std::vector<flow::Table> tables = flow::tables(listing);
    ASSERT_FALSE(tables.empty());
    const flow::Row& row = flow::at(tables.back(), e41[0].id1, e41[0].id2);
    EXPECT_LT(row.depth(), 0.0);
    EXPECT_NEAR(e41[0].param, row.depth(), 0.002);
  }
}

// Held to two steady iterations a pass, the steady solution converges in none of its passes
// (2, 3 and 4, the last stopped by its clipped correction): warning 56 is listed once, in pass
// 2, and the end of the run counts the two passes after it.
TEST_P(WsHonest, SteadyNonConvergenceListedOnceWithItsCount) {
  const CaseRun r = testing::run_edited(
      "roughness",
      {{"IT    20       9       1", "IT     2       1       1"}, {mode_card(0), mode_card(2)}},
      GetParam());
  const std::string listing = r.file("main.out");
  listed_once(listing, "WARNING", 56, 2, 0, 0);
  EXPECT_DOUBLE_EQ(repeats_counted(listing, 56), 2.0);
}

}  // namespace
}  // namespace corvala
