// A whole run at the model's capacity: 30 links of 300 sections (a chain of 29 links with a
// thirtieth beside link 15, so that the flow splits and joins again), 10 stream tubes, 20 size
// classes, unsteady flow under a flood hydrograph, bed-load routing of a graded bed and
// suspended transport of every class (every process block). The decks are generated and the
// real program runs from them in memory to "END OF SIMULATION"; the time of the time loop is
// reported per section-step and split by stage.
//
// The split is taken without touching the model's code: the bench is linked with the linker's
// symbol wrapping for the routines that open each stage, and the wrappers below add up their
// times. Stages: hydraulics (the water-surface pass and the network solution), capacity (the
// transport formula and the fall velocities it reads), continuity (the rest of the bed-load
// routing: tubes, continuity, layer sorting, bed points, updates), suspended (the suspended
// step) and other (boundary records, print and point outputs).
//
// Before anything is timed, every card of the generated decks is read back through the
// program's record reader under the layout its deck reader uses, and the run is refused when a
// field does not read as the value meant (a field written a column off shifts every later one).
//
// CORVALA_BENCH_LOOP_ONLY=1 leaves the capacity calls untimed (their clock reads, four for
// every section and tube, are some 3 % of the loop): the loop and the stages timed per step
// are given, capacity and continuity are not.
//
// CORVALA_BENCH_DUMP=dir writes the run's listings into dir, so that two builds can be shown
// to give the same results byte for byte; -DCORVALA_FULL_RUN_STEPS=n and
// -DCORVALA_FULL_RUN_SECTIONS=n give shorter or smaller runs for profiling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "full_run_decks.h"
#include "generated_deck.h"
#include "hydraulics/network/solution.h"
#include "sediment/formulas/transport.h"
#include "state/model.h"

namespace corvala {

namespace {

#ifndef CORVALA_FULL_RUN_SECTIONS
#define CORVALA_FULL_RUN_SECTIONS 300
#endif
#ifndef CORVALA_FULL_RUN_STEPS
#define CORVALA_FULL_RUN_STEPS 96
#endif
// Quarter-hour steps: with hour steps the network solution of this deck does not hold its
// water balance once the bed has moved for half a day (stop 1984 in the twelfth pass).
constexpr bench::full_run::Size kSize{CORVALA_FULL_RUN_SECTIONS, CORVALA_FULL_RUN_STEPS};
using bench::full_run::kLinks;

using Clock = std::chrono::steady_clock;
using namespace bench;
TransportFormula g_formula = nullptr;
const bool g_call_timing = std::getenv("CORVALA_BENCH_LOOP_ONLY") == nullptr;

// Adds the steady-clock time of its scope to `sum`.
struct WallTimed {
  double& sum;
  Clock::time_point start = g_timing ? Clock::now() : Clock::time_point{};
  explicit WallTimed(double& s) : sum(s) {}
  ~WallTimed() {
    if (g_timing) sum += std::chrono::duration<double>(Clock::now() - start).count();
  }
};

// Times a capacity call unless it is nested in another or part of the suspended step.
template <class F>
void capacity_call(F&& f) {
  if (!g_timing || g_times.capacity_depth > 0 || g_times.in_suspended) {
    f();
    return;
  }
  ++g_times.capacity_depth;
  {
    WallTimed t(g_times.capacity_wall);
    f();
  }
  --g_times.capacity_depth;
}

void timed_formula(Model& m, int32_t I) {
  TransportFormula f = g_formula;
  capacity_call([&] { f(m, I); });
}

}  // namespace
}  // namespace corvala

// The linker sends the library's calls of these routines here (-Wl,--wrap=...).
extern "C" {
corvala::Solution __real__ZN7corvala12network_stepERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13water_surfaceERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13sediment_stepERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13run_time_loopERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala7FALLVELERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(corvala::Model&, int32_t, float*, float*,
                                                    float*);
corvala::TransportFormula __real__ZN7corvala17transport_formulaEi(int32_t);

corvala::Solution __wrap__ZN7corvala12network_stepERNS_5ModelE(corvala::Model& m) {
  corvala::bench::Timed t(corvala::bench::g_times.hydraulics);
  ++corvala::bench::g_times.network_steps;
  return __real__ZN7corvala12network_stepERNS_5ModelE(m);
}
void __wrap__ZN7corvala13water_surfaceERNS_5ModelE(corvala::Model& m) {
  corvala::bench::Timed t(corvala::bench::g_times.hydraulics);
  __real__ZN7corvala13water_surfaceERNS_5ModelE(m);
}
void __wrap__ZN7corvala13sediment_stepERNS_5ModelE(corvala::Model& m) {
  corvala::bench::Timed t(corvala::bench::g_times.sediment);
  corvala::WallTimed w(corvala::bench::g_times.sediment_wall);
  __real__ZN7corvala13sediment_stepERNS_5ModelE(m);
}
void __wrap__ZN7corvala13run_time_loopERNS_5ModelE(corvala::Model& m) {
  corvala::bench::Timed t(corvala::bench::g_times.loop);
  __real__ZN7corvala13run_time_loopERNS_5ModelE(m);
}
void __wrap__ZN7corvala7FALLVELERNS_5ModelE(corvala::Model& m) {
  if (!corvala::g_call_timing) return __real__ZN7corvala7FALLVELERNS_5ModelE(m);
  corvala::capacity_call([&] { __real__ZN7corvala7FALLVELERNS_5ModelE(m); });
}
void __wrap__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(corvala::Model& m, int32_t N, float* w1,
                                                    float* wa, float* wb) {
  corvala::bench::g_times.in_suspended = true;
  {
    corvala::bench::Timed t(corvala::bench::g_times.suspended);
    __real__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(m, N, w1, wa, wb);
  }
  corvala::bench::g_times.in_suspended = false;
}
corvala::TransportFormula __wrap__ZN7corvala17transport_formulaEi(int32_t code) {
  const corvala::TransportFormula f = __real__ZN7corvala17transport_formulaEi(code);
  if (!corvala::bench::g_timing || !corvala::g_call_timing || f == nullptr) return f;
  corvala::g_formula = f;
  return &corvala::timed_formula;
}
}

namespace corvala {
namespace {

void BM_FullRun(benchmark::State& state) {
  const Deck main_in = bench::full_run::main_deck(kSize),
             sediment = bench::full_run::sediment_deck(),
             suspended = bench::full_run::suspended_deck(kSize);
  // A deck that does not say what it was meant to say would time another run.
  const std::string misread = check_deck("main deck", main_in) +
                              check_deck("sediment deck", sediment) +
                              check_deck("suspended-load deck", suspended);
  if (!misread.empty()) {
    std::fputs(misread.c_str(), stderr);
    state.SkipWithError(("generated deck misread: " + misread.substr(0, 1000)).c_str());
    return;
  }
  const RunDecks decks{main_in.text(), sediment.text(), suspended.text()};
  StageTimes sum;
  for (auto _ : state) {
    std::string failure;
    if (run_in_memory(decks, failure) != 0) {
      state.SkipWithError(failure.c_str());
      break;
    }
    sum.loop += g_times.loop;
    sum.hydraulics += g_times.hydraulics;
    sum.sediment += g_times.sediment;
    sum.suspended += g_times.suspended;
    sum.sediment_wall += g_times.sediment_wall;
    sum.capacity_wall += g_times.capacity_wall;
  }
  const double capacity =
      sum.sediment_wall > 0 ? sum.capacity_wall * sum.sediment / sum.sediment_wall : 0.0;
  // Processor microseconds per section and time step, for the whole loop and each stage.
  const double runs = static_cast<double>(state.iterations());
  const double per = 1e6 / (runs * kLinks * kSize.sections * kSize.steps);
  state.counters["loop_us"] = sum.loop * per;
  state.counters["hydraulics_us"] = sum.hydraulics * per;
  if (g_call_timing) {
    state.counters["capacity_us"] = capacity * per;
    state.counters["continuity_us"] = (sum.sediment - sum.suspended - capacity) * per;
  }
  state.counters["suspended_us"] = sum.suspended * per;
  state.counters["other_us"] = (sum.loop - sum.hydraulics - sum.sediment) * per;
}
BENCHMARK(BM_FullRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace corvala
