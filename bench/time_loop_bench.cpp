// A whole water-surface run (standard-step profiles every step) of a chain of 30 links of
// 10 sections each, 100 steps, from the decks to "END OF SIMULATION"; the time is reported
// per section-step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "driver/corvala.h"
#include "generated_deck.h"
#include "state/model.h"
#include "textio/units.h"

namespace {

constexpr int kLinks = 30;
constexpr int kSections = 10;
// Written into the TM card as kSteps - 1, and multiplied into the per-section-step counter: 30
// links × 10 sections × 100 steps gives 30000 section-steps per run.
constexpr int kSteps = 100;

// Formats into a 200-byte buffer, and snprintf truncates anything longer, so every record built
// here must stay under 199 characters.
std::string line(const char* fmt, auto... v) {
  char buf[200];
  std::snprintf(buf, sizeof buf, fmt, v...);
  return buf;
}

// The main deck: a chain of links 1..29 from node L+1 down to node L (node 1 the outlet),
// link 30 beside link 15 from node 16 to node 15, so that the discharge splits at node 16;
// a 100-ft rectangular channel falling 0.528 ft a section.
int chain_link(int L) { return L == kLinks ? 15 : L; }

std::string main_deck() {
  const int nodes = kLinks;
  std::string s =
      "T1BENCHMARK NETWORK\nT2THIRTY LINKS, ONE SPLIT\nT3STANDARD STEP\nC\nOP     0\nC\n";
  // The DM card carries the node count (equal to the link count), the links, the sections per link
  // and their product, 300 sections in all.
  s += "C\n" + line("DM%6d       3%8d%8d      15       2%8d       0       0       0\n", nodes,
                    kLinks, kSections, kLinks * kSections);
  s += "C\nSW     1       1       0       0       1       0       0       0       0\n";
  s += "C\nTM    0.    " + line("%4d", kSteps - 1) +
       ".      1.      0.      0.      0.      0.      0.\n";
  s += "C\nPR     0       0       0       0       0       0       0       0       0       0\n";
  s += "C\nCT     0       0       4       0       1       0       0\n";
  s += "C\nBC     0       0       0       0       0       0\n";
  s += "C\nIT    20       0       0      10       5       2       5       0      20\n";
  s += "C\nTL 0.010    1.00  50.000   0.010   0.050   0.250\n";
  s += "C\nCN 2.650    0.40   0.700   0.500  0.0010   0.010   1.000   1.000\nC\n";
  for (int L = 1; L <= kLinks; ++L) {
    // chain_link maps link 30 to 15, so link 30 runs from node 16 to node 15 alongside link 15.
    const int up = chain_link(L) + 1, down = chain_link(L);
    // The last link's name is written negative, as the last node, section and cross-section
    // records are below.
    s +=
        line("LK%6d%8d%8d%8d    1.00    0.00    0.00\n", L == kLinks ? -L : L, kSections, up, down);
  }
  s += "C\nC\n";
  for (int N = 1; N <= nodes; ++N) {
    const int name = N == nodes ? -N : N;
    // Nodes 1..15 go in group 1 at positions 1..15, and nodes 16..30 go in group 2 at positions
    // 1..15.
    const int group = N <= 15 ? 1 : 2, pos = N <= 15 ? N : N - 15;
    const char* kind = N == 1 ? "2" : N == nodes ? "0" : "1";
    const int series = N == 1 ? -2 : N == nodes ? 1 : 0;
    s += line("ND%6d       %s%8d       0       0%8d%8d\n", name, kind, series, group, pos);
    // NL lists a node's links: positive for links whose upstream end is the node, negative for
    // links entering it. Node 16 lists -16 entering and 15 and 30 leaving; node 15 lists -15 and
    // -30 entering and 14 leaving.
    if (N == 1)
      s += "NL     1      -1\n";
    else if (N == nodes)
      s += line("NL     1%8d\n", N - 1);
    else if (N == 16)
      s += "NL     3     -16      15      30\n";
    else if (N == 15)
      s += "NL     3     -15     -30      14\n";
    else
      s += line("NL     2%8d%8d\n", -N, N - 1);
  }
  s += "C\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I) {
      // Adjacent links share their common cross section. Link 1 section 10 and link 2 section 1
      // both give k = 9, and link 30 repeats link 15's k values.
      const int k = (chain_link(L) - 1) * (kSections - 1) + I - 1;  // along the chain
      const float bed = 100.0f + 0.528f * static_cast<float>(k);
      const bool last = L == kLinks && I == kSections;  // link 30 shares link 15's records
      // Each section points at cross-section record 1000 + k. The last field is 1 only on a link's
      // first section.
      s += line("S1%6d%8d%8d       1       1%8d\n", last ? -L : L, I, 1000 + k, I == 1 ? 1 : 0);
      s += line("S2%6.2f%8.3f%8.3f  1000.0   0.030   1.000   1.000   0.000\n", 0.1f * k, bed,
                bed + 4.0f);
    }
  s += "C\nC\n";
  // 9 × 29 + 1 = 262 records, so k runs 0..261, reaching link 29 section 10 at 28 × 9 + 9.
  const int records = (kSections - 1) * (kLinks - 1) + 1;
  for (int k = 0; k < records; ++k) {
    const float bed = 100.0f + 0.528f * static_cast<float>(k);
    s += line("XS%6d       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n",
              k == records - 1 ? -(1000 + k) : 1000 + k);
    // Four points give a rectangle about 100 ft wide and 30 ft deep. The offsets are 0, 0.5, 100.5
    // and 101, at elevations bed+30, bed, bed and bed+30.
    s += line("XP%6.1f    0.00%8.2f    0.50%8.2f  100.50%8.2f  101.00\n", bed + 30.0f, bed, bed,
              bed + 30.0f);
  }
  s += "C\nPT   50.\nC\nDT  999.      1.\nC\n";
  // The same boundary row is given at times 0 and 999, so the boundary holds constant through the
  // run.
  s += "BD    0.    60.0 1000.00  103.04\nBD  999.    60.0 1000.00  103.04\n";
  return s;
}

constexpr const char* kSedimentDeck =
    "S1BENCH\nS2SEDIMENT\nS3DECK\nC\nPL  0.00\nC\nNT  3.00\nC\nNS  2.00\nC\nDF  9.00   50.00\nC\n"
    "NF  1.00\nC\nSC  0.25    1.00\nC\nBM    -1    0.00    1.00\nC\nC\n";

void BM_WaterSurfaceRun(benchmark::State& state) {
  // The deck is built once, outside the timed loop. Each iteration makes a fresh model and unit
  // table, so no run state carries over between iterations.
  const std::string deck = main_deck();
  for (auto _ : state) {
    corvala::ModelPtr m = corvala::new_model();
    corvala::textio::UnitTable io;
    std::ostringstream console;
    corvala::bench::add_run_files(io, console, {deck, kSedimentDeck, "S1\nS2\nS3\n"});
    m->release = corvala::Release::v38;
    m->io = &io;
    const int status = corvala::run_model(*m);
    // A failed run skips the benchmark, using the last 400 characters of the console as the
    // message.
    if (status != 0)
      state.SkipWithError(console.str()
                              .substr(console.str().size() > 400 ? console.str().size() - 400 : 0)
                              .c_str());
  }
  // With kIsIterationInvariantRate and kInvert, the counter reports time per section-step: the
  // elapsed time divided by iterations × 30000.
  state.counters["per_section_step"] = benchmark::Counter(
      static_cast<double>(kLinks * kSections * kSteps),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaterSurfaceRun)->Unit(benchmark::kMillisecond);

}  // namespace
