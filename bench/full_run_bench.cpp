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
// CORVALA_BENCH_DUMP=dir writes the run's listings into dir, so that two builds can be shown
// to give the same results byte for byte; -DCORVALA_FULL_RUN_STEPS=n and
// -DCORVALA_FULL_RUN_SECTIONS=n give shorter or smaller runs for profiling.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "driver/corvala.h"
#include "sediment/formulas/transport.h"
#include "state/model.h"
#include "textio/units.h"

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
#define CORVALA_FULL_RUN_STEPS 24
#endif
constexpr int kSteps = CORVALA_FULL_RUN_STEPS;  // hours, one step each

using Clock = std::chrono::steady_clock;

// Seconds spent in each stage during the current run; the other benchmarks of the program
// run with `timing` off and reach the routines as they are. The stages are timed in the
// thread's processor time, so that a machine shared with other work still gives their cost;
// the capacity calls, a few hundred thousand a step, are timed on the (cheaper) steady clock
// and converted with the processor share of the sediment step they are part of.
bool g_timing = false;
struct StageTimes {
  double loop = 0, hydraulics = 0, sediment = 0, suspended = 0;  // processor time
  double sediment_wall = 0, capacity_wall = 0;                   // steady clock
  int capacity_depth = 0;  // nested capacity calls are counted once
  bool in_suspended = false;
};
StageTimes g_times;
TransportFormula g_formula = nullptr;

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Adds the processor time of its scope to `sum`.
struct Timed {
  double& sum;
  double start = g_timing ? cpu_seconds() : 0.0;
  explicit Timed(double& s) : sum(s) {}
  ~Timed() {
    if (g_timing) sum += cpu_seconds() - start;
  }
};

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
void __real__ZN7corvala12network_stepERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13water_surfaceERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13sediment_stepERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13run_time_loopERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala7FALLVELERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(corvala::Model&, int32_t, float*, float*,
                                                    float*);
corvala::TransportFormula __real__ZN7corvala17transport_formulaEi(int32_t);

void __wrap__ZN7corvala12network_stepERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.hydraulics);
  __real__ZN7corvala12network_stepERNS_5ModelE(m);
}
void __wrap__ZN7corvala13water_surfaceERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.hydraulics);
  __real__ZN7corvala13water_surfaceERNS_5ModelE(m);
}
void __wrap__ZN7corvala13sediment_stepERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.sediment);
  corvala::WallTimed w(corvala::g_times.sediment_wall);
  __real__ZN7corvala13sediment_stepERNS_5ModelE(m);
}
void __wrap__ZN7corvala13run_time_loopERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.loop);
  __real__ZN7corvala13run_time_loopERNS_5ModelE(m);
}
void __wrap__ZN7corvala7FALLVELERNS_5ModelE(corvala::Model& m) {
  corvala::capacity_call([&] { __real__ZN7corvala7FALLVELERNS_5ModelE(m); });
}
void __wrap__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(corvala::Model& m, int32_t N, float* w1,
                                                    float* wa, float* wb) {
  corvala::g_times.in_suspended = true;
  {
    corvala::Timed t(corvala::g_times.suspended);
    __real__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(m, N, w1, wa, wb);
  }
  corvala::g_times.in_suspended = false;
}
corvala::TransportFormula __wrap__ZN7corvala17transport_formulaEi(int32_t code) {
  const corvala::TransportFormula f = __real__ZN7corvala17transport_formulaEi(code);
  if (!corvala::g_timing || f == nullptr) return f;
  corvala::g_formula = f;
  return &corvala::timed_formula;
}
}

namespace corvala {
namespace {

std::string line(const char* fmt, auto... v) {
  char buf[240];
  std::snprintf(buf, sizeof buf, fmt, v...);
  return buf;
}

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

std::string main_deck() {
  const int nodes = kLinks;
  std::string s =
      "T1FULL-SIZE BENCHMARK\nT230 LINKS OF 300 SECTIONS, ONE SPLIT\nT3UNSTEADY, SEDIMENT\n";
  s += "C\nOP     0\nC\n";
  s += "C\n" + line("DM%6d       3%8d%8d      15       2%8d       0       0       0\n", nodes,
                    kLinks, kSections, kLinks * kSections);
  // NITOUT NBDT IUNIT ISO IPROC IDISP ILATIN IBEDLV FRICLAW
  s += "C\nSW     1       1       0       1      15       0       0       0       0\n";
  s += "C\n" + line("TM    0.%8d.      1.   1000.     10.      0.      0.      0.\n", kSteps);
  s += "C\nPR     0       0       0       0       0       0       0       0       0       0\n";
  // ITRIB INDTI IUNST ICARD START IPIER NSCDIV: hours, unsteady, a first profile by steps
  s += "C\nCT     0       1       1       0       1       0       0\n";
  s += "C\nBC     0       0       0       0       0       0\n";
  s += "C\nIT    20       0       1      10       5       2       5       0      20\n";
  s += "C\nTL 0.010    1.00  50.000   0.010   0.050   0.250\n";
  s += "C\nCN 2.650    0.40   0.700   0.500 0.00021   0.010   1.000   1.000\nC\n";
  for (int L = 1; L <= kLinks; ++L) {
    const int up = chain_link(L) + 1, down = chain_link(L);
    s += line("LK%6d%8d%8d%8d    1.00   50.00%8.2f\n", L == kLinks ? -L : L, kSections, up, down,
              static_cast<float>(formula_of(L)));
  }
  s += "C\nC\n";
  for (int N = 1; N <= nodes; ++N) {
    const int name = N == nodes ? -N : N;
    const int group = N <= 15 ? 1 : 2, pos = N <= 15 ? N : N - 15;
    if (N == 1)
      s +=
          line("ND%6d       2      -3       0       0%8d%8d\nNL     1      -1\n", name, group, pos);
    else if (N == nodes)
      s += line("ND%6d       0       1       0       1%8d%8d\n", name, group, pos) +
           line("NL     1%8d\n", N - 1);
    else {
      s += line("ND%6d       1       0       0       0%8d%8d\n", name, group, pos);
      if (N == 16)
        s += "NL     3     -16      15      30\n";
      else if (N == 15)
        s += "NL     3     -15     -30      14\n";
      else
        s += line("NL     2%8d%8d\n", -N, N - 1);
    }
  }
  s += "C\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I) {
      const int k = chain_index(L, I);
      const float bed = bed_at(k);
      const float q = L == kLinks || L == 15 ? 500.0f : 1000.0f;
      const bool last = L == kLinks && I == kSections;
      s += line("S1%6d%8d%8d       1       1%8d\n", last ? -L : L, I, 1000 + xsec_of(k),
                I == 1 ? 1 : 0);
      s += line("S2%6.2f%8.3f%8.3f%8.1f   0.030   1.000   1.000   0.000\n", 0.04f * k, bed,
                bed + kNormalDepth, q);
    }
  s += "C\nC\n";
  // A compound channel: a 40-ft bed, banks to a 100-ft top, floodplains to 260 ft.
  constexpr float kX[10] = {0, 40, 80, 100, 110, 130, 170, 190, 200, 260};
  constexpr float kZ[10] = {12, 8, 6.5f, 6, 1.5f, 0, 0, 1.5f, 6, 12};
  const int records = xsec_of((kSections - 1) * (kLinks - 1)) + 1;
  for (int k = 0; k < records; ++k) {
    const float bed = bed_at(k * kShare);
    s += line("XS%6d      10    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n",
              k == records - 1 ? -(1000 + k) : 1000 + k);
    for (int r = 0; r < 2; ++r) {
      s += line("XP%6.1f", bed + kZ[5 * r]);
      for (int p = 5 * r; p < 5 * r + 5; ++p) {
        if (p > 5 * r) s += line("%8.2f", bed + kZ[p]);
        s += line("%8.2f", kX[p]);
      }
      s += "\n";
    }
  }
  s += line("C\nPT%6d.\nC\nDT  999.      1.\nC\n", kSteps);
  // A flood of 2500 cfs peak over the first day, its load in tons/day, a steady outlet stage.
  for (int h = 0; h <= kSteps + 6; h += 3) {
    const float x = static_cast<float>(h) / 24.0f;
    const float q = 1000.0f + 1500.0f * std::sin(3.14159265f * std::min(x, 1.0f));
    s += line("BD%6.1f    60.0%8.1f%8.1f%8.2f\n", static_cast<float>(h), q, 0.002f * q * q / 10.0f,
              bed_at(0) + kNormalDepth);
  }
  return s;
}

std::string sediment_deck() {
  std::string s = "S1FULL-SIZE BENCHMARK\nS2TWENTY SIZE CLASSES\nS3TEN STREAM TUBES\n";
  s += "C\nPL  0.00\nC\n" + line("NT%6.2f\n", static_cast<float>(kTubes));
  s += "C\nNS  1.00\nC\nDF  1.00   50.00\nC\n" + line("NF%6.2f\nC\n", static_cast<float>(kClasses));
  for (int i = 0; i < kClasses; ++i) {
    const float lo = bound_mm(i), hi = bound_mm(i + 1);
    s += line(lo < 10.0f ? "SC%6.4f" : "SC%6.3f", lo) + line("%8.4f\n", hi);
  }
  s += "C\n";
  // Bed material (type 1) and the inflow's distribution, cumulative at the 21 bounds.
  s += line("BM    -1");
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 9 == 0) s += "\n        ";
    s += line("%8.5f", finer(i, 0.8f));
  }
  s += "\nC\n" + line("TR%6d       1", -kLinks);
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 8 == 0) s += "\n                ";
    s += line("%8.5f", finer(i, 0.4f));
  }
  s += "\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    s += line("RC%6.3f  0.0010   1.500   0.000\n", static_cast<float>(L));
  return s;
}

std::string suspended_deck() {
  std::string s = "S1FULL-SIZE BENCHMARK\nS2SUSPENDED LOAD\nS3INITIAL CONCENTRATIONS\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I)
      s += line("SS%6d%8d   50.00   50.00    0.50\n", L == kLinks && I == kSections ? -L : L, I);
  s += "C\n";
  for (int h = 0; h <= kSteps + 6; h += 3) s += line("ST%6.2f\n", static_cast<float>(h));
  return s;
}

void BM_FullRun(benchmark::State& state) {
  const std::string deck = main_deck(), sed = sediment_deck(), sus = suspended_deck();
  StageTimes sum;
  for (auto _ : state) {
    ModelPtr m = new_model();
    textio::UnitTable io;
    std::ostringstream console;
    io.set_memory_only(true);
    io.set_console(console);
    io.add_memory_file("corv.dat", "files.lst\n");
    io.add_memory_file("files.lst",
                       "main.dat\nmain.out\nsed.dat\nsed.out\necho.out\nxs.out\nsus.dat\ncon.out\n"
                       "lat.dat\ng0.out\ng1.out\nenv.out\n");
    io.add_memory_file("main.dat", deck);
    io.add_memory_file("sed.dat", sed);
    io.add_memory_file("sus.dat", sus);
    io.add_memory_file("lat.dat", "L1\nL2\nL3\nC\nNL     0\nC\nC\n");
    m->release = Release::v38;
    m->io = &io;
    g_times = StageTimes{};
    g_timing = true;
    const int status = run_model(*m);
    g_timing = false;
    if (const char* dir = std::getenv("CORVALA_BENCH_DUMP"))
      for (const char* f : {"main.out", "sed.out", "echo.out", "xs.out", "con.out", "g0.out",
                            "g1.out", "env.out", "geometry.out", "ws_depth.out"})
        if (const std::string* out = io.memory_file(f)) {
          FILE* fp = std::fopen((std::string(dir) + "/" + f).c_str(), "w");
          std::fwrite(out->data(), 1, out->size(), fp);
          std::fclose(fp);
        }
    if (status != 0) {
      std::string c = console.str();
      for (const char* f : {"echo.out", "main.out"})
        if (const std::string* out = io.memory_file(f)) c += *out;
      state.SkipWithError(c.substr(c.size() > 1500 ? c.size() - 1500 : 0).c_str());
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
  state.counters["capacity_us"] = capacity * per;
  state.counters["continuity_us"] = (sum.sediment - sum.suspended - capacity) * per;
  state.counters["suspended_us"] = sum.suspended * per;
  state.counters["other_us"] = (sum.loop - sum.hydraulics - sum.sediment) * per;
}
BENCHMARK(BM_FullRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace corvala
