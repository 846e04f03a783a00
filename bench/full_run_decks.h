// The decks of the full-size run: a chain of 29 links with a thirtieth beside link 15 (the
// flow splits at node 16 and joins again at node 15), 10 stream tubes, 20 size classes, an
// unsteady flood with a graded inflow load and suspended transport of every class with every
// process block. The number of sections per link and of quarter-hour steps are parameters, so
// that the benchmark runs the model at its capacity and a test runs the same deck small.
//
// The bed is stable on quarter-hour steps: a gravel bed (median 8 mm) under the flood, and
// rating cards under which the transport capacities stand. A bed of medium sand (median
// 0.8 mm) with the suspended load's bed exchange scours and saws by tens of feet within the
// day on these 211-ft reaches, at any step tried, and answers a change in the last digit of
// an input with as much.
#pragma once

#include <algorithm>
#include <cmath>

#include "generated_deck.h"

namespace corvala::bench::full_run {

inline constexpr int kLinks = 30;
inline constexpr int kTubes = 10;
inline constexpr int kClasses = 20;
inline constexpr int kStepMinutes = 15;
inline constexpr float kBedMedianMm = 8.0f;   // the bed material
inline constexpr float kLoadMedianMm = 0.4f;  // the inflow load

struct Size {
  int sections = 300;  // per link
  int steps = 96;      // quarter hours
  float run_hours() const { return static_cast<float>(steps * kStepMinutes) / 60.0f; }
  // The boundary series reach beyond the end.
  int series_hours() const { return steps * kStepMinutes / 60 + 6; }
};

// A chain of links 1..29 from node L+1 down to node L (node 1 the outlet) and link 30 beside
// link 15 from node 16 to node 15; link 30 shares link 15's cross sections.
inline int chain_link(int L) { return L == kLinks ? 15 : L; }
// Position of section I of link L along the chain, from the outlet up.
inline int chain_index(int sections, int L, int I) {
  return (chain_link(L) - 1) * (sections - 1) + I - 1;
}
// The deck holds at most 1000 cross sections: nine sections in turn share one, the bed
// 0.4 ft lower at each next one (a mean slope of 0.00021 with sections 0.04 mile apart).
inline constexpr int kShare = 9;
inline int xsec_of(int k) { return k / kShare; }
inline float bed_at(int k) { return 100.0f + 0.4f * static_cast<float>(xsec_of(k)); }
inline constexpr float kNormalDepth = 6.1f;  // of the channel below at 1000 cfs

// Five transport formulas in turn over the links.
inline int formula_of(int L) {
  constexpr int kCodes[5] = {1, 5, 9, 3, 11};
  return kCodes[(L - 1) % 5];
}

// Size-class bounds in mm: 0.0625 mm to 32 mm in 20 equal steps of the logarithm.
inline float bound_mm(int i) { return 0.0625f * std::exp2(0.45f * static_cast<float>(i)); }
// A sandy bed with some gravel: cumulative fraction finer than bound i.
inline float finer(int i, float median_mm) {
  auto s = [&](int j) { return 1.0f / (1.0f + std::exp(-std::log(bound_mm(j) / median_mm))); };
  return (s(i) - s(0)) / (s(kClasses) - s(0));
}

inline Deck main_deck(const Size& size) {
  const int kSections = size.sections;
  const float kRunHours = size.run_hours();
  const int kSeriesHours = size.series_hours();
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
      const int k = chain_index(kSections, L, I);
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

inline Deck sediment_deck() {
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
    s.put("%8.5f", finer(i, kBedMedianMm));
  }
  s.end();
  s += "C\n";
  s.begin(kTributaryCard);
  s.put("TR%6d", -kLinks);
  s.put("%8d", 1);
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 8 == 0) s.text("\n                ");
    s.put("%8.5f", finer(i, kLoadMedianMm));
  }
  s.end();
  s += "C\n";
  for (int L = 1; L <= kLinks; ++L)
    s.card(kRealCard, "RC%6.3f%8.4f%8.3f%8.3f", static_cast<float>(L), 5.0f, 1.5f, 0.0f);
  return s;
}

inline Deck suspended_deck(const Size& size) {
  const int kSections = size.sections;
  const int kSeriesHours = size.series_hours();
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

}  // namespace corvala::bench::full_run
