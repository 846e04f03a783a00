// The concentration file through the real programs: one uniform link of 21 sections, three
// tubes, four size classes, run for four days without sediment routing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::run_edited;

using testing::lines_of;

const std::string kPrint = "PR     0       0       0       0       0       1       0       0";
const std::string kSwitches = "SW     1       1       0       1       4";

// The dump of the first pass: per section its line and three tube lines of four values.
void expect_dump(const std::vector<std::string>& l, std::size_t first) {
  ASSERT_EQ(l.size(), first + 21 * 4);
  for (int I = 1; I <= 21; ++I) {
    char head[40];
    std::snprintf(head, sizeof head, "%8d%8d%8d%8d", 1, I, 3, 4);
    const std::size_t at = first + static_cast<std::size_t>(I - 1) * 4;
    EXPECT_EQ(l[at], head);
    for (std::size_t t = 1; t <= 3; ++t) EXPECT_EQ(l[at + t].size(), 44u) << l[at + t];
  }
}

// The header of the run, the time line of the first pass and its dump; nothing later
// without sediment routing.
TEST(ConcentrationFileCase, HeaderAndFirstPass) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_edited("suspended_uniform", {}, release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<std::string> l = lines_of(r.file("conc.out"));
    ASSERT_GE(l.size(), 8u);
    EXPECT_EQ(l[0], std::string(20, ' ') + "SUSPENDED LOAD DECK" + std::string(37, ' '));
    EXPECT_EQ(l[3], std::string(15, ' ') + std::string(60, '*'));
    EXPECT_EQ(l[4], "nstube,iunst,isedi,iso,ised,ttend,tnal");
    EXPECT_EQ(l[5], "   3   4   0   1   9      4.   50.00");
    EXPECT_EQ(l[6], "    1    1   21");
    EXPECT_EQ(l[7], "this is suspended process !    0.00");
    expect_dump(l, 8);
  }
}

// Without the print switch the file starts with the first pass's time line and its dump, as
// every later block (no header before them); with iso off it stays empty.
TEST(ConcentrationFileCase, PrintSwitchAndIsoOff) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_edited(
        "suspended_uniform",
        {{kPrint, "PR     0       0       0       0       0       0       0       0"}}, release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<std::string> l = lines_of(r.file("conc.out"));
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l[0], "this is suspended process !    0.00");
    expect_dump(l, 1);
  }
  {
    const CaseRun r = run_edited("suspended_uniform",
                                 {{kSwitches, "SW     1       1       0       0       4"}}, 38);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(r.has("conc.out"));
    EXPECT_EQ(r.file("conc.out"), "");
  }
}

}  // namespace
}  // namespace corvala
