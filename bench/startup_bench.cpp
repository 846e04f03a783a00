// The start-up of a small run: a bundled example or case folder run in memory, split into
// start-up (the model's pages, the control file and file list, the check of the run's
// files, the main deck and the preparation: everything before the time loop) and the time
// loop with the end files. Besides the times, the page faults of each part are counted: a
// page of the 1.5 GB state costs nothing until written, so a start-up that writes across
// the capacity shows here as faults long before it shows as instructions. Runs after the
// first reuse the allocator's heap of the ones before, so these figures are those of a long
// process; a fresh process is BM_ProgramRun.
//
// BM_ProgramRun runs the real program on a fresh copy of each folder, as a user would: its
// wall time takes in the exec, the loading of the libraries and the end of the process, and
// the counters give the program's own page faults and largest resident memory. The program
// is Corvalav38 beside the bench, or CORVALA_PROGRAM when set (to time another build).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/end_files.h"
#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "driver/time_loop.h"
#include "generated_deck.h"
#include "state/model.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Small runs of the repository, by folder: the steady river example with sediment, an
// unsteady flood, a run that stops in the preparation and the reservoir example.
constexpr const char* kFolders[] = {"examples/river_steady", "tests/cases/unsteady_flood",
                                    "tests/cases/prep_errors", "examples/reservoir"};

// Every file of a folder of the source tree, by name.
bench::FolderFiles read_folder(const char* folder) {
  return bench::read_folder_files(fs::path(__FILE__).parent_path().parent_path() / folder);
}

long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void BM_SmallRun(benchmark::State& state) {
  const char* folder = kFolders[state.range(0)];
  const bench::FolderFiles files = read_folder(folder);
  if (files.empty()) {
    state.SkipWithError((std::string("no files in ") + folder).c_str());
    return;
  }
  state.SetLabel(folder);
  double start_s = 0.0, loop_s = 0.0;
  double start_faults = 0.0, loop_faults = 0.0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    const long f0 = minor_faults();
    ModelPtr m = new_model();
    textio::UnitTable io;
    std::ostringstream console;
    bench::add_memory_files(io, console, files);
    m->release = Release::v38;
    m->io = &io;
    // The phases of a run in the driver's order; every way out is a stop.
    Clock::time_point t1;
    long f1 = 0;
    bool looping = false;
    try {
      start_up(*m);
      read_main_deck(*m);
      prepare_model(*m);
      t1 = Clock::now();
      f1 = minor_faults();
      looping = true;
      run_time_loop(*m);
      end_run(*m);
    } catch (const textio::StopRun&) {
      if (!looping) {  // stopped before the loop: all of it was start-up
        t1 = Clock::now();
        f1 = minor_faults();
      }
    }
    io.close_all();
    m.reset();
    loop_s += seconds_since(t1);
    loop_faults += static_cast<double>(minor_faults() - f1);
    start_s += std::chrono::duration<double>(t1 - t0).count();
    start_faults += static_cast<double>(f1 - f0);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["startup_us"] = 1e6 * start_s / runs;
  state.counters["loop_us"] = 1e6 * loop_s / runs;
  state.counters["startup_faults"] = start_faults / runs;
  state.counters["loop_faults"] = loop_faults / runs;
}
BENCHMARK(BM_SmallRun)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

fs::path program() {
  if (const char* p = std::getenv("CORVALA_PROGRAM")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path() / "Corvalav38";
}

void BM_ProgramRun(benchmark::State& state) {
  const char* folder = kFolders[state.range(0)];
  const fs::path source = fs::path(__FILE__).parent_path().parent_path() / folder;
  const std::string exe = program().string();
  const fs::path work = fs::temp_directory_path() / ("corvala_startup_" + std::to_string(getpid()));
  state.SetLabel(folder);
  double faults = 0.0, rss_kb = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::copy(source, work, fs::copy_options::recursive);
    posix_spawn_file_actions_t acts;
    posix_spawn_file_actions_init(&acts);
    posix_spawn_file_actions_addchdir_np(&acts, work.c_str());
    posix_spawn_file_actions_addopen(&acts, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acts, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    char* envp[] = {nullptr};
    state.ResumeTiming();
    pid_t pid = 0;
    const int err = posix_spawn(&pid, exe.c_str(), &acts, nullptr, argv, envp);
    int status = 0;
    rusage u{};
    if (err == 0) wait4(pid, &status, 0, &u);
    state.PauseTiming();
    posix_spawn_file_actions_destroy(&acts);
    if (err != 0 || !WIFEXITED(status)) {
      state.SkipWithError(("could not run " + exe).c_str());
      break;
    }
    faults += static_cast<double>(u.ru_minflt);
    rss_kb = std::max(rss_kb, static_cast<double>(u.ru_maxrss));
    state.ResumeTiming();
  }
  fs::remove_all(work);
  state.counters["faults"] = faults / static_cast<double>(state.iterations());
  state.counters["max_rss_kb"] = rss_kb;
}
BENCHMARK(BM_ProgramRun)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvala
