// No run changes its own input files: a file list that does not fit the main deck's output
// points, an output named like an input (listed before or after it, a fixed-name input read
// and closed early, a hard link), and an input that is a device or longer than any deck all
// stop the run before anything is written, with a message naming the files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::Folder;
using testing::has;
using testing::run_in;
using testing::write_file;

// A stop at start-up: status 1, the message, and not one output opened.
void expect_start_up_stop(const CaseRun& r, const std::vector<std::string>& parts) {
  EXPECT_EQ(r.status, 1) << r.console;
  for (const std::string& p : parts) EXPECT_TRUE(has(r.console, p)) << p << "\n" << r.console;
  EXPECT_TRUE(has(r.console, "STOP 1\n")) << r.console;
  EXPECT_FALSE(r.has("geometry.out"));
}

const char* const kTwoPoints =
    "OP     2\nC  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n"
    "OP     1       1\nOP     1      21\n";

// One output point fewer than the list holds names for (a folder run before, so the shifted
// names find the old outputs) and one more (a fresh folder).
TEST(FileSafety, FileListThatDoesNotFitTheOutputPointsStops) {
  struct Case {
    const char* points;
    bool run_before;
    const char* needs;
  };
  const Case cases[] = {
      {"OP     1\nC  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\nOP     1       1\n", true,
       "needs 13 (12 and one for each of its 1 output points)"},
      {"OP     3\nC  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\n"
       "OP     1       1\nOP     1      21\nOP     1      11\n",
       false, "needs 15 (12 and one for each of its 3 output points)"},
  };
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.points) + " release " + std::to_string(release));
      Folder f("suspended_run");
      if (c.run_before) {
        ASSERT_EQ(run_in(f.dir, release).status, 0);
      }
      f.edit_main_deck(kTwoPoints, c.points);
      const CaseRun r = run_in(f.dir, release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console,
                      "the file list \"files.lst\" holds 14 names, but the main deck "
                      "\"main.dat\" " +
                          std::string(c.needs)))
          << r.console;
      f.expect_inputs_kept();
    }
  }
}

// An output given the name of an input listed before it or after it, or of a fixed-name
// input that its reader closes early, or a hard link to the main deck.
TEST(FileSafety, OutputOnAnInputStopsBeforeAnythingIsWritten) {
  struct Case {
    const char* folder;
    int release;
    std::size_t record;  // of the file list given the name
    const char* name;
    const char* first;  // the two files the message names: role "name" (where)
    const char* second;
  };
  const Case cases[] = {
      // listed after the output: the output would be opened first
      {"suspended_run", 38, 2, "lat.dat", "lateral-inflow deck \"lat.dat\" (file list record 11)",
       "main listing \"lat.dat\" (file list record 2)"},
      {"suspended_run", 36, 7, "sus.dat", "suspended-load deck \"sus.dat\" (file list record 9)",
       "point series file \"sus.dat\" (file list record 7)"},
      // listed before the output
      {"suspended_run", 38, 12, "sus.dat", "suspended-load deck \"sus.dat\" (file list record 9)",
       "start gradation file \"sus.dat\" (file list record 12)"},
      {"suspended_run", 36, 4, "main.dat", "main deck \"main.dat\" (file list record 1)",
       "sediment listing \"main.dat\" (file list record 4)"},
      // inputs read and closed before the output is opened
      {"suspended_run", 38, 14, "corv.dat", "control file \"corv.dat\"",
       "envelope file \"corv.dat\" (file list record 14)"},
      {"suspended_run", 36, 14, "corv.dat", "control file \"corv.dat\"",
       "envelope file \"corv.dat\" (file list record 14)"},
      {"rock_floor", 38, 13, "rockscour.dat",
       "envelope file \"rockscour.dat\" (file list record 13)", "bedrock file \"rockscour.dat\""},
      {"rock_floor", 36, 7, "rockscour.dat", "point series file \"rockscour.dat\"",
       "bedrock file \"rockscour.dat\""},
      {"pier_rock", 38, 13, "bridge.dat", "envelope file \"bridge.dat\" (file list record 13)",
       "bridge-pier file \"bridge.dat\""},
      {"bridge_rock36", 36, 13, "bridge.dat", "envelope file \"bridge.dat\" (file list record 13)",
       "bridge-pier file \"bridge.dat\""},
      {"bridge_rock36", 36, 12, "scour.bri", "end gradation file \"scour.bri\"",
       "pier-card file \"scour.bri\""},
      // a hard link to the main deck
      {"suspended_run", 38, 14, "deck_link.out", "main deck \"main.dat\" (file list record 1)",
       "envelope file \"deck_link.out\" (file list record 14)"},
      {"suspended_run", 36, 2, "deck_link.out", "main deck \"main.dat\" (file list record 1)",
       "main listing \"deck_link.out\" (file list record 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.name + " release " + std::to_string(c.release));
    Folder f(c.folder);
    if (std::string(c.name) == "deck_link.out") {
      ASSERT_EQ(::link((f.dir + "/main.dat").c_str(), (f.dir + "/deck_link.out").c_str()), 0);
    }
    f.rename_in_list(c.record, c.name);
    expect_start_up_stop(run_in(f.dir, c.release),
                         {std::string("the ") + c.first, std::string("the ") + c.second,
                          "are one file: an output may not replace an input or another output"});
    f.expect_inputs_kept();
  }
}

// An input that is a device never ends; one longer than any deck is not read into memory.
TEST(FileSafety, InputThatIsNoDeckStopsAtItsOpen) {
  struct Case {
    std::size_t record;
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {1, "/dev/zero", "the main deck \"/dev/zero\" (unit 5) is not a regular file"},
      {11, "/dev/zero", "the lateral-inflow deck \"/dev/zero\" (unit 88) is not a regular file"},
      {3, ".", "the sediment deck \".\" (unit 2) is not a regular file"},
      {1, "huge.dat",
       "the main deck \"huge.dat\" (unit 5) is longer than any deck the model can read"},
  };
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " release " + std::to_string(release));
      Folder f("suspended_run");
      f.rename_in_list(c.record, c.name);
      if (std::string(c.name) == "huge.dat") {
        write_file(f.dir, "huge.dat", "");
        fs::resize_file(f.dir + "/huge.dat", (std::uintmax_t{1} << 30) + 1);  // sparse
      }
      const CaseRun r = run_in(f.dir, release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console, c.message)) << r.console;
      f.inputs.erase("huge.dat");
      f.expect_inputs_kept();
      fs::remove(f.dir + "/huge.dat");
    }
  }
}

}  // namespace
}  // namespace corvala
