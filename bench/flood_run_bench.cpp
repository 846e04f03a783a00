// Flood routing at full length: unsteady flow (four-point implicit network solution) down a
// chain of 6 links of 251 sections (1506 sections), 2852 steps of 30 s, under a flood
// hydrograph at the upstream node and a steady stage at the outlet; no sediment. The decks are
// generated, read back field by field through the program's record reader (generated_deck.h)
// and the real program runs from them in memory to "END OF SIMULATION".
//
// Reported: processor microseconds per section and step of the time loop (start-up and
// preparation excluded) and of its network solution. -DCORVALA_FLOOD_RUN_STEPS=n gives a
// shorter run for profiling; CORVALA_BENCH_DUMP=dir writes the run's listings into dir.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "generated_deck.h"

namespace corvala::bench {
namespace {

constexpr int kLinks = 6;
constexpr int kSections = 251;
#ifndef CORVALA_FLOOD_RUN_STEPS
#define CORVALA_FLOOD_RUN_STEPS 2852
#endif
constexpr int kSteps = CORVALA_FLOOD_RUN_STEPS;
constexpr float kStepMinutes = 0.5f;  // the deck's time unit is the minute
// The first pass (time 0) takes the initial profile; each later one is a network solution.
constexpr float kRunMinutes = kSteps * kStepMinutes;
constexpr float kFloodMinutes = 1440.0f;  // rise and fall of the flood

// Links 1..6 from node L+1 down to node L, node 1 the outlet. Position k of section I of link
// L from the outlet up; the deck holds at most 1000 cross sections, so two sections in turn
// share one, the bed 0.05 ft higher at each next pair (a slope of 0.00024 with sections 0.02
// mile apart).
int chain_index(int L, int I) { return (L - 1) * (kSections - 1) + I - 1; }
constexpr int kShare = 2;
int xsec_of(int k) { return k / kShare; }
float bed_at(int k) { return 100.0f + 0.05f * static_cast<float>(xsec_of(k)); }
constexpr float kNormalDepth = 4.9f;  // of the rectangle below at 1000 cfs

// Discharge of the flood at minute t: 1000 cfs rising to 4000 and back over a day.
float flood(float t) {
  const float x = std::clamp(t / kFloodMinutes, 0.0f, 1.0f);
  return 1000.0f + 3000.0f * std::pow(std::sin(3.14159265f * x), 2.0f);
}

Deck main_deck() {
  const int nodes = kLinks + 1;
  Deck s;
  s += "T1FLOOD-ROUTING BENCHMARK\nT26 LINKS OF 251 SECTIONS IN A CHAIN\nT3UNSTEADY, NO "
       "SEDIMENT\nC\n";
  s.card("(A2,I6)", "OP%6d", 0);
  s += "C\nC\n";
  // NODES KMAX LINKS IMAX MAXG NGROUP NSECS FIXBED IROCK ROCKSW
  s.card(kIntCard, "DM%6d%8d%8d%8d%8d%8d%8d%8d%8d%8d", nodes, 2, kLinks, kSections, nodes, 1,
         kLinks * kSections, 0, 0, 0);
  s += "C\n";
  // NITOUT NBDT IUNIT ISO IPROC IDISP ILATIN IBEDLV FRICLAW
  s.card(kIntCard, "SW%6d%8d%8d%8d%8d%8d%8d%8d%8d", 1, 1, 0, 0, 1, 0, 0, 0, 0);
  s += "C\n";
  // TBEG TEND DELT CONMAX CONXMAX STUPID SUSALL RATMAX, in minutes
  s.card(kTimeCard, "TM%5.0f.%8.1f%8.2f%7.0f.%7.0f.%7.0f.%7.0f.%7.0f.", 0.0f, kRunMinutes,
         kStepMinutes, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  s += "C\n";
  s.card(kIntCard, "PR%6d%8d%8d%8d%8d%8d%8d%8d%8d%8d", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  s += "C\n";
  // ITRIB INDTI IUNST ICARD START IPIER NSCDIV: minutes, unsteady, a first profile by steps
  s.card(kIntCard, "CT%6d%8d%8d%8d%8d%8d%8d", 0, 2, 1, 0, 1, 0, 0);
  s += "C\n";
  s.card(kIntCard, "BC%6d%8d%8d%8d%8d%8d", 0, 0, 0, 0, 0, 0);
  s += "C\n";
  // MITHYD IFFACT ISEDI MITUNS MITDYT NDTSTP NDTSTG - MITWS: no sediment step
  s.card(kIntCard, "IT%6d%8d%8d%8d%8d%8d%8d%8d%8d", 20, 0, 0, 10, 5, 2, 5, 0, 20);
  s += "C\n";
  s.card(kRealCard, "TL%6.3f%8.2f%8.3f%8.3f%8.3f%8.3f", 0.01f, 1.0f, 50.0f, 0.01f, 0.05f, 0.25f);
  s += "C\n";
  s.card(kRealCard, "CN%6.3f%8.2f%8.3f%8.3f%8.5f%8.3f%8.3f%8.3f", 2.65f, 0.4f, 0.7f, 0.5f, 0.00024f,
         0.01f, 1.0f, 1.0f);
  s += "C\n";
  for (int L = 1; L <= kLinks; ++L)
    s.card(kLinkCard, "LK%6d%8d%8d%8d%8.2f%8.2f%8.2f", L == kLinks ? -L : L, kSections, L + 1, L,
           1.0f, 0.0f, 0.0f);
  s += "C\nC\n";
  for (int N = 1; N <= nodes; ++N) {
    const int name = N == nodes ? -N : N;
    if (N == 1) {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 2, -2, 0, 0, 1, N);
      s.card(kNodeCard, "NL%6d%8d", 1, -1);
    } else if (N == nodes) {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 0, 1, 0, 0, 1, N);
      s.card(kNodeCard, "NL%6d%8d", 1, N - 1);
    } else {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 1, 0, 0, 0, 1, N);
      s.card(kNodeCard, "NL%6d%8d%8d", 2, -N, N - 1);
    }
  }
  s += "C\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I) {
      const int k = chain_index(L, I);
      const float bed = bed_at(k);
      const bool last = L == kLinks && I == kSections;
      s.card(kIntCard, "S1%6d%8d%8d%8d%8d%8d", last ? -L : L, I, 1000 + xsec_of(k), 1, 1,
             I == 1 ? 1 : 0);
      s.card(kPointCard, "S2%6.2f%8.3f%8.3f%8.1f%8.3f%8.3f%8.3f%8.3f",
             0.02f * static_cast<float>(k), bed, bed + kNormalDepth, 1000.0f, 0.03f, 1.0f, 1.0f,
             0.0f);
    }
  s += "C\nC\n";
  // A rectangle 100 ft wide with 30-ft walls: four points.
  constexpr float kX[4] = {0.0f, 0.5f, 100.5f, 101.0f};
  constexpr float kZ[4] = {30.0f, 0.0f, 0.0f, 30.0f};
  const int records = xsec_of(chain_index(kLinks, kSections)) + 1;
  for (int k = 0; k < records; ++k) {
    const float bed = bed_at(k * kShare);
    s.card(kSectionHeaderCard, "XS%6d%8d%8.2f%8.2f%8.1f%8.1f%8.1f%8.1f%8.1f",
           k == records - 1 ? -(1000 + k) : 1000 + k, 4, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    s.begin(kSectionPointCard);
    for (int p = 0; p < 4; ++p) {
      s.put(p == 0 ? "XP%6.1f" : "%8.2f", bed + kZ[p]);
      s.put("%8.2f", kX[p]);
    }
    s.end();
  }
  s += "C\n";
  s.card(kTimeCard, "PT%5.0f.", kRunMinutes);
  s += "C\n";
  s.card(kStepChangeCard, "DT%5.0f.%7.0f.", 9999.0f, 1.0f);
  s += "C\n";
  // The flood every half hour, a steady outlet stage.
  for (int t = 0; t <= static_cast<int>(kRunMinutes) + 60; t += 30)
    s.card(kBoundaryCard, "BD%5.0f.%8.1f%8.1f%8.2f", static_cast<float>(t), 60.0f,
           flood(static_cast<float>(t)), bed_at(0) + kNormalDepth);
  return s;
}

// The sediment deck is read at start-up though no sediment step runs.
Deck sediment_deck() {
  Deck s;
  s += "S1FLOOD-ROUTING BENCHMARK\nS2FIXED BED\nS3ONE CLASS\nC\n";
  s.card(kScalarCard, "PL%6.2f", 0.0f);
  s += "C\n";
  s.card(kScalarCard, "NT%6.2f", 1.0f);
  s += "C\n";
  s.card(kScalarCard, "NS%6.2f", 1.0f);
  s += "C\n";
  s.card(kScalarCard, "DF%6.2f%8.2f", 9.0f, 50.0f);
  s += "C\n";
  s.card(kScalarCard, "NF%6.2f", 1.0f);
  s += "C\n";
  s.card(kScalarCard, "SC%6.2f%8.2f", 0.25f, 1.0f);
  s += "C\n";
  s.card(kBedMaterialCard, "BM%6d%8.2f%8.2f", -1, 0.0f, 1.0f);
  s += "C\nC\n";
  return s;
}

void BM_FloodRun(benchmark::State& state) {
  const Deck main_in = main_deck(), sediment = sediment_deck();
  // A deck that does not say what it was meant to say would time another run.
  const std::string misread = check_decks({{"main deck", &main_in}, {"sediment deck", &sediment}});
  if (!misread.empty()) {
    std::fputs(misread.c_str(), stderr);
    state.SkipWithError(("generated deck misread: " + misread.substr(0, 1000)).c_str());
    return;
  }
  const RunDecks decks{main_in.text(), sediment.text(), "S1\nS2\nS3\n"};
  double loop = 0, hydraulics = 0;
  for (auto _ : state) {
    std::string failure;
    if (run_in_memory(decks, failure) != 0) {
      state.SkipWithError(failure.c_str());
      break;
    }
    if (g_times.network_steps != kSteps) {
      state.SkipWithError(
          line("%d network solutions, %d meant", g_times.network_steps, kSteps).c_str());
      break;
    }
    loop += g_times.loop;
    hydraulics += g_times.hydraulics;
  }
  // Processor microseconds per section and time step.
  const double runs = static_cast<double>(state.iterations());
  const double per = 1e6 / (runs * kLinks * kSections * kSteps);
  state.counters["loop_us"] = loop * per;
  state.counters["hydraulics_us"] = hydraulics * per;
}
BENCHMARK(BM_FloodRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace corvala::bench
