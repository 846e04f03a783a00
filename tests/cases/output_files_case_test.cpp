// What stands under an output's name, and what a run leaves when it stops: only a regular file
// or a new name in a writable folder is an output (a link to no file and a named pipe stop the
// run before any output of an earlier run is touched, and a pipe holds no run); a run that
// stops after a good one leaves none of the good run's end-of-run files beside its own
// outputs; a write that fails names the file, its record of the file list and the cause.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
using Files = std::map<std::string, std::string>;

// A run that cannot hang the suite: one that has not ended after 60 s is killed, and its
// status is then not 1.
CaseRun run_at_most_a_minute(const std::string& dir, int release, const std::string& limits = "") {
  CaseRun r;
  r.dir = dir;
  const std::string program = release == 36 ? CORVALA_V36 : CORVALA_V38;
  const std::string cmd = "cd '" + dir + "' && " + limits + "timeout -s KILL 60 '" + program +
                          "' </dev/null >console.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.console = r.file("console.txt");
  return r;
}

// A link that leads to no file (its folder missing, so it could not be made a file either)
// and a named pipe, each under an output's name after a good run: the run stops naming the
// file, its record and role and why, and every byte of the good run's outputs is kept.
TEST(OutputFiles, ALinkToNoFileOrAPipeIsNoOutput) {
  struct Case {
    std::size_t record;
    const char* name;
    bool pipe;
    const char* message;
  };
  const Case cases[] = {
      {6, "xs_link.out", false,
       "cannot create the cross-section listing \"xs_link.out\" (file list record 6): a link "
       "that leads to no file stands under that name"},
      {2, "main_pipe.out", true,
       "cannot create the main listing \"main_pipe.out\" (file list record 2): a named pipe "
       "stands under that name"},
      {14, "env_pipe.out", true,
       "cannot create the envelope file \"env_pipe.out\" (file list record 14): a named pipe "
       "stands under that name"},
  };
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " release " + std::to_string(release));
      Folder f("suspended_run");
      ASSERT_EQ(testing::run_in(f.dir, release).status, 0);
      const std::string path = f.dir + "/" + c.name;
      if (c.pipe) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      } else {
        fs::create_symlink("gone/nowhere.out", path);
      }
      f.rename_in_list(c.record, c.name);
      const Files before = f.files();
      const CaseRun r = run_at_most_a_minute(f.dir, release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console, c.message)) << r.console;
      const Files after = f.files();
      EXPECT_EQ(after, before) << "an output of the good run changed";
      EXPECT_TRUE(fs::is_symlink(path) || fs::is_fifo(path));
    }
  }
}

// A good run, then one that stops: at a boundary record that ends too early (777), after the
// checks of its input (1000), at a malformed field (1). None of them leaves the good run's
// start and end gradation and envelope files as they were: they are empty.
TEST(OutputFiles, AStopLeavesNoEndFileOfAnEarlierRun) {
  struct Case {
    const char* from;
    const char* to;
    int stop;
  };
  // An end time past the last boundary record (20 days), a negative sediment switch (error
  // 22), a letter in a number.
  const Case cases[] = {
      {"TM    0.      4.      1.", "TM    0.     30.      1.", 777},
      {"IT    20       0       1", "IT    20       0      -1", 1000},
      {"IT    20       0       1", "IT    2X       0       1", 1},
  };
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.to) + " release " + std::to_string(release));
      Folder f("suspended_run");
      ASSERT_EQ(testing::run_in(f.dir, release).status, 0);
      const std::vector<std::string> list = f.list();
      const std::vector<std::string> end_files(list.end() - 3, list.end());
      for (const std::string& e : end_files) ASSERT_FALSE(f.read(Folder::trimmed(e)).empty());
      f.edit_main_deck(c.from, c.to);
      const CaseRun r = testing::run_in(f.dir, release);
      EXPECT_EQ(r.status, 1) << r.console;
      EXPECT_TRUE(has(r.console, "STOP " + std::to_string(c.stop) + "\n")) << r.console;
      for (const std::string& e : end_files)
        EXPECT_EQ(f.read(Folder::trimmed(e)), "") << e << " of the good run is left";
    }
  }
}

// A disk that takes no more (here: a file-size limit of 20 KB, its signal ignored; the
// console goes through a pipe, out of the limit): the run stops at the write that fails, not
// after its last step, naming the file, its record of the file list and the cause; it reaches
// no end of simulation and leaves the good run's end-of-run files empty, as any other stop.
TEST(OutputFiles, AWriteThatFailsStopsTheRunThereNamingTheFileItsRecordAndTheCause) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    Folder f("suspended_run");
    ASSERT_EQ(testing::run_in(f.dir, release).status, 0);
    const std::size_t rows = testing::lines_of(f.read("point1.out")).size();
    const std::vector<std::string> list = f.list();
    const std::vector<std::string> end_files(list.end() - 3, list.end());
    const std::string program = release == 36 ? CORVALA_V36 : CORVALA_V38;
    const std::string cmd = "cd '" + f.dir + "' && (trap '' XFSZ; ulimit -f 40; exec timeout -s " +
                            "KILL 60 '" + program + "') </dev/null 2>&1 | cat >console.txt";
    std::system(cmd.c_str());
    const std::string console = f.read("console.txt");
    EXPECT_TRUE(has(console,
                    "cannot write the main listing \"main.out\" (file list record 2, "
                    "unit 4): File too large\nSTOP 1\n"))
        << console;
    EXPECT_FALSE(has(f.read("main.out"), "END OF SIMULATION"));
    EXPECT_LT(testing::lines_of(f.read("point1.out")).size(), rows)
        << "the run went on past the failed write";
    for (const std::string& e : end_files)
      EXPECT_EQ(f.read(Folder::trimmed(e)), "") << e << " of the good run is left";
  }
}

}  // namespace
}  // namespace corvala
