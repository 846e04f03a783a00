// A bed step too long for the bed, through both programs: a sand channel of 101 sections fed
// twice its capacity on 1-day steps (the bed's diffusion number far past its stable bound)
// grows a saw in the bed change from section to section, and the link is listed once with
// warning 15 and the step that sawed (no shorter step is named: the saw's growth does not tell
// one). More sub-steps on the same steps saw alike, since they share the flow of their step,
// and are listed with the same step; the channel on 0.05-day steps lists nothing. The decks
// come from bed_decks.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;

class BedStep : public ::testing::TestWithParam<int> {};

TEST_P(BedStep, ASawInTheBedIsListedOnceWithTheStepThatSawed) {
  // Sub-steps per 1-day step (the NS card).
  for (const char* card : {"NS  1.00", "NS  2.00", "NS 10.00"}) {
    SCOPED_TRACE(card);
    const CaseRun r =
        testing::run_edited("bed_long_step", {{"NS  1.00", card}}, GetParam(), "sed.dat");
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999"));
    const std::vector<testing::WarningLine> saw = testing::warnings(r.file("main.out"), 15);
    ASSERT_EQ(saw.size(), 1u);
    EXPECT_EQ(saw[0].id1, 1);
    EXPECT_GE(saw[0].id2, 2);
    EXPECT_LE(saw[0].id2, 100);
    EXPECT_EQ(saw[0].param, 1.0);
  }
}

TEST_P(BedStep, AStableStepListsNothing) {
  const CaseRun r = testing::run_case("bed_short_step", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(testing::warnings(r.file("main.out"), 15).empty());
}

INSTANTIATE_TEST_SUITE_P(Programs, BedStep, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
