/*
 * Runs the program in scratch directories and checks its exit status, console text and the files
 * it leaves behind at start-up. The tests cover a missing control file, one file listed for two
 * roles, a missing input deck, and a normal start that opens the listed files and writes the
 * banner. Each test builds its directory with write_file, or by copying a stored case, then calls
 * run_in and reads the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::run_in;
using testing::scratch_dir;
using testing::write_file;

TEST(StartUp, MissingControlFileIsNamed) {
  // An empty scratch directory has no control file, and the check is made under both releases.
  for (int release : {38, 36}) {
    const auto r = run_in(scratch_dir(), release);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find("the control file \"corv.dat\""), std::string::npos) << r.console;
    // The role and the name must read as one phrase, without the word repeated.
    EXPECT_EQ(r.console.find("file file"), std::string::npos) << r.console;
  }
}

// A file list that names one file for two roles, one of them an output, stops the run before
// anything is opened for writing, naming the file and both roles.
TEST(StartUp, OneFileNamedForTwoUnitsStops) {
  struct Case {
    int line;  // of the file list (0-based) given the name
    const char* name;
    const char* first_role;
    const char* second_role;
  };
  const Case cases[] = {
      {4, "sed.out", "sediment listing", "echo log"},
      {6, "main.dat", "main deck", "point series file"},  // the first output point
      {7, "./point1.out", "point series file", "point series file"},
      {1, "files.lst", "file list", "main listing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh copy of the stored case, so an earlier case's edits cannot leak into
    // the next.
    const std::string dir = scratch_dir();
    std::filesystem::copy(std::string(CORVALA_SOURCE_DIR) + "/tests/cases/main_head", dir,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto read = [&](const std::string& f) {
      std::ifstream in(dir + "/" + f);
      std::stringstream ss;
      ss << in.rdbuf();
      return ss.str();
    };
    std::vector<std::string> names;
    std::istringstream list(read("files.lst"));
    for (std::string line; std::getline(list, line);) names.push_back(line);
    // Only one entry is replaced; for example, {1, "files.lst"} makes the second entry name the
    // file list itself, which the run must report as both the file list and the main listing.
    names[static_cast<std::size_t>(c.line)] = c.name;
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    write_file(dir, "files.lst", text);
    // The deck is read before the run, so the later comparison shows the run left the input
    // untouched.
    const std::string deck = read("main.dat");

    const auto r = run_in(dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.console.find(std::string(" the ") + c.first_role + " \""), std::string::npos)
        << r.console;
    EXPECT_NE(r.console.find(std::string("and the ") + c.second_role + " \"" + c.name + "\""),
              std::string::npos)
        << r.console;
    EXPECT_NE(r.console.find("are one file"), std::string::npos) << r.console;
    // geometry.out is an output the run opens itself, so its absence shows the stop came before
    // any file was opened for writing.
    EXPECT_FALSE(std::filesystem::exists(dir + "/geometry.out"));
    EXPECT_EQ(read("main.dat"), deck);
    EXPECT_EQ(read("files.lst"), text);
  }
}

TEST(StartUp, MissingInputDeckIsNamedWithItsRole) {
  const std::string dir = scratch_dir();
  write_file(dir, "corv.dat", "files.lst           trailing text is not part of the name\n");
  write_file(dir, "files.lst", "nodeck.dat\nmain.out\n");
  const auto r = run_in(dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.console.find("nodeck.dat"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("main deck"), std::string::npos) << r.console;
}

TEST(StartUp, OpensTheListedFilesAndWritesTheBanner) {
  const std::string dir = scratch_dir();
  write_file(dir, "corv.dat", "files.lst\n");
  // Names followed by blanks open the files of those names.
  write_file(dir, "files.lst",
             "main.dat            \nmain.out\nsed.dat\nsed.out\necho.out\nxsec.out\n");
  write_file(dir, "main.dat", "");
  write_file(dir, "sed.dat", "");
  // The listing of an earlier run: it begins with the banner.
  write_file(dir, "main.out",
             "\n \n *************************************************    "
             "**************************\nan old listing that must be replaced\n");
  const auto r = run_in(dir, 36);
  // geometry.out and ws_depth.out are not in the file list, yet both must be created.
  for (const char* f :
       {"main.out", "sed.out", "echo.out", "xsec.out", "geometry.out", "ws_depth.out"})
    EXPECT_TRUE(r.has(f)) << f;
  const std::string listing = r.file("main.out");
  EXPECT_EQ(listing.find("an old listing"), std::string::npos);
  // rfind with position 0 is a starts-with test. The old listing began the same way, so the check
  // before this one is what shows it was replaced.
  EXPECT_EQ(listing.rfind("\n \n", 0), 0u) << "an empty record, then one blank";
  EXPECT_NE(listing.find(" *  SCOUR AND DEPOSITION IN RIVER AND RESERVOIRS *    *"),
            std::string::npos);
  EXPECT_NE(listing.find("\n               **************************************************\n"),
            std::string::npos);
}

}  // namespace
}  // namespace corvala
