// Values no river has, blank cards, counts out of bounds and cards at odds with each other
// (an on/off switch neither 0 nor 1, a time card whose end comes before its start, whose step
// outlasts the run or asks for more steps than any run needs, a negative stage limit, a cross
// section without width, a link card of fewer sections than its section cards, a river mile
// against the others of its link), through the real programs: each ends the run after the input
// with a numbered error at the card (the listing's error line and a console line naming the file,
// the record and the columns), never with a normal end whose listings hold Inf or asterisks,
// nor with a run that does not end, and leaves every input file as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::case_file;
using testing::CaseRun;
using testing::has;
using testing::run_edited;

struct BadCard {
  const char* what;
  const char* folder;
  const char* deck;
  const char* record;       // as it stands in the deck
  const char* replacement;  // what the user wrote instead
  const char* message;      // the console line that names the card
  int error;                // the number on the main listing
  std::vector<int> releases = {38, 36};
};

const BadCard kCards[] = {
    {"point record left blank", "sed_y", "main.dat",
     "XP 135.8    0.00  105.81    0.50  105.81  100.50  135.81  101.00", "XP",
     "ERROR NO. 29 in the main deck \"main.dat\", record 102, columns 3-64", 29},
    {"second section card left blank", "sed_y", "main.dat",
     "S2  1.10 105.808 109.808   600.0   0.030   1.000   1.000   0.000", "S2",
     "ERROR NO. 29 in the main deck \"main.dat\", record 48, columns 3-64", 29},
    {"thalweg left blank", "sed_y", "main.dat",
     "S2  1.10 105.808 109.808   600.0   0.030   1.000   1.000   0.000",
     "S2  1.10         109.808   600.0   0.030   1.000   1.000   0.000",
     "ERROR NO. 38 in the main deck: section 2 of link 1, second section card, columns 9-16: "
     "thalweg 0, but the lowest point of cross section 102 is 105.81",
     38},
    {"elevation shift beyond the walls", "sed_y", "main.dat",
     "XS   102       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0",
     "XS   102       499999999    1.00     0.0     0.0     0.0     0.0     0.0",
     "ERROR NO. 33 in the main deck \"main.dat\", record 101, columns 17-24", 33},
    {"station factor beyond the walls", "sed_y", "main.dat",
     "XS   102       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0",
     "XS   102       4    0.0099999999     0.0     0.0     0.0     0.0     0.0",
     "ERROR NO. 33 in the main deck \"main.dat\", record 101, columns 25-32", 33},
    {"cumulative fraction above 1", "sed_y", "sed.dat",
     "BM     1    0.00    0.20    0.60    0.90    1.00",
     "BM     1    0.00    0.20    0.60    0.90   80.04",
     "ERROR NO. 32 in the sediment deck \"sed.dat\", record 20, columns 41-48", 32},
    {"tributary type beyond its field", "sed_y", "sed.dat",
     "TR     1       2    0.00    0.10    0.40    0.80    1.00",
     "TR     199999999    0.00    0.10    0.40    0.80    1.00",
     "ERROR NO. 37 in the sediment deck \"sed.dat\", record 23, columns 9-16", 37},
    {"size class of 110 m", "sed_y", "sed.dat", "SC  0.25    1.00", "SC  0.25  110000",
     "ERROR NO. 21 in the sediment deck \"sed.dat\", record 16, columns 9-16", 21},
    {"sediment sub-steps without end", "sed_y", "sed.dat", "NS  2.00", "NS999999",
     "ERROR NO. 31 in the sediment deck \"sed.dat\", record 9, columns 3-8", 31},
    {"unsteady iterations without end", "sed_y", "main.dat",
     "IT    20       0       1      10       5       2       5       0      20",
     "IT    20       0       1  999999       5       2       5       0      20",
     "ERROR NO. 31 in the main deck \"main.dat\", record 24, columns 25-32", 31},
    {"negative output points", "sed_y", "main.dat", "OP     4", "OP    -5",
     "ERROR NO. 30 in the main deck \"main.dat\", record 5, columns 3-8", 30},
    {"negative laterals", "steady_lateral", "lat.dat", "NL     1", "NL    -1",
     "ERROR NO. 30 in the lateral-inflow deck \"lat.dat\", record 5, columns 3-8", 30},
    // On/off switches of five cards, each at its own columns.
    {"metric switch 5", "sed_y", "main.dat", "SW     2       1       0", "SW     2       1       5",
     "ERROR NO. 22 in the main deck \"main.dat\", record 14, columns 17-24: 5", 22},
    {"suspended switch 7", "sed_y", "main.dat", "SW     2       1       0       0",
     "SW     2       1       0       7",
     "ERROR NO. 22 in the main deck \"main.dat\", record 14, columns 25-32: 7", 22},
    {"fixed-bed switch 2", "sed_y", "main.dat",
     "DM     4       3       3      11       4       1      27       0",
     "DM     4       3       3      11       4       1      27       2",
     "ERROR NO. 22 in the main deck \"main.dat\", record 12, columns 57-64: 2", 22},
    {"all size classes 0.5", "sed_y", "main.dat",
     "TM    0.      8.      1.      0.      0.      0.      0.",
     "TM    0.      8.      1.      0.      0.      0.     0.5",
     "ERROR NO. 22 in the main deck \"main.dat\", record 16, columns 49-56: 0.5", 22},
    {"sediment switch -1", "sed_y", "main.dat", "IT    20       0       1",
     "IT    20       0      -1",
     "ERROR NO. 22 in the main deck \"main.dat\", record 24, columns 17-24: -1", 22},
    {"print-all switch 2",
     "sed_y",
     "main.dat",
     "PR     0       0       0       0       1       0       0       1       0       0",
     "PR     0       0       0       0       1       0       0       1       0       2",
     "ERROR NO. 22 in the main deck \"main.dat\", record 18, columns 73-80: 2",
     22,
     {38}},
    // The time card against itself, and the steps it asks for.
    {"end before the start", "sed_y", "main.dat", "TM    0.      8.      1.",
     "TM    8.      0.      1.",
     "ERROR NO. 56 in the main deck \"main.dat\", record 16, columns 9-16: 0", 56},
    {"step longer than the run", "sed_y", "main.dat", "TM    0.      8.      1.",
     "TM    0.      8.     10.",
     "ERROR NO. 57 in the main deck \"main.dat\", record 16, columns 17-24: 10", 57},
    {"step of 1e-9 day", "sed_y", "main.dat", "TM    0.      8.      1.",
     "TM    0.      8.   1e-09",
     "ERROR NO. 59 in the main deck \"main.dat\", record 16, columns 17-24", 59},
    {"time-step change to 1e-9 day", "sed_y", "main.dat", "DT  999.      1.", "DT    2.   1e-09",
     "ERROR NO. 59 in the main deck \"main.dat\", record 154, columns 9-16", 59},
    {"negative stage limit", "network38", "main.dat",
     "TM    0.     30.      1.      0.      0.      0.",
     "TM    0.     30.      1.      0.      0.     -1.",
     "ERROR NO. 85 in the main deck \"main.dat\", record 14, columns 41-48: -1", 85},
    // Sections: no width.
    {"stations all zero", "sed_y", "main.dat",
     "XP 135.8    0.00  105.81    0.50  105.81  100.50  135.81  101.00",
     "XP 135.8    0.00  105.81    0.00  105.81    0.00  135.81    0.00",
     "ERROR NO. 55 in the main deck \"main.dat\", record 101, columns 3-8: 102", 55},
    // Section cards at odds with their link.
    {"link card of fewer sections", "sed_y", "main.dat", "LK     1       8       1       3",
     "LK     1       7       1       3",
     "ERROR NO. 86 in the main deck \"main.dat\", record 59, columns 9-16: 8", 86},
    {"river mile with its sign flipped", "sed_y", "main.dat", "S2  1.30 106.864 110.864   600.0",
     "S2 -1.30 106.864 110.864   600.0",
     "ERROR NO. 87 in the main deck \"main.dat\", record 52, columns 3-8: -1.3", 87},
};

// Every file of the case folder as the run found it: the deck with the edit made.
void expect_inputs_unchanged(const BadCard& c, const CaseRun& r) {
  namespace fs = std::filesystem;
  for (const auto& e :
       fs::directory_iterator(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / c.folder)) {
    const std::string name = e.path().filename().string();
    std::string want = case_file(c.folder, name);
    if (name == c.deck)
      want.replace(want.find(c.record), std::string(c.record).size(), c.replacement);
    EXPECT_EQ(r.file(name), want) << name;
  }
}

class BadCardCase : public ::testing::TestWithParam<BadCard> {};

TEST_P(BadCardCase, EndsAfterTheInputWithANumberedErrorAtTheCard) {
  const BadCard& c = GetParam();
  for (const int release : c.releases) {
    SCOPED_TRACE(std::string(c.what) + ", release " + std::to_string(release));
    const CaseRun r = run_edited(c.folder, {{c.record, c.replacement}}, release, c.deck);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
    EXPECT_TRUE(has(r.console, c.message)) << r.console;
    EXPECT_TRUE(has(r.file("main.out"), " ERROR NO. " + std::to_string(c.error) + " IT=  0"));
    expect_inputs_unchanged(c, r);
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, BadCardCase, ::testing::ValuesIn(kCards), [](const auto& info) {
  std::string n = info.param.what;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

}  // namespace
}  // namespace corvala
