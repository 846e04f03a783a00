// The sediment step run through both programs on the Y network (links 1 and 2 join link 3):
// it runs at every pass from the second, routes the links node by node from the highest
// number down, and writes the stream-tube tables of every routed link.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::has;

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The links named by the echo log's stream-tube lines, one entry per run of equal links.
std::vector<int> routed_links(const std::string& echo) {
  std::vector<int> out;
  std::istringstream in(echo);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("stream stube: link=", 0) != 0) continue;
    const int L = std::stoi(line.substr(19, 4));
    if (out.empty() || out.back() != L) out.push_back(L);
  }
  return out;
}

TEST(SedimentStepCase, EveryPassFromTheSecondRoutesTheNetworkFromTheHighestNode) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const testing::CaseRun r = testing::run_case("sed_y", release);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
    // Nine passes (days 0 to 8): the sediment step in the last eight.
    EXPECT_EQ(count(r.console, " sediment routine\n"), 8);
    EXPECT_FALSE(has(r.console, "suspension routine"));
    // Node 3 routes link 3, node 2 link 2, node 1 link 1; the outlet node 4 routes nothing.
    std::vector<int> expected;
    for (int pass = 0; pass < 8; ++pass) expected.insert(expected.end(), {3, 2, 1});
    EXPECT_EQ(routed_links(r.file("echo.out")), expected);
    // Print level 2: the conveyance table, then each tube's table, for every routed link.
    const std::string sed = r.file("sed.out");
    EXPECT_EQ(count(sed, "CONVEYANCE TABLE FOR INDIVIDUAL STREAM TUBES"), 24);
    EXPECT_EQ(count(sed, "STREAM TUBE NO. =  3\n"), 24);
    EXPECT_TRUE(has(sed,
                    "          CONVEYANCE TABLE FOR INDIVIDUAL STREAM TUBES\n"
                    "     STA.   STRM TUBE-1   STRM TUBE-2   STRM TUBE-3\n\n\n"
                    "        1 0.11"))
        << sed;
    EXPECT_TRUE(has(sed, "    STA NO    AREA      VELOCITY      FRICT. SLOPE\n\n       1      1"));
  }
}

// With the sediment switch off the step never runs.
TEST(SedimentStepCase, SwitchOffRunsNoSedimentStep) {
  const testing::CaseRun r = testing::run_case("loop_y");
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_FALSE(has(r.console, "sediment routine"));
}

}  // namespace
}  // namespace corvala
