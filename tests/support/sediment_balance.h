// The whole sediment balance of a finished run with suspended sediment, from its main deck and
// what it wrote (docs/outputs.md, "The whole sediment balance"): what entered on the boundary
// records against the bed's gain (geometry.out against the deck), the bed-material load and
// the suspended flux that left at the outlet, and what the water still holds. Every step must
// be a print time, so that each writes a print table and a block of concentrations; the
// outlet is section 1 of the first link card.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala::testing {

// Boundary records: time (deck unit) and the values of every series.
using BoundaryRecords = std::vector<std::pair<double, std::vector<double>>>;

// What the balance needs of a main deck: its units, times and porosity, each section's link,
// index, cross-section record and river station, the records' shapes, and the loads of the
// boundary records (the series after each inflow discharge that carries a load, an interior
// node's included).
struct BalanceDeck {
  bool metric = false;
  double unit_seconds = 86400.0, tbeg = 0.0, tend = 0.0, sgrav = 2.65, poros = 0.4;
  struct Section {
    int link, index, record;
    double station;
  };
  std::vector<Section> sections;
  std::vector<int> links;  // names, in the order of the link cards
  std::map<int, Shape> shapes;
  std::vector<int> load_series;  // each load's discharge is the series before it
  BoundaryRecords records;

  // Volume of solids of a (short) ton in the deck's unit (ft3, m3).
  double solid_per_ton() const {
    const double ft3 = 0.3048 * 0.3048 * 0.3048;
    return 32.04 / sgrav * (metric ? ft3 : 1.0);
  }
};

inline BalanceDeck read_balance_deck(const std::string& folder) {
  BalanceDeck d;
  Shape* shape = nullptr;
  for (const std::string& l : lines_of(case_file(folder, "main.dat"))) {
    const std::string tag = l.substr(0, 2);
    if (tag == "SW") d.metric = int_field(l, 16, 8) == 1;
    if (tag == "TM") d.tbeg = field(l, 2, 6), d.tend = field(l, 8, 8);
    if (tag == "CT") d.unit_seconds = int_field(l, 8, 8) == 1 ? 3600.0 : 86400.0;
    if (tag == "CN") d.sgrav = field(l, 2, 6), d.poros = field(l, 8, 8);
    if (tag == "LK") d.links.push_back(std::abs(int_field(l, 2, 6)));
    if (tag == "ND" && int_field(l, 16, 8) > 0 && int_field(l, 32, 8) > 0)
      d.load_series.push_back(int_field(l, 16, 8) + 1);
    if (tag == "S1")
      d.sections.push_back(
          {std::abs(int_field(l, 2, 6)), int_field(l, 8, 8), int_field(l, 16, 8), 0.0});
    if (tag == "S2") d.sections.back().station = field(l, 2, 6);
    if (tag == "XS") shape = &d.shapes[std::abs(int_field(l, 2, 6))];
    if (tag == "XP") add_points(l, *shape);
    if (tag == "BD") {
      std::vector<double> v;
      for (std::size_t at = 16; at < l.size(); at += 8) v.push_back(field(l, at, 8));
      d.records.emplace_back(field(l, 2, 6), v);
    }
  }
  return d;
}

// River a section stands for: half of each neighbouring reach, the whole reach at a link end.
inline double river_of(const BalanceDeck& d, const BalanceDeck::Section& s) {
  double lo = s.station, hi = s.station;
  int ends = 0;
  for (const BalanceDeck::Section& o : d.sections) {
    if (o.link != s.link || std::abs(o.index - s.index) != 1) continue;
    ++ends;
    (o.index < s.index ? lo : hi) = o.station;
  }
  const double run = (hi - lo) * (ends == 1 ? 1.0 : 0.5);
  return std::fabs(run) * (d.metric ? 1.0 : 5280.0);
}

// The terms as volumes of solids in the deck's unit, with what the outputs resolve of them.
struct BalanceTerms {
  double in = 0, bed = 0, bed_out = 0, suspended_out = 0, stored = 0, resolution = 0;
  double base() const { return in + std::max(0.0, -bed); }
  double residual() const { return (in - bed - bed_out - suspended_out - stored) / base(); }
  double resolved() const { return resolution / base(); }
};

inline std::ostream& operator<<(std::ostream& o, const BalanceTerms& t) {
  return o << "in " << t.in << " bed gain " << t.bed << " bed-material out " << t.bed_out
           << " suspended out " << t.suspended_out << " stored " << t.stored << " residual "
           << 100.0 * t.residual() << " % (resolved to " << 100.0 * t.resolved() << " %)";
}

// Tons over [tbeg, tend] of series s (its place in a record, from 0), linear between records.
inline double series_tons(const BoundaryRecords& records, double tbeg, double tend,
                          double unit_seconds, std::size_t s) {
  double tons = 0.0;
  for (std::size_t k = 1; k < records.size(); ++k) {
    const auto& [t0, v0] = records[k - 1];
    const auto& [t1, v1] = records[k];
    const double a = std::max(t0, tbeg), b = std::min(t1, tend);
    if (b <= a) continue;
    const auto at = [&](double t) { return v0[s] + (v1[s] - v0[s]) * (t - t0) / (t1 - t0); };
    tons += 0.5 * (at(a) + at(b)) * (b - a) * unit_seconds / 86400.0;
  }
  return tons;
}

// Tons over the run of the load series.
inline double tons_in(const BalanceDeck& d) {
  double tons = 0.0;
  for (int s : d.load_series)
    tons += series_tons(d.records, d.tbeg, d.tend, d.unit_seconds, static_cast<std::size_t>(s - 1));
  return tons;
}

inline BalanceTerms sediment_balance(const std::string& folder, const CaseRun& r) {
  const BalanceDeck d = read_balance_deck(folder);
  BalanceTerms t;
  t.in = tons_in(d) * d.solid_per_ton();
  std::map<int, Shape> last = last_block(r.file("geometry.out"));
  EXPECT_FALSE(last.empty());
  if (last.empty()) return t;
  for (const BalanceDeck::Section& s : d.sections) {
    const double bed = river_of(d, s) * (1.0 - d.poros);
    const AreaLost lost = area_lost(d.shapes.at(s.record), last[s.record]);
    t.bed -= lost.area * bed;
    t.resolution += lost.resolution * bed;
  }
  // Print tables and concentration blocks at every step (every step is a print time).
  const std::vector<PrintTable> tables = print_tables(r.file("main.out"));
  const std::vector<ConcentrationBlock> conc = concentration_blocks(r.file("conc.out"));
  const int outlet = d.links.front();
  std::vector<double> times{d.tbeg}, flows;
  for (const PrintTable& p : tables) {
    if (p.time <= d.tbeg) continue;
    for (const PrintRow& row : p.rows) {
      if (row.link() != outlet || row.sec() != 1) continue;
      t.bed_out += row[print_column::kSedLoad] * (p.time - times.back()) * d.unit_seconds /
                   86400.0 * d.solid_per_ton();
      flows.push_back(row[print_column::kDischarge]);
    }
    times.push_back(p.time);
  }
  EXPECT_EQ(conc.size(), times.size());
  EXPECT_EQ(flows.size() + 1, times.size());
  for (std::size_t k = 1; k < std::min(conc.size(), times.size()) && k <= flows.size(); ++k) {
    const double before = section_concentration(conc[k - 1], 1),
                 after = section_concentration(conc[k], 1);
    const double q = flows[k - 1], dt = (times[k] - times[k - 1]) * d.unit_seconds;
    t.suspended_out += 0.5 * (before + after) * q * dt;
    t.resolution += 0.5 * std::fabs(after - before) * q * dt;
  }
  // What the water holds at the end: the last concentrations over the wet area.
  for (const BalanceDeck::Section& s : d.sections) {
    double stage = 0.0;
    for (const PrintRow& row : tables.back().rows)
      if (row.link() == s.link && row.sec() == s.index) stage = row[print_column::kStage];
    const int L =
        static_cast<int>(std::find(d.links.begin(), d.links.end(), s.link) - d.links.begin());
    t.stored += section_concentration(conc.back(), s.index + 1000 * L) *
                open_area(last[s.record], stage) * river_of(d, s);
  }
  return t;
}

}  // namespace corvala::testing
