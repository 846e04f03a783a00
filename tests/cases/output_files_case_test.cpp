// What stands under an output's name, and what a run leaves when it stops: only a regular file
// or a new name in a writable folder is an output (a link to no file and a named pipe stop the
// run before any output of an earlier run is touched, and a pipe holds no run); a run that
// stops after a good one leaves none of the good run's end-of-run files beside its own
// outputs; a write that fails names the file, its record of the file list and the cause, and
// so does every other file left cut, under a file-size limit whatever SIGXFSZ is set to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <regex>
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
// status is then not 1 (nor is that of a program ended by any signal). `limits`, shell commands
// such as "ulimit -f 40; ", bind the program alone: its console reaches console.txt through a
// pipe, and its status a file outside the folder. The shell's ulimit -f counts 512-byte blocks.
CaseRun run_at_most_a_minute(const std::string& dir, int release, const std::string& limits = "") {
  CaseRun r;
  r.dir = dir;
  const std::string program = release == 36 ? CORVALA_V36 : CORVALA_V38;
  const std::string status = testing::scratch_dir() + "/status";
  const std::string cmd = "cd '" + dir + "' && ( (" + limits + "exec timeout -s KILL 60 '" +
                          program + "') </dev/null 2>&1; echo $? >'" + status +
                          "') | cat >console.txt";
  std::system(cmd.c_str());
  const std::string code = testing::read_text(status);
  r.status = code.empty() ? -1 : std::stoi(code);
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
    const std::string console =
        run_at_most_a_minute(f.dir, release, "trap '' XFSZ; ulimit -f 40; ").console;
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

// A file-size limit that cuts files, with SIGXFSZ ignored and at its default: the program ends
// by itself either way, naming the write that stopped the run first, then every other file the
// limit cut, by unit, each once with its role, record of the file list, unit and cause. A file
// is cut when the limit held it shorter than the run without the limit wrote it: it stands at
// the limit; a file shorter than that run's but under the limit holds whole records (the run
// stopped before it went on). The example river loses its main listing and echo log, one
// during the steps and one while closing (which first depends on the release); a case whose
// input errors stop it (1000) loses its echo log while closing only, and keeps its stop.
TEST(OutputFiles, AFileSizeLimitNamesEveryFileItCutWhateverItsSignalIsSetTo) {
  struct Case {
    const char* folder;
    const char* from;  // an edit of the main deck ("" for none)
    const char* to;
    int limit_kb;  // the file-size limit
    std::vector<std::string> named;
    const char* stop;
  };
  const Case cases[] = {
      {"examples/river",
       "",
       "",
       12,
       {"cannot write the main listing \"river.out\" (file list record 2, unit 4): File too large",
        "cannot write the echo log \"river_echo.out\" (file list record 5, unit 3): File too "
        "large"},
       "STOP 1"},
      {"suspended_run",
       "IT    20       0       1",
       "IT    20       0      -1",
       9,
       {"cannot write the echo log \"echo.out\" (file list record 5, unit 3): File too large"},
       "STOP 1000"},
  };
  struct Signal {
    const char* name;
    const char* shell;
  };
  const Signal signals[] = {{"SIGXFSZ ignored", "trap '' XFSZ; "}, {"SIGXFSZ by default", ""}};
  // A shell cannot undo a signal ignored when it started: the runs start from the default.
  std::signal(SIGXFSZ, SIG_DFL);
  const std::regex named_line(R"re( cannot write the [a-z -]+ "([^"]+)" .*, unit (\d+)\): .*)re");
  for (int release : {38, 36}) {
    for (const Case& c : cases) {
      Folder clean(c.folder);
      if (*c.from != '\0') clean.edit_main_deck(c.from, c.to);
      testing::run_in(clean.dir, release);
      for (const Signal& sig : signals) {
        SCOPED_TRACE(std::string(c.folder) + ", " + sig.name + ", release " +
                     std::to_string(release));
        Folder f(c.folder);
        if (*c.from != '\0') f.edit_main_deck(c.from, c.to);
        const CaseRun r = run_at_most_a_minute(
            f.dir, release, sig.shell + ("ulimit -f " + std::to_string(2 * c.limit_kb) + "; "));
        EXPECT_EQ(r.status, 1) << r.console;
        // The named files end the console, before the stop.
        std::vector<std::string> lines = testing::lines_of(r.console);
        ASSERT_GT(lines.size(), c.named.size());
        EXPECT_EQ(lines.back(), c.stop) << r.console;
        lines.erase(lines.begin(), lines.end() - 1 - static_cast<long>(c.named.size()));
        lines.pop_back();
        std::vector<std::string> names;
        std::vector<int> units;
        for (const std::string& l : lines) {
          std::smatch m;
          ASSERT_TRUE(std::regex_match(l, m, named_line)) << r.console;
          names.push_back(m[1]);
          units.push_back(std::stoi(m[2]));
        }
        EXPECT_TRUE(std::is_sorted(units.begin() + 1, units.end())) << r.console;
        std::vector<std::string> expected;
        for (const std::string& l : c.named) expected.push_back(" " + l);
        std::sort(lines.begin(), lines.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << r.console;
        std::vector<std::string> cut;
        for (const auto& [name, text] : f.files()) {
          if (text.size() >= clean.read(name).size()) continue;
          if (text.size() == static_cast<std::size_t>(c.limit_kb) * 1024) {
            cut.push_back(name);
          } else {
            EXPECT_TRUE(text.empty() || text.back() == '\n') << name << " lost part of a record";
          }
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, cut) << r.console;
      }
    }
  }
}

}  // namespace
}  // namespace corvala
