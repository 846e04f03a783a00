// Before a run creates or empties any output it checks every input and every file standing
// under an output's name: an output of an earlier run is replaced, a deck or a user's file is
// not, an input that cannot be used stops the run, and a run that stops there leaves every
// file of its folder byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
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
using Files = std::map<std::string, std::string>;

// Every file of the folder, after a run that stopped before it touched any, is as it was.
void expect_untouched(const Folder& f, const Files& before) {
  const Files after = f.files();
  for (const auto& [name, text] : before) {
    const auto it = after.find(name);
    EXPECT_TRUE(it != after.end() && it->second == text) << name << " changed";
  }
  for (const auto& [name, text] : after) EXPECT_TRUE(before.count(name)) << name << " made";
}

struct Switches {
  const char* folder;
  int release;
  std::vector<std::pair<std::string, std::string>> edits;  // of the main deck
};

const char* const kPrint = "PR     0       0       0       0       0       1       0       0";
const char* const kPrintAll = "PR     0       0       0       0       1       0       1       0";
const char* const kSediment = "IT    20       0       1";
const char* const kNoSediment = "IT    20       0       0";

// Folders whose outputs begin in every way the program begins them: the sediment listing
// with a profile page, the titles of the sediment deck or the parameters; the concentration
// file with the suspended-load titles or the first block's time line; the rock-line files and
// the bridge work file, its header also with the widest limits a deck may type.
const std::vector<Switches> kSwitches = {
    {"suspended_run", 38, {}},
    {"suspended_run", 36, {}},
    {"suspended_run", 38, {{kPrint, kPrintAll}}},
    {"suspended_run", 36, {{kPrint, kPrintAll}, {kSediment, kNoSediment}}},
    {"rock_floor", 38, {}},
    {"rock_floor", 36, {}},
    {"examples/bridge_rock", 38, {}},
    {"bridge_rock36", 36, {}},
    // The bridge section's limits typed as the widest values their fields take.
    {"bridge_rock36",
     36,
     {{"XS   103      13    0.00    1.00     0.0     0.0     0.0     0.0",
       "XS   103      13    0.00    1.00-999999999999999-999999999999999"}}},
};

// Run once, a re-run over the outputs gives them again; then each output in turn holds a
// deck instead (the main deck's text): the run stops naming it, and not one file changes.
TEST(RunFiles, AnOutputReplacesOnlyTheSameOutputOfAnEarlierRun) {
  for (const Switches& c : kSwitches) {
    SCOPED_TRACE(std::string(c.folder) + " release " + std::to_string(c.release));
    Folder f(c.folder);
    for (const auto& [from, to] : c.edits) f.edit_main_deck(from, to);
    ASSERT_EQ(run_in(f.dir, c.release).status, 0);
    const Files first = f.files();
    ASSERT_EQ(run_in(f.dir, c.release).status, 0);
    EXPECT_EQ(f.files(), first) << "a re-run over the outputs gave other outputs";

    const std::string deck = f.read(Folder::trimmed(f.list().at(0)));
    int outputs = 0;
    for (const auto& [name, text] : first) {
      if (f.inputs.count(name) || text.empty()) continue;
      SCOPED_TRACE(name);
      ++outputs;
      testing::write_file(f.dir, name, deck);
      Files before = first;
      before[name] = deck;
      const CaseRun r = run_in(f.dir, c.release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console, "\"" + name + "\"")) << r.console;
      EXPECT_TRUE(has(r.console, "names a file that the program did not write as the"))
          << r.console;
      expect_untouched(f, before);
      testing::write_file(f.dir, name, text);
    }
    EXPECT_GE(outputs, 9);
  }
}

// An input that is missing or no file, named in the list or by a switch of the main deck,
// stops the run before an output of the earlier run is emptied.
TEST(RunFiles, AnInputThatCannotBeUsedStopsBeforeAnyOutputIsTouched) {
  struct Case {
    const char* folder;
    int release;
    const char* input;
    bool folder_in_its_place;
    const char* message;
  };
  const Case cases[] = {
      {"suspended_run", 38, "sed.dat", false,
       "the sediment deck \"sed.dat\" (unit 2) does not exist"},
      {"suspended_run", 36, "sed.dat", false,
       "the sediment deck \"sed.dat\" (unit 2) does not exist"},
      {"suspended_run", 38, "lat.dat", false, "the lateral-inflow deck \"lat.dat\" (unit 88)"},
      {"suspended_run", 36, "sus.dat", true, "suspended-load deck \"sus.dat\" (unit 11) is not a"},
      {"rock_floor", 38, "rockscour.dat", false, "the bedrock file \"rockscour.dat\""},
      {"rock_floor", 36, "rockscour.dat", false, "the bedrock file \"rockscour.dat\""},
      {"examples/bridge_rock", 38, "bridge.dat", false, "the bridge-pier file \"bridge.dat\""},
      {"xsec", 38, "card.dat", false, "the division-line file \"card.dat\""},
      {"bridge_rock36", 36, "scour.bri", false, "the pier-card file \"scour.bri\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " " + c.input + " release " + std::to_string(c.release));
    Folder f(c.folder);
    run_in(f.dir, c.release);
    ASSERT_GT(f.files().size(), f.inputs.size() + 5) << "the outputs of an earlier run";
    fs::remove(f.dir + "/" + c.input);
    if (c.folder_in_its_place) fs::create_directory(f.dir + "/" + c.input);
    const Files before = f.files();
    const CaseRun r = run_in(f.dir, c.release);
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_TRUE(has(r.console, c.message)) << r.console;
    expect_untouched(f, before);
  }
}

// An output that cannot be created, after a good run in the same folder: a blank name or
// one in a missing folder stops the run naming its record and role, before any output of the
// earlier run is emptied.
TEST(RunFiles, AnOutputThatCannotBeCreatedStopsBeforeAnyOutputIsTouched) {
  struct Case {
    std::size_t record;  // 0: the last but one (the end gradation file)
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {6, "", "the cross-section listing \"\" (file list record 6): it has no name"},
      {2, "gone/river.out", "the main listing \"gone/river.out\" (file list record 2): its folder"},
      {0, "", "the end gradation file \"\" (file list record"},
      {0, "main.dat/end.out", "the end gradation file \"main.dat/end.out\""},
  };
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " release " + std::to_string(release));
      Folder f("suspended_run");
      ASSERT_EQ(run_in(f.dir, release).status, 0);
      f.rename_in_list(c.record != 0 ? c.record : f.list().size() - 1, c.name);
      const Files before = f.files();
      const CaseRun r = run_in(f.dir, release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console, std::string("cannot create ") + c.message)) << r.console;
      expect_untouched(f, before);
    }
  }
}

// A file list too short for the files a run opens before its output points are read, with a
// main deck cut before them: the run stops on the list before an output is emptied.
TEST(RunFiles, AFileListShortOfTheStartUpFilesStopsBeforeAnyOutputIsTouched) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    Folder f("suspended_run");
    ASSERT_EQ(run_in(f.dir, release).status, 0);
    std::vector<std::string> names = f.list();
    names.resize(4);
    f.write_list(names);
    const std::vector<std::string> deck = testing::lines_of(f.read("main.dat"));
    f.write_input("main.dat", deck.at(0) + "\n" + deck.at(1) + "\n");
    const Files before = f.files();
    const CaseRun r = run_in(f.dir, release);
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_TRUE(has(r.console,
                    "the file list \"files.lst\" holds 4 names, but a run opens 6 "
                    "before it reads its main deck"))
        << r.console;
    expect_untouched(f, before);
  }
}

// Two names of the file list exchanged: the suspended-load deck and the concentration file
// of an example run before, the echo log and the lateral-inflow deck of a case run before or
// fresh. No run goes on, and every file stays as it was.
TEST(RunFiles, ExchangedNamesReplaceNoFile) {
  struct Case {
    const char* folder;
    std::size_t a, b;  // records of the file list
    bool run_before;
    const char* message;
  };
  const Case cases[] = {
      {"examples/river", 9, 10, true,
       "the concentration file \"river.sus\" (file list record 10) names a file that the "
       "program did not write as the concentration file"},
      {"network38", 5, 11, true,
       "the echo log \"lat.dat\" (file list record 5) names a file that the program did not "
       "write as the echo log"},
      {"network38", 5, 11, false, "the lateral-inflow deck \"echo.out\" (unit 88) does not exist"},
  };
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.folder) + (c.run_before ? " run before" : " fresh") + " release " +
                   std::to_string(release));
      Folder f(c.folder);
      if (c.run_before) {
        ASSERT_EQ(run_in(f.dir, release).status, 0);
      }
      f.exchange_in_list(c.a, c.b);
      const Files before = f.files();
      const CaseRun r = run_in(f.dir, release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console, c.message)) << r.console;
      expect_untouched(f, before);
    }
  }
}

// A run stopped at the output-point count leaves an echo log of the three title cards: the
// next run of the deck replaces it. Three title cards of another deck there are not replaced.
TEST(RunFiles, AnEchoLogCutShortIsKnownByTheTitlesOfTheDeck) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    Folder f("suspended_run");
    f.edit_main_deck("OP     2\n", "OP    X2\n");
    ASSERT_EQ(run_in(f.dir, release).status, 1);
    ASSERT_EQ(testing::lines_of(f.read("echo.out")).size(), 3u);
    f.edit_main_deck("OP    X2\n", "OP     2\n");
    EXPECT_EQ(run_in(f.dir, release).status, 0);

    std::string titles;
    for (const char* t : {"S1", "S2", "S3"})
      titles += std::string(t) + "SUSPENDED LOAD DECK WITH ITS TITLES WRITTEN IN FULL" + "     \n";
    testing::write_file(f.dir, "echo.out", titles);
    const Files before = f.files();
    const CaseRun r = run_in(f.dir, release);
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_TRUE(has(r.console, "the echo log \"echo.out\" (file list record 5) names a file"))
        << r.console;
    expect_untouched(f, before);
  }
}

}  // namespace
}  // namespace corvala
