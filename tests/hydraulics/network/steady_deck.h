// Small network decks for the steady solution, written into a scratch folder: prismatic
// rectangular links 100 ft (or a given width) wide with near-vertical walls, one inflow
// series per source node and a stage series per outlet, run in the steady mode.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala::testing {
inline namespace steady_deck {

// One link of the deck: it becomes one LK record plus an S1/S2 pair and a cross section for each
// of its sections, numbered from 1 at the downstream end.
struct DeckLink {
  int name, up, down;    // node names
  int sections;          // II
  double miles;          // section spacing, miles
  // Section I's bed is bed_down + slope * miles * (I - 1) * 5280, e.g. slope 0.001, spacing 0.1
  // mi, I = 3 gives bed_down + 1.056 ft.
  double bed_down;       // bed at section 1, ft
  double slope;          // bed slope (positive: falls downstream)
  double width = 100.0;  // ft
  double n = 0.03;       // Manning n
  double q0 = 0.0;       // starting discharge, cfs
  double depth0 = 3.0;   // starting depth, ft
  // Goes to the S2 BETA column with three decimals.
  double beta = 1.0;     // upwind weight of friction
};

// One node: an ND record with kind, series, group and position, then an NL record with the count
// and signed names of its links.
struct DeckNode {
  int name;
  int kind;  // 0 source, 1 junction, 2 outlet
  int series;
  int group, pos;
  std::vector<int> links;  // signed link names (negative: enters the node)
};

// Everything main_deck and write_deck need; the defaults give one group, the given-stage outlet
// (idsbc 0) and six passes.
struct Deck {
  std::vector<DeckLink> links;
  std::vector<DeckNode> nodes;
  // Each value is written into both boundary records, at times 0 and 1000, so every series holds
  // constant over the run.
  std::vector<double> series;  // value of each boundary series (constant in time)
  int maxg = 15, ngroup = 1;
  int idsbc = 0;
  double dsa = 0.0, dsb = 0.0, slopeds = 0.001;
  double epshyd = 0.0001, epsq = 0.001;
  int mithyd = 20;
  // Becomes both TEND (with a step of 1) and the single print time, so it sets the number of steps
  // taken.
  int passes = 6;
  struct Lateral {
    int link, section;
    double cfs;  // inflow over the reach below the section
  };
  // When not empty, the SW record's ILATIN switch is set to 1 and write_deck writes lat.dat from
  // these.
  std::vector<Lateral> laterals;  // read from the lateral-inflow deck when given
};

inline std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}
// Right-justified in w columns; a value wider than w pushes the rest of the record to the right.
inline std::string ifmt(int w, int v) {
  char b[32];
  std::snprintf(b, sizeof b, "%*d", w, v);
  return b;
}

// Walls 0.5 ft wide over 30 ft of height on both sides of a flat bed `width` wide.
inline std::string cross_section(int number, double bed, double width, bool last) {
  // A negative number closes the list of cross sections, the same convention the LK, ND and S1
  // records use.
  std::string s = "XS" + ifmt(6, last ? -number : number) +
                  "       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0\n";
  // Four points as elevation then station: wall top at station 0, bed at 0.5 and at 0.5 + width,
  // and wall top at 1 + width.
  s += "XP" + fmt("%6.1f", bed + 30.0) + fmt("%8.2f", 0.0) + fmt("%8.3f", bed) + fmt("%8.2f", 0.5) +
       fmt("%8.3f", bed) + fmt("%8.2f", 0.5 + width) + fmt("%8.3f", bed + 30.0) +
       fmt("%8.2f", 1.0 + width) + "\n";
  return s;
}

inline std::string main_deck(const Deck& d) {
  // total fills the NSECS field of DM and imax fills IMAX.
  int total = 0, imax = 0;
  for (const DeckLink& l : d.links) {
    total += l.sections;
    imax = std::max(imax, l.sections);
  }
  std::string s =
      "T1STEADY NETWORK CASE\nT2PRISMATIC CHANNELS\nT3STEADY MODE\n"
      "C  OUTPUT POINTS: NUMBER OF POINTS\nOP     2\n"
      "C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION\nOP     1       1\nOP     1       2\n"
      "C  NODES    KMAX   LINKS    IMAX    MAXG  NGROUP   NSECS  FIXBED BEDROCK  ROCKSW\n";
  // KMAX is fixed at 4, and the decks here give no node more than three links.
  s += "DM" + ifmt(6, static_cast<int>(d.nodes.size())) + ifmt(8, 4) +
       ifmt(8, static_cast<int>(d.links.size())) + ifmt(8, imax) + ifmt(8, d.maxg) +
       ifmt(8, d.ngroup) + ifmt(8, total) + "       0       0       0\n";
  s += "C NITOUT    NBDT   IUNIT     ISO   IPROC   IDISP  ILATIN  IBEDLV FRICLAW\n";
  s += "SW     1       1       0       0       1       0" + ifmt(8, d.laterals.empty() ? 0 : 1) +
       "       0       0\n";
  s += "C   TBEG    TEND    DELT  CONMAX CONXMAX  STUPID  SUSALL  RATMAX\n";
  // TBEG 0, TEND equal to the pass count, DELT 1.
  s += "TM    0." + fmt("%8.1f", d.passes) + "      1.      0.      0.      0.      0.      0.\n";
  s += "C IPLINK  IPNODE  IPOINT  IPSECT  ISEDPR  ICONPR   IXSPR  ITUBPR  NOCLIP IPRTALL\n"
       "PR     0       0       0       0       0       0       0       0       0       0\n"
       "C  ITRIB   INDTI   IUNST   ICARD   START   IPIER  NSCDIV\n"
       "CT     0       0       2       0       0       0       0\n"
       "C  IDSBC  ISUSBC  ISPLIT ICONFRM IDEPCAP   IBRSW\n";
  s += "BC" + ifmt(6, d.idsbc) + "       0       0       0       0       0\n";
  s += "C MITHYD  IFFACT   ISEDI  MITUNS  MITDYT  NDTSTP  NDTSTG   (N/U)   MITWS\n";
  s += "IT" + ifmt(6, d.mithyd) +
       "       0       0      10       5       2       5       0      20\n";
  s += "C EPSHYD    EPSQ    DRYQ  DYNTOL  DYTOL0     DT0     DSA     DSB\n";
  // Widths match the header columns, so epshyd must stay below 10 to fit %6.4f without shifting
  // the record.
  s += "TL" + fmt("%6.4f", d.epshyd) + fmt("%8.4f", d.epsq) + "  50.000   0.010   0.050   0.250" +
       fmt("%8.6f", d.dsa) + fmt("%8.4f", d.dsb) + "\n";
  s += "C  SGRAV   POROS   THETA     PSI SLOPEDS   EPSWS   CFRIC   EFRIC\n";
  s += "CN 2.650    0.40   0.700   0.500" + fmt("%8.5f", d.slopeds) + "   0.010   1.000   1.000\n";
  s += "C  LINKS: NAME, SECTIONS, UPSTREAM NODE, DOWNSTREAM NODE, RATE, LAYER, FORMULA\n";
  for (std::size_t k = 0; k < d.links.size(); ++k) {
    const DeckLink& l = d.links[k];
    const bool last = k + 1 == d.links.size();
    s += "LK" + ifmt(6, last ? -l.name : l.name) + ifmt(8, l.sections) + ifmt(8, l.up) +
         ifmt(8, l.down) + "    1.00    0.00    0.00\n";
  }
  s += "C  NODES: NAME, KIND, Q SERIES, CONC, SED SERIES, GROUP, POSITION\n"
       "C  SECOND RECORD: NUMBER OF LINKS, SIGNED LINK NAMES\n";
  for (std::size_t k = 0; k < d.nodes.size(); ++k) {
    const DeckNode& n = d.nodes[k];
    const bool last = k + 1 == d.nodes.size();
    s += "ND" + ifmt(6, last ? -n.name : n.name) + ifmt(8, n.kind) + ifmt(8, n.series) +
         "       0       0" + ifmt(8, n.group) + ifmt(8, n.pos) + "\n";
    s += "NL" + ifmt(6, static_cast<int>(n.links.size()));
    for (int l : n.links) s += ifmt(8, l);
    s += "\n";
  }
  s += "C  SECTION PROPERTIES: LINK, SECTION, XSEC, SEDIMENT TYPE, CONTROL, SWITCH\n"
       "C  RIVER MILE, THALWEG, STAGE, DISCHARGE, ROUGHNESS, ALPHA, BETA, LAYER\n";
  std::string xs;
  for (std::size_t k = 0; k < d.links.size(); ++k) {
    const DeckLink& l = d.links[k];
    for (int I = 1; I <= l.sections; ++I) {
      // Only the final section of the final link is marked last, so the S1 list ends once.
      const bool last = k + 1 == d.links.size() && I == l.sections;
      const double rm = l.miles * (I - 1);
      const double bed = l.bed_down + l.slope * rm * 5280.0;
      // Section number name*100 + I, e.g. link 3 section 7 gives 307; it is unique only while each
      // link has fewer than 100 sections.
      const int number = l.name * 100 + I;
      s += "S1" + ifmt(6, last ? -l.name : l.name) + ifmt(8, I) + ifmt(8, number) +
           "       1       1" + ifmt(8, I == 1 ? 1 : 0) + "\n";
      s += "S2" + fmt("%6.3f", rm) + fmt("%8.3f", bed) + fmt("%8.3f", bed + l.depth0) +
           fmt("%8.1f", l.q0) + fmt("%8.4f", l.n) + "   1.000" + fmt("%8.3f", l.beta) +
           "   0.000\n";
      xs += cross_section(number, bed, l.width, last);
    }
  }
  s += "C  CROSS SECTIONS: NUMBER, POINTS, SHIFT, FACTOR, LIMITS, LOSS\n"
       "C  POINTS: ELEVATION, STATION, FIVE PER RECORD\n";
  s += xs;
  s += "C  PRINT TIMES\nPT" + fmt("%6.1f", d.passes) + "\n";
  s += "C  TIME-STEP CHANGE: TIME, NEW STEP\nDT  999.      1.\n";
  s += "C  BOUNDARY RECORDS: TIME, TEMPERATURE, SERIES\n";
  for (double t : {0.0, 1000.0}) {
    s += "BD" + fmt("%6.1f", t) + "    60.0";
    // Switching to two decimals at 1000 keeps each value eight characters wide: 103.04 prints as
    // 103.0400 and 1000 as 1000.00.
    for (double v : d.series) s += fmt(v < 1000.0 ? "%8.4f" : "%8.2f", v);
    s += "\n";
  }
  return s;
}

// A scratch folder with the deck and the companion files of the uniform-flow case.
inline std::string write_deck(const Deck& d) {
  namespace fs = std::filesystem;
  // Each call gets its own folder from scratch_dir, so runs do not share files.
  const std::string dir = scratch_dir();
  const fs::path from = fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "loop_uniform";
  // Companion files come from the loop_uniform case; lat.dat is copied first so that a deck
  // without laterals still has one.
  for (const char* f : {"corv.dat", "files.lst", "sed.dat", "sus.dat", "lat.dat"})
    fs::copy_file(from / f, fs::path(dir) / f, fs::copy_options::overwrite_existing);
  write_file(dir, "main.dat", main_deck(d));
  if (!d.laterals.empty()) {
    std::string lat = "L1LATERAL INFLOW\nL2STEADY CASE\nL3CONSTANT\nC  NUMBER\n";
    lat += "NL" + ifmt(6, static_cast<int>(d.laterals.size())) + "\nC   LINK SECTION\n";
    for (const Deck::Lateral& l : d.laterals)
      lat += "LT" + ifmt(6, l.link) + ifmt(8, l.section) + "  0.0200  1.5000  1.0000\n";
    lat += "C  RECORDS\n";
    for (double t : {0.0, 1000.0}) {
      lat += "LR" + fmt("%6.1f", t);
      // Each lateral's cfs is followed by a fixed 0.00 field, in the order of the LT records.
      for (const Deck::Lateral& l : d.laterals) lat += fmt("%8.2f", l.cfs) + "    0.00";
      lat += "\n";
    }
    // Writing over the copied lat.dat makes the deck's laterals replace the companion file's.
    write_file(dir, "lat.dat", lat);
  }
  return dir;
}

}  // namespace steady_deck
}  // namespace corvala::testing
