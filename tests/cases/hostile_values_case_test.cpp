// Values no river has, blank cards and counts out of bounds, through the real programs: each
// ends the run after the input with a numbered error at the card (the listing's error line
// and a console line naming the file, the record and the columns), never with a normal end
// whose listings hold Inf or asterisks, nor with a run that does not end.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/case_run.h"

namespace corvala {
namespace {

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
};

class BadCardCase : public ::testing::TestWithParam<BadCard> {};

TEST_P(BadCardCase, EndsAfterTheInputWithANumberedErrorAtTheCard) {
  const BadCard& c = GetParam();
  for (const int release : {38, 36}) {
    SCOPED_TRACE(std::string(c.what) + ", release " + std::to_string(release));
    const CaseRun r = run_edited(c.folder, {{c.record, c.replacement}}, release, c.deck);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
    EXPECT_TRUE(has(r.console, c.message)) << r.console;
    EXPECT_TRUE(has(r.file("main.out"), " ERROR NO. " + std::to_string(c.error) + " IT=  0"));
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
