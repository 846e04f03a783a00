// Slips of one column that still read as numbers, on the first case's decks: each lists its
// warning where it happens (the main listing, and the console where a file is named) and the
// run goes on as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::has;

const std::string kExample =
    (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "first_case").string();

// The warning lines of number `no` on a listing, as "ID1 ID2 PARAM".
std::vector<std::string> warnings(const std::string& listing, int no) {
  std::vector<std::string> out;
  const std::regex line("WARNING NO\\. *" + std::to_string(no) +
                        " IT= *\\d+ ID1= *(-?\\d+) ID2= *(-?\\d+) PARAM= *(\\S+)");
  for (const std::string& l : testing::lines_of(listing)) {
    std::smatch s;
    if (std::regex_search(l, s, line))
      out.push_back(s[1].str() + " " + s[2].str() + " " + s[3].str());
  }
  return out;
}

struct Slip {
  const char* what;
  testing::DeckEdits edits;
  int no;
  std::vector<std::string> listed;  // ID1 ID2 PARAM of each line
};

class SlipOfOneColumn : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, SlipOfOneColumn, ::testing::Values(38, 36));

TEST_P(SlipOfOneColumn, ListsItsWarningAndRunsOn) {
  const std::vector<Slip> slips = {
      // The point record of section 5 typed one column to the right: its stations read 220 to
      // 2272 ft, a section 714 ft wide at the water surface between two of about 60 ft.
      {"point record one column right",
       {{"XP 112.2    0.00 104.224   16.00 104.224   56.00  112.22   72.00",
         "XP  112.22    0.00  104.22   16.00  104.22   56.00  112.22   72.00"}},
       19,
       {"1 5 713.7686768"}},
      // The thalweg 102.112 of section 3 read as 2.112, 99.888 ft from its lowest point
      // (102.0, under error 38's bound) where the section is 8 ft deep.
      {"thalweg one column off",
       {{"S2  0.40 102.112", "S2  0.40   2.112"},
        {"XP 110.1    0.00 102.112   16.00 102.112   56.00",
         "XP 110.1    0.00 102.000   16.00 102.000   56.00"}},
       20,
       {"1 3 2.111999989"}},
  };
  for (const Slip& s : slips) {
    const testing::CaseRun r = testing::run_edited(kExample, s.edits, GetParam(), "first.hyd");
    EXPECT_EQ(r.status, 0) << s.what << "\n" << r.console;
    EXPECT_EQ(warnings(r.file("first.out"), s.no), s.listed) << s.what;
  }
}

// A comment line left out before a group: the group's first card is skipped as the comment
// line and the next read in its place. The warning names the card before the bad field stops
// the run, for a group of one tag (the dimension card) and for groups whose cards alternate
// tags (section cards S1/S2, node cards ND/NL, cross sections XS/XP).
TEST_P(SlipOfOneColumn, CardInPlaceOfItsCommentLine) {
  const struct {
    const char* comment;  // the comment line left out
    const char* listed;   // ID1 ID2 PARAM of warning 29
  } groups[] = {
      {"C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n",
       "9 3 2.000000000"},
      {"C  SECOND RECORD: NUMBER OF LINKS, LINK NAMES (+ LEAVING, - ENTERING THE NODE)\n",
       "30 3 1.000000000"},
      {"C  RIVER MILE, THALWEG, STAGE, DISCHARGE, MANNING N, ALPHA, BETA, ACTIVE LAYER\n",
       "36 3 1.000000000"},
      {"C  POINT RECORDS: ELEVATION, STATION (FT), FIVE POINTS PER RECORD\n", "58 3 1.000000000"},
  };
  for (const auto& g : groups) {
    const testing::CaseRun r =
        testing::run_edited(kExample, {{g.comment, ""}}, GetParam(), "first.hyd");
    EXPECT_NE(r.status, 0) << g.comment;
    EXPECT_EQ(warnings(r.file("first.out"), 29), std::vector<std::string>{g.listed}) << g.comment;
    const std::string record = std::string(g.listed).substr(0, std::string(g.listed).find(' '));
    EXPECT_TRUE(has(r.console, "WARNING NO. 29 in the main deck \"first.hyd\", record " + record +
                                   ", columns 3-8"))
        << g.comment << "\n"
        << r.console;
  }
}

// A file name of more than 20 columns is cut to 20: the console says so before the run stops
// at the missing file. One of exactly 20 is listed on the main listing, and the run goes on.
TEST_P(SlipOfOneColumn, FileNamesThatFillTwentyColumns) {
  {
    const std::string dir = testing::scratch_dir();
    std::filesystem::copy(kExample, dir, std::filesystem::copy_options::recursive);
    std::filesystem::rename(std::filesystem::path(dir) / "first.hyd",
                            std::filesystem::path(dir) / "river_reach_2026_flood.hyd");
    std::string list = testing::read_text(dir + "/first.lst");
    list.replace(0, 9, "river_reach_2026_flood.hyd");
    testing::write_file(dir, "first.lst", list);
    const testing::CaseRun r = testing::run_in(dir, GetParam());
    EXPECT_NE(r.status, 0);
    const std::size_t warned = r.console.find(
        "WARNING NO. 35: the name \"river_reach_2026_flo\" of the file list, record 1 fills all "
        "20 columns; the 26 characters of its record are cut to 20");
    EXPECT_NE(warned, std::string::npos) << r.console;
    EXPECT_LT(warned, r.console.find("does not exist")) << r.console;
  }
  {
    const std::string dir = testing::scratch_dir();
    std::filesystem::copy(kExample, dir, std::filesystem::copy_options::recursive);
    std::string list = testing::read_text(dir + "/first.lst");
    list.replace(list.find("first.out"), 9, "first_case_listing.o");
    testing::write_file(dir, "first.lst", list);
    const testing::CaseRun r = testing::run_in(dir, GetParam());
    EXPECT_EQ(r.status, 0) << r.console;
    const std::string listing = r.file("first_case_listing.o");
    EXPECT_EQ(warnings(listing, 35), std::vector<std::string>{"2 0 20.00000000"});
    EXPECT_FALSE(has(r.console, "cut to 20"));
  }
}

}  // namespace
}  // namespace corvala
