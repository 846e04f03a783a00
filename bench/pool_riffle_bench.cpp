// Water-surface profiles on a mixed-regime river: the example river (examples/river) with 25,
// 100 or 300 sections per link on a pool-and-riffle bed (the interior sections reuse the link's
// surveyed cross sections up and down, so the profile turns critical every few sections and
// every control starts a walk upstream), profile method every step, no sediment, ten steps of
// 0.01 day. The decks are those of tests/cases/pool_riffle_decks.py, written by it into a
// scratch folder; the real program runs from them in memory, in release 3.8 and 3.6.
//
// Reported per section-step (sections of the network times passes of the time loop): the
// standard steps (`steps`) and the processor microseconds of the time loop (`loop_us`).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "generated_deck.h"

namespace corvala::bench {
namespace {

int64_t g_standard_steps = 0;

namespace fs = std::filesystem;

constexpr int kSteps = 10;

// The decks of the river with `sections` per link, written by the generator of the case folders.
FolderFiles river_decks(int sections) {
  const fs::path root = fs::path(__FILE__).parent_path().parent_path();
  const fs::path dir =
      fs::temp_directory_path() /
      ("corvala_pool_riffle_" + std::to_string(getpid()) + "_" + std::to_string(sections));
  const std::string cmd = "python3 '" + (root / "tests/cases/pool_riffle_decks.py").string() +
                          "' '" + dir.string() + "' " + std::to_string(sections) + " " +
                          std::to_string(kSteps);
  if (std::system(cmd.c_str()) != 0) throw std::runtime_error("failed: " + cmd);
  FolderFiles files = read_folder_files(dir);
  fs::remove_all(dir);
  return files;
}

void BM_PoolRiffle(benchmark::State& state) {
  const int sections = static_cast<int>(state.range(0));
  const Release release = state.range(1) == 36 ? Release::v36 : Release::v38;
  const auto files = river_decks(sections);
  double loop = 0.0, steps = 0.0, section_steps = 0.0;
  for (auto _ : state) {
    ModelPtr m = new_model();
    textio::UnitTable io;
    std::ostringstream console;
    add_memory_files(io, console, files);
    m->release = release;
    m->io = &io;
    g_times = StageTimes{};
    g_standard_steps = 0;
    g_timing = true;
    const int status = run_model(*m);
    g_timing = false;
    if (status != 0) {
      state.SkipWithError(console.str().substr(0, 1000).c_str());
      return;
    }
    // Passes of the time loop: one water-surface computation each.
    int passes = 0;
    for (std::size_t at = 0;
         (at = console.str().find("water computation convergence", at)) != std::string::npos; ++at)
      ++passes;
    loop += g_times.loop;
    steps += static_cast<double>(g_standard_steps);
    section_steps += 4.0 * sections * passes;
  }
  state.SetLabel(release == Release::v36 ? "3.6" : "3.8");
  state.counters["steps"] = steps / section_steps;
  state.counters["loop_us"] = 1e6 * loop / section_steps;
}
BENCHMARK(BM_PoolRiffle)
    ->ArgsProduct({{25, 100, 300}, {38, 36}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace corvala::bench

// The library's calls of BACKWTR come here (-Wl,--wrap=...): the standard steps are counted.
extern "C" {
void __real__ZN7corvala7BACKWTRERNS_5ModelESt17basic_string_viewIcSt11char_traitsIcEEiii(
    corvala::Model&, std::string_view, int32_t, int32_t, int32_t);
void __wrap__ZN7corvala7BACKWTRERNS_5ModelESt17basic_string_viewIcSt11char_traitsIcEEiii(
    corvala::Model& m, std::string_view dir, int32_t I1, int32_t I2, int32_t it) {
  ++corvala::bench::g_standard_steps;
  __real__ZN7corvala7BACKWTRERNS_5ModelESt17basic_string_viewIcSt11char_traitsIcEEiii(m, dir, I1,
                                                                                      I2, it);
}
}
