// A run stopped from outside (SIGTERM, SIGINT) while it writes: it finishes the pass it is in,
// writes every row whole, says on the console and the main listing (warning 68) that it was
// stopped and at which step, and ends with stop 1015; the end-of-run files of the good run
// made before it in the same folder are left empty, not taken for this run's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::Folder;
using testing::has;

// Starts the program in `dir`, its console to console.txt; the child's pid.
pid_t start_in(const std::string& dir, int release) {
  const std::string program = release == 36 ? CORVALA_V36 : CORVALA_V38;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    const int out = ::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// Waits at most `seconds` for `done`, polling every millisecond.
template <class F>
bool wait_for(F done, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct Stop {
  int signal;
  const char* name;
};

class StoppedRun : public ::testing::TestWithParam<std::tuple<Stop, int>> {};

TEST_P(StoppedRun, FinishesItsPassWritesWholeRowsAndSaysSo) {
  const auto& [s, release] = GetParam();
  Folder f("examples/reservoir");
  ASSERT_EQ(testing::run_in(f.dir, release).status, 0);
  // The same run at a step of 0.001 day, every step printed: some minutes of work.
  std::string deck = f.read("reservoir.hyd");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"TM    0.     60.     0.5", "TM    0.     60.   0.001"},
        {"PR     1       1       1       0       0       0       1       0       0       0",
         "PR     1       1       1       0       0       0       1       0       0       1"}}) {
    const std::size_t at = deck.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    deck.replace(at, from.size(), to);
  }
  f.write_input("reservoir.hyd", deck);
  const std::string listing = f.dir + "/reservoir.out";

  const pid_t pid = start_in(f.dir, release);
  ASSERT_GT(pid, 0);
  // Stopped once a first block of the main listing has reached the disk.
  const bool writing = wait_for(
      [&] {
        std::error_code ec;
        return fs::file_size(listing, ec) >= (1u << 16) && !ec;
      },
      60);
  ::kill(pid, s.signal);
  int rc = 0;
  const bool ended = wait_for([&] { return ::waitpid(pid, &rc, WNOHANG) == pid; }, 60);
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &rc, 0);
  }
  ASSERT_TRUE(writing && ended) << "the run did not write or did not end";
  ASSERT_TRUE(WIFEXITED(rc)) << "ended by the signal itself";
  EXPECT_EQ(WEXITSTATUS(rc), 1);

  const std::string console = f.read("console.txt");
  EXPECT_TRUE(has(console, std::string("the run was stopped by ") + s.name + " at the end of step"))
      << console;
  EXPECT_TRUE(has(console, "STOP 1015\n")) << console;
  const std::vector<testing::WarningLine> w = testing::warnings(f.read("reservoir.out"), 68);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].id1, s.signal);
  EXPECT_GE(w[0].it, 2);

  // Every output ends with a whole record; every row of a point series is as long as the
  // first, and the last is the pass the warning names.
  for (const auto& [name, text] : f.files()) {
    if (f.inputs.count(name) || text.empty() || name == "console.txt") continue;
    EXPECT_EQ(text.back(), '\n') << name << " ends in a cut record";
  }
  for (const char* point : {"point_head.out", "point_outlet.out", "point_toe.out"}) {
    const std::vector<std::string> lines = testing::lines_of(f.read(point));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(w[0].it) + 3) << point;
    for (std::size_t k = 4; k < lines.size(); ++k)
      EXPECT_EQ(lines[k].size(), lines[3].size()) << point << " row " << k - 2;
    EXPECT_NEAR(std::stod(lines.back().substr(0, 8)), w[0].param, 0.006) << point;
  }
  for (const char* end : {"grad_start.out", "grad_end.out", "envelope.out"})
    EXPECT_EQ(f.read(end), "") << end << " of the good run is left";
}

INSTANTIATE_TEST_SUITE_P(Programs, StoppedRun,
                         ::testing::Combine(::testing::Values(Stop{SIGTERM, "SIGTERM"},
                                                              Stop{SIGINT, "SIGINT"}),
                                            ::testing::Values(38, 36)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).name) + "_" +
                                  std::to_string(std::get<1>(i.param));
                         });

}  // namespace
}  // namespace corvala
