// A bed step too long for the bed, through both programs: a sand channel of 101 sections fed
// twice its capacity on 1-day steps (the bed's diffusion number far past its stable bound)
// grows a saw in the bed change from section to section, and the link is listed once with
// warning 15 and the sub-step that sawed (the step over the sub-steps: no shorter step is named,
// the saw's growth does not tell one); the same channel on 0.05-day steps lists nothing. The
// decks come from bed_decks.py.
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

TEST_P(BedStep, ASawInTheBedIsListedOnceWithTheSubStepThatSawed) {
  // Sub-steps per step (the NS card), and the sub-step that saws on the 1-day steps.
  const struct {
    const char* card;
    double sub_step;
  } cases[] = {{"NS  1.00", 1.0}, {"NS  2.00", 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    const CaseRun r =
        testing::run_edited("bed_long_step", {{"NS  1.00", c.card}}, GetParam(), "sed.dat");
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999"));
    const std::vector<testing::WarningLine> saw = testing::warnings(r.file("main.out"), 15);
    ASSERT_EQ(saw.size(), 1u);
    EXPECT_EQ(saw[0].id1, 1);
    EXPECT_GE(saw[0].id2, 2);
    EXPECT_LE(saw[0].id2, 100);
    EXPECT_NEAR(saw[0].param, c.sub_step, 1e-6);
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
