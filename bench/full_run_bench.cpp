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

#include "generated_deck.h"
#include "hydraulics/network/solution.h"
#include "sediment/formulas/transport.h"
#include "state/model.h"

namespace corvala {

namespace {

constexpr int kLinks = 30;
#ifndef CORVALA_FULL_RUN_SECTIONS
#define CORVALA_FULL_RUN_SECTIONS 300
#endif
constexpr int kSections = CORVALA_FULL_RUN_SECTIONS;
constexpr int kTubes = 10;
constexpr int kClasses = 20;
#ifndef CORVALA_FULL_RUN_STEPS
#define CORVALA_FULL_RUN_STEPS 96
#endif
constexpr int kSteps = CORVALA_FULL_RUN_STEPS;
// Quarter-hour steps: with hour steps the network solution of this deck does not hold its
// water balance once the bed has moved for half a day (stop 1984 in the twelfth pass).
constexpr int kStepMinutes = 15;
constexpr float kRunHours = static_cast<float>(kSteps * kStepMinutes) / 60.0f;
constexpr int kSeriesHours = kSteps * kStepMinutes / 60 + 6;  // boundary series beyond the end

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

// A chain of links 1..29 from node L+1 down to node L (node 1 the outlet) and link 30 beside
// link 15 from node 16 to node 15; link 30 shares link 15's cross sections.
int chain_link(int L) { return L == kLinks ? 15 : L; }
// Position of section I of link L along the chain, from the outlet up.
int chain_index(int L, int I) { return (chain_link(L) - 1) * (kSections - 1) + I - 1; }
// The deck holds at most 1000 cross sections: nine sections in turn share one, the bed
// 0.4 ft lower at each next one (a mean slope of 0.00021 with sections 0.04 mile apart).
constexpr int kShare = 9;
int xsec_of(int k) { return k / kShare; }
float bed_at(int k) { return 100.0f + 0.4f * static_cast<float>(xsec_of(k)); }
constexpr float kNormalDepth = 6.1f;  // of the channel below at 1000 cfs

// Five transport formulas in turn over the links.
int formula_of(int L) {
  constexpr int kCodes[5] = {1, 5, 9, 3, 11};
  return kCodes[(L - 1) % 5];
}

// Size-class bounds in mm: 0.0625 mm to 32 mm in 20 equal steps of the logarithm.
float bound_mm(int i) { return 0.0625f * std::exp2(0.45f * static_cast<float>(i)); }
// A sandy bed with some gravel: cumulative fraction finer than bound i.
float finer(int i, float median_mm) {
  auto s = [&](int j) { return 1.0f / (1.0f + std::exp(-std::log(bound_mm(j) / median_mm))); };
  return (s(i) - s(0)) / (s(kClasses) - s(0));
}

Deck main_deck() {
  const int nodes = kLinks;
  Deck s;
  s += "T1FULL-SIZE BENCHMARK\nT230 LINKS OF 300 SECTIONS, ONE SPLIT\nT3UNSTEADY, SEDIMENT\nC\n";
  s.card("(A2,I6)", "OP%6d", 0);
  s += "C\nC\n";
  // NODES KMAX LINKS IMAX MAXG NGROUP NSECS FIXBED IROCK ROCKSW
  s.card(kIntCard, "DM%6d%8d%8d%8d%8d%8d%8d%8d%8d%8d", nodes, 3, kLinks, kSections, 15, 2,
         kLinks * kSections, 0, 0, 0);
  s += "C\n";
  // NITOUT NBDT IUNIT ISO IPROC IDISP ILATIN IBEDLV FRICLAW
  s.card(kIntCard, "SW%6d%8d%8d%8d%8d%8d%8d%8d%8d", 1, 1, 0, 1, 15, 0, 0, 0, 0);
  s += "C\n";
  // TBEG TEND DELT CONMAX CONXMAX STUPID SUSALL RATMAX, in hours
  s.card(kTimeCard, "TM%5.0f.%8.2f%8.2f%7.0f.%7.0f.%7.0f.%7.0f.%7.0f.", 0.0f, kRunHours,
         static_cast<float>(kStepMinutes) / 60.0f, 1000.0f, 10.0f, 0.0f, 0.0f, 0.0f);
  s += "C\n";
  s.card(kIntCard, "PR%6d%8d%8d%8d%8d%8d%8d%8d%8d%8d", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  s += "C\n";
  // ITRIB INDTI IUNST ICARD START IPIER NSCDIV: hours, unsteady, a first profile by steps
  s.card(kIntCard, "CT%6d%8d%8d%8d%8d%8d%8d", 0, 1, 1, 0, 1, 0, 0);
  s += "C\n";
  s.card(kIntCard, "BC%6d%8d%8d%8d%8d%8d", 0, 0, 0, 0, 0, 0);
  s += "C\n";
  s.card(kIntCard, "IT%6d%8d%8d%8d%8d%8d%8d%8d%8d", 20, 0, 1, 10, 5, 2, 5, 0, 20);
  s += "C\n";
  s.card(kRealCard, "TL%6.3f%8.2f%8.3f%8.3f%8.3f%8.3f", 0.01f, 1.0f, 50.0f, 0.01f, 0.05f, 0.25f);
  s += "C\n";
  s.card(kRealCard, "CN%6.3f%8.2f%8.3f%8.3f%8.5f%8.3f%8.3f%8.3f", 2.65f, 0.4f, 0.7f, 0.5f, 0.00021f,
         0.01f, 1.0f, 1.0f);
  s += "C\n";
  for (int L = 1; L <= kLinks; ++L) {
    const int up = chain_link(L) + 1, down = chain_link(L);
    s.card(kLinkCard, "LK%6d%8d%8d%8d%8.2f%8.2f%8.2f", L == kLinks ? -L : L, kSections, up, down,
           1.0f, 50.0f, static_cast<float>(formula_of(L)));
  }
  s += "C\nC\n";
  for (int N = 1; N <= nodes; ++N) {
    const int name = N == nodes ? -N : N;
    const int group = N <= 15 ? 1 : 2, pos = N <= 15 ? N : N - 15;
    if (N == 1) {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 2, -3, 0, 0, group, pos);
      s.card(kNodeCard, "NL%6d%8d", 1, -1);
    } else if (N == nodes) {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 0, 1, 0, 1, group, pos);
      s.card(kNodeCard, "NL%6d%8d", 1, N - 1);
    } else {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 1, 0, 0, 0, group, pos);
      if (N == 16)
        s.card(kNodeCard, "NL%6d%8d%8d%8d", 3, -16, 15, 30);
      else if (N == 15)
        s.card(kNodeCard, "NL%6d%8d%8d%8d", 3, -15, -30, 14);
      else
        s.card(kNodeCard, "NL%6d%8d%8d", 2, -N, N - 1);
    }
  }
  s += "C\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I) {
      const int k = chain_index(L, I);
      const float bed = bed_at(k);
      const float q = L == kLinks || L == 15 ? 500.0f : 1000.0f;
      const bool last = L == kLinks && I == kSections;
      s.card(kIntCard, "S1%6d%8d%8d%8d%8d%8d", last ? -L : L, I, 1000 + xsec_of(k), 1, 1,
             I == 1 ? 1 : 0);
      s.card(kPointCard, "S2%6.2f%8.3f%8.3f%8.1f%8.3f%8.3f%8.3f%8.3f",
             0.04f * static_cast<float>(k), bed, bed + kNormalDepth, q, 0.03f, 1.0f, 1.0f, 0.0f);
    }
  s += "C\nC\n";
  // A compound channel: a 40-ft bed, banks to a 100-ft top, floodplains to 260 ft.
  constexpr float kX[10] = {0, 40, 80, 100, 110, 130, 170, 190, 200, 260};
  constexpr float kZ[10] = {12, 8, 6.5f, 6, 1.5f, 0, 0, 1.5f, 6, 12};
  const int records = xsec_of((kSections - 1) * (kLinks - 1)) + 1;
  for (int k = 0; k < records; ++k) {
    const float bed = bed_at(k * kShare);
    s.card(kSectionHeaderCard, "XS%6d%8d%8.2f%8.2f%8.1f%8.1f%8.1f%8.1f%8.1f",
           k == records - 1 ? -(1000 + k) : 1000 + k, 10, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Five points to a card, elevation then station.
    for (int r = 0; r < 2; ++r) {
      s.begin(kSectionPointCard);
      for (int p = 5 * r; p < 5 * r + 5; ++p) {
        s.put(p == 5 * r ? "XP%6.1f" : "%8.2f", bed + kZ[p]);
        s.put("%8.2f", kX[p]);
      }
      s.end();
    }
  }
  s += "C\n";
  s.card(kTimeCard, "PT%6.2f", kRunHours);
  s += "C\n";
  s.card(kStepChangeCard, "DT%5.0f.%7.0f.", 999.0f, 1.0f);
  s += "C\n";
  // A flood of 2500 cfs peak over the first day, its load in tons/day, a steady outlet stage.
  for (int h = 0; h <= kSeriesHours; h += 3) {
    const float x = static_cast<float>(h) / 24.0f;
    const float q = 1000.0f + 1500.0f * std::sin(3.14159265f * std::min(x, 1.0f));
    s.card(kBoundaryCard, "BD%6.1f%8.1f%8.1f%8.1f%8.2f", static_cast<float>(h), 60.0f, q,
           0.002f * q * q / 10.0f, bed_at(0) + kNormalDepth);
  }
  return s;
}

Deck sediment_deck() {
  Deck s;
  s += "S1FULL-SIZE BENCHMARK\nS2TWENTY SIZE CLASSES\nS3TEN STREAM TUBES\nC\n";
  // Print switch, tubes, sub-steps, default formula and active layer, classes.
  s.card(kScalarCard, "PL%6.2f", 0.0f);
  s += "C\n";
  s.card(kScalarCard, "NT%6.2f", static_cast<float>(kTubes));
  s += "C\n";
  s.card(kScalarCard, "NS%6.2f", 1.0f);
  s += "C\n";
  s.card(kScalarCard, "DF%6.2f%8.2f", 1.0f, 50.0f);
  s += "C\n";
  s.card(kScalarCard, "NF%6.2f", static_cast<float>(kClasses));
  s += "C\n";
  for (int i = 0; i < kClasses; ++i) {
    const float lo = bound_mm(i), hi = bound_mm(i + 1);
    s.card(kScalarCard, lo < 10.0f ? "SC%6.4f%8.4f" : "SC%6.3f%8.4f", lo, hi);
  }
  s += "C\n";
  // Bed material (type 1) and the inflow's distribution, cumulative at the 21 bounds.
  s.begin(kBedMaterialCard);
  s.put("BM%6d", -1);
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 9 == 0) s.text("\n        ");
    s.put("%8.5f", finer(i, 0.8f));
  }
  s.end();
  s += "C\n";
  s.begin(kTributaryCard);
  s.put("TR%6d", -kLinks);
  s.put("%8d", 1);
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 8 == 0) s.text("\n                ");
    s.put("%8.5f", finer(i, 0.4f));
  }
  s.end();
  s += "C\n";
  for (int L = 1; L <= kLinks; ++L)
    s.card(kRealCard, "RC%6.3f%8.4f%8.3f%8.3f", static_cast<float>(L), 0.001f, 1.5f, 0.0f);
  return s;
}

Deck suspended_deck() {
  Deck s;
  s += "S1FULL-SIZE BENCHMARK\nS2SUSPENDED LOAD\nS3INITIAL CONCENTRATIONS\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I)
      s.card(kSuspendedPointCard, "SS%6d%8d%8.2f%8.2f%8.2f", L == kLinks && I == kSections ? -L : L,
             I, 50.0f, 50.0f, 0.5f);
  s += "C\n";
  for (int h = 0; h <= kSeriesHours; h += 3) s.card(kSeriesCard, "ST%6.2f", static_cast<float>(h));
  return s;
}

void BM_FullRun(benchmark::State& state) {
  const Deck main_in = main_deck(), sediment = sediment_deck(), suspended = suspended_deck();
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
  const double per = 1e6 / (runs * kLinks * kSections * kSteps);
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
