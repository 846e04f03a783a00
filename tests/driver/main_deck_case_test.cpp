// The option cards of the main deck read by the programs in a working folder.
#include <gtest/gtest.h>

#include <string>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::run_case;

using testing::has;

// The option cards were read through to the constants card without an error. These decks
// hold the option cards only, so the run then stops (status 1) where the preparation looks
// for the network.
void expect_option_cards_read(const CaseRun& r, const std::string& listing, int status = 1) {
  // The status defaults to 1 because these decks hold only option cards, so the run stops where
  // the network is looked for; the bundled example passes 0 for a run that goes through to the
  // end.
  EXPECT_EQ(r.status, status) << r.console;
  EXPECT_FALSE(has(listing, "ERROR NO.")) << listing;
  // The line printed from the constants card shows that the reader got through every option card.
  EXPECT_TRUE(has(listing, "    SGRAV=    2.6500    POROS=")) << listing;
  // Capacity limit lines on the console contain ".gt.", so none of these decks may exceed a
  // dimension limit.
  EXPECT_FALSE(has(r.console, ".gt.")) << r.console;
}

TEST(MainDeckCase, Release38ReadsTheOptionCardsAndOpensItsFiles) {
  // The deck in the "main_head" folder is run as release 3.8.
  const CaseRun r = run_case("main_head", 38);
  const std::string listing = r.file("main.out");
  expect_option_cards_read(r, listing);
  // Each fragment must appear on the listing; their order is not checked here.
  for (const char* line :
       {"                    MAIN DECK HEAD: FOUR LINKS, FIVE NODES",
        "    DYNAMIC ALLOCATION PARAMETERS: NODES=   5 KMAX=   3 LINKS=   4 IMAX=  10",
        "          input and output time unit=    day\n",
        "  tTBEG=   0. tTEND=  10. tDELT= 1.00 ITMAX=   12 IPLINK=    1",
        "     MITHYD=   10 IFFACT=    0 ISEDI=    1\n",
        "    EPSHYD=   0.01000 EPSQ=   1.00000 DRYQ=    100.00\n",
        "    SGRAV=    2.6500    POROS=    0.4000    THETA= 0.70     FFIMP=0.025"})
    EXPECT_TRUE(has(listing, line)) << line;

  const std::string echo = r.file("echo.out");
  EXPECT_TRUE(
      has(echo, "TM  0.00   10.00    1.00 0.00000       0.000E+00    3.00    0.00    2.00\n"));
  EXPECT_TRUE(has(echo, "LT     3       4  0.0500  1.2000  0.0000\n"));
  EXPECT_TRUE(has(echo, "CN 2.6500.40       0.700   0.500   0.001   0.010   1.000   1.000\n"));
  // The geometry and water-surface depth files get the dimension and switch cards and nothing
  // more, so they are compared whole.
  const std::string cards =
      "DM     5       3       4      10       5       1      40       0       1       0\n"
      "SW     3       1       0       1       1       0       1       0       0\n";
  EXPECT_EQ(r.file("geometry.out"), cards);
  EXPECT_EQ(r.file("ws_depth.out"), cards);
  EXPECT_TRUE(has(r.file("conc.out"), "                    SUSPENDED LOAD DECK"));
  // Only the existence of these files is checked, not their contents.
  for (const char* f : {"point1.out", "point2.out", "conc.out", "rockline.out",
                        "rockline_start.out", "rockline_end.out"})
    EXPECT_TRUE(r.has(f)) << f;
}

TEST(MainDeckCase, Release36ReadsItsOwnCards) {
  const CaseRun r = run_case("main_head36", 36);
  const std::string listing = r.file("main.out");
  expect_option_cards_read(r, listing);
  EXPECT_TRUE(has(listing, "          input and output time unit=   hour\n"));
  // ITMAX is the step count plus two: 48 hours in steps of 0.5 is 96 steps, which gives 98.
  EXPECT_TRUE(has(listing, "  tTBEG=   0. tTEND=  48. tDELT= 0.50 ITMAX=   98"));
  // Metric tolerances are printed in the deck's units.
  EXPECT_TRUE(has(listing, "    EPSHYD=   0.00305 EPSQ=   0.03000 DRYQ=      2.83\n"));
  const std::string echo = r.file("echo.out");
  EXPECT_TRUE(has(echo, "TM  0.00   48.00    0.50 0.00000       0.000E+00    3.00    0.00\n"));
  EXPECT_TRUE(has(echo, "CT     0       1       0       0       2       0\n"));
  EXPECT_TRUE(has(echo, "BC     1       0       7       7       7       0\n"));
  EXPECT_TRUE(r.has("point1.out"));
  EXPECT_TRUE(r.has("rockline_start.out"));
  EXPECT_TRUE(r.has("rockline_end.out"));
  // Release 3.6 opens the rock start and end files but not "rockline.out".
  EXPECT_FALSE(r.has("rockline.out"));
}

TEST(MainDeckCase, BundledExampleReadsItsOptionCards) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    // The bundled example is a complete deck, so its run goes past the option cards and ends with
    // status 0.
    const CaseRun r = run_case(std::string(CORVALA_SOURCE_DIR) + "/examples/river", release);
    expect_option_cards_read(r, r.file("river.out"), 0);  // a whole run
    EXPECT_TRUE(has(r.file("river_echo.out"), "LT     3       3  0.0200  1.5000  1.0000\n"));
    EXPECT_TRUE(r.has("point_outlet.out"));
  }
}

}  // namespace
}  // namespace corvala
