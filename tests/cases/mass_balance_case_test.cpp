// Suspended sediment under bed exchange (IPROC 15) keeps its mass on decks written from the deck
// pages (mass_decks.py), not for the bed's bill: what entered on the boundary records equals
// the bed's gain (geometry.out against the deck), the bed-material load and the suspended flux
// that left at the outlet, and what the water still holds. mass_balance.py measures the same
// balance with code of its own. Measured (share of what entered plus what the bed lost; the
// outputs resolve it to the figure in brackets), before the bed paid the water's books and now:
//
//   deck                                   release  before               now
//   mass_pool41 (ft, days, 3 tubes, 4 sub)   3.8      +8.20 % (1.22 %)    +0.10 % (1.22 %)
//                                            3.6      +9.22 % (1.12 %)    +0.01 % (1.15 %)
//   mass_river_m (m, hours, junction)        3.8    -119.35 % (3.44 %)    -0.14 % (14.9 %)
//                                            3.6     -66.81 % (2.27 %)    -0.07 % (9.3 %)
//   mass_courant_m (m, hourly steps, C 20)   3.8    -226.71 % (13.9 %)    -0.61 % (16.9 %)
//                                            3.6     -49.69 % (4.31 %)    -0.01 % (4.6 %)
//
// The sand links fed at an inflow end made mass growing with the Courant number and the flow
// (the rectangle of mass_courant_m: -30 % at hourly steps, -19 % at 15 minutes, -5.7 % at 5
// minutes): the water kept what its books missed beyond the room the bed offered the
// exchange. The bed now pays what it can and the water gives back the rest; the bed is dug
// far more (the resolution in brackets grows with the sections the run moved).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

// What the balance needs of a main deck: its units, times and porosity, each section's link,
// index, cross-section record and river station, the records' shapes, and the loads of the
// boundary records (the series after each inflow discharge that carries a load).
struct Deck {
  bool metric = false;
  double unit_seconds = 86400.0, tbeg = 0.0, tend = 0.0, sgrav = 2.65, poros = 0.4;
  struct Section {
    int link, index, record;
    double station;
  };
  std::vector<Section> sections;
  std::vector<int> links;  // names, in the order of the link cards
  std::map<int, testing::Shape> shapes;
  std::vector<int> load_series;
  std::vector<std::pair<double, std::vector<double>>> records;
};

Deck read_deck(const std::string& folder) {
  Deck d;
  testing::Shape* shape = nullptr;
  for (const std::string& l : testing::lines_of(testing::case_file(folder, "main.dat"))) {
    const std::string tag = l.substr(0, 2);
    if (tag == "SW") d.metric = testing::int_field(l, 16, 8) == 1;
    if (tag == "TM") d.tbeg = testing::field(l, 2, 6), d.tend = testing::field(l, 8, 8);
    if (tag == "CT") d.unit_seconds = testing::int_field(l, 8, 8) == 1 ? 3600.0 : 86400.0;
    if (tag == "CN") d.sgrav = testing::field(l, 2, 6), d.poros = testing::field(l, 8, 8);
    if (tag == "LK") d.links.push_back(std::abs(testing::int_field(l, 2, 6)));
    if (tag == "ND" && testing::int_field(l, 16, 8) > 0 && testing::int_field(l, 32, 8) > 0)
      d.load_series.push_back(testing::int_field(l, 16, 8) + 1);
    if (tag == "S1")
      d.sections.push_back({std::abs(testing::int_field(l, 2, 6)), testing::int_field(l, 8, 8),
                            testing::int_field(l, 16, 8), 0.0});
    if (tag == "S2") d.sections.back().station = testing::field(l, 2, 6);
    if (tag == "XS") shape = &d.shapes[std::abs(testing::int_field(l, 2, 6))];
    if (tag == "XP") testing::add_points(l, *shape);
    if (tag == "BD") {
      std::vector<double> v;
      for (std::size_t at = 16; at < l.size(); at += 8) v.push_back(testing::field(l, at, 8));
      d.records.emplace_back(testing::field(l, 2, 6), v);
    }
  }
  return d;
}

// Open area of a section below the level `top`: the bed's gain is the area it took.
double open_area(const testing::Shape& s, double top) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    a += (s[i + 1].second - s[i].second) *
         (top - 0.5 * (std::min(s[i].first, top) + std::min(s[i + 1].first, top)));
  return a;
}

// River a section stands for: half of each neighbouring reach, the whole reach at a link end.
double river_of(const Deck& d, const Deck::Section& s) {
  double lo = s.station, hi = s.station;
  int ends = 0;
  for (const Deck::Section& o : d.sections) {
    if (o.link != s.link || std::abs(o.index - s.index) != 1) continue;
    ++ends;
    (o.index < s.index ? lo : hi) = o.station;
  }
  const double run = (hi - lo) * (ends == 1 ? 1.0 : 0.5);
  return std::fabs(run) * (d.metric ? 1.0 : 5280.0);
}

struct Terms {
  double in = 0, bed = 0, bed_out = 0, suspended_out = 0, stored = 0, resolution = 0;
  double base() const { return in + std::max(0.0, -bed); }
  double residual() const { return (in - bed - bed_out - suspended_out - stored) / base(); }
  double resolved() const { return resolution / base(); }
};

std::ostream& operator<<(std::ostream& o, const Terms& t) {
  return o << "in " << t.in << " bed gain " << t.bed << " bed-material out " << t.bed_out
           << " suspended out " << t.suspended_out << " stored " << t.stored << " residual "
           << 100.0 * t.residual() << " % (resolved to " << 100.0 * t.resolved() << " %)";
}

// Tons over the run of the load series, linear between records.
double tons_in(const Deck& d) {
  double tons = 0.0;
  for (std::size_t k = 1; k < d.records.size(); ++k) {
    const auto& [t0, v0] = d.records[k - 1];
    const auto& [t1, v1] = d.records[k];
    const double a = std::max(t0, d.tbeg), b = std::min(t1, d.tend);
    if (b <= a) continue;
    for (int s : d.load_series) {
      const auto at = [&](double t) {
        return v0[s - 1] + (v1[s - 1] - v0[s - 1]) * (t - t0) / (t1 - t0);
      };
      tons += 0.5 * (at(a) + at(b)) * (b - a) * d.unit_seconds / 86400.0;
    }
  }
  return tons;
}

// A section's concentration in a block: its classes summed, its tubes (equal discharges)
// averaged.
double concentration(const testing::ConcentrationBlock& b, int key) {
  const auto it = b.find(key);
  if (it == b.end() || it->second.empty()) return 0.0;
  double c = 0.0;
  for (const auto& tube : it->second)
    for (double v : tube) c += v;
  return c / static_cast<double>(it->second.size());
}

Terms balance(const std::string& folder, const CaseRun& r) {
  const Deck d = read_deck(folder);
  const double ft3 = 0.3048 * 0.3048 * 0.3048;
  const double solid = 32.04 / d.sgrav * (d.metric ? ft3 : 1.0);  // per ton
  Terms t;
  t.in = tons_in(d) * solid;
  const std::vector<testing::SectionBlock> blocks = testing::section_blocks(r.file("geometry.out"));
  EXPECT_FALSE(blocks.empty());
  if (blocks.empty()) return t;
  std::map<int, testing::Shape> last;
  for (const auto& [record, shape] : blocks.back().sections) last[std::abs(record)] = shape;
  for (const Deck::Section& s : d.sections) {
    const testing::Shape& deck = d.shapes.at(s.record);
    const testing::Shape& now = last[s.record];
    double top = 0.0;
    for (const auto& p : deck) top = std::max(top, p.first + 1.0);
    for (const auto& p : now) top = std::max(top, p.first + 1.0);
    const double bed = river_of(d, s) * (1.0 - d.poros);
    t.bed += (open_area(deck, top) - open_area(now, top)) * bed;
    // Each moved point is printed to 0.01 (0.1 the first of a record) over its share of width.
    for (std::size_t i = 0; i < std::min(deck.size(), now.size()); ++i) {
      if (deck[i].first == now[i].first) continue;
      const double w = now[std::min(i + 1, now.size() - 1)].second - now[i > 0 ? i - 1 : 0].second;
      t.resolution += (i % 5 == 0 ? 0.05 : 0.005) * 0.5 * w * bed;
    }
  }
  // Print tables and concentration blocks at every step (every step is a print time).
  const std::vector<testing::PrintTable> tables = testing::print_tables(r.file("main.out"));
  const std::vector<testing::ConcentrationBlock> conc =
      testing::concentration_blocks(r.file("conc.out"));
  const int outlet = d.links.front();
  std::vector<double> times{d.tbeg}, flows, stages;
  for (const testing::PrintTable& p : tables) {
    if (p.time <= d.tbeg) continue;
    for (const testing::PrintRow& row : p.rows) {
      if (row.link() != outlet || row.sec() != 1) continue;
      t.bed_out += row[testing::print_column::kSedLoad] * (p.time - times.back()) * d.unit_seconds /
                   86400.0 * solid;
      flows.push_back(row[testing::print_column::kDischarge]);
    }
    times.push_back(p.time);
  }
  EXPECT_EQ(conc.size(), times.size());
  EXPECT_EQ(flows.size() + 1, times.size());
  for (std::size_t k = 1; k < std::min(conc.size(), times.size()) && k <= flows.size(); ++k) {
    const double before = concentration(conc[k - 1], 1), after = concentration(conc[k], 1);
    const double q = flows[k - 1], dt = (times[k] - times[k - 1]) * d.unit_seconds;
    t.suspended_out += 0.5 * (before + after) * q * dt;
    t.resolution += 0.5 * std::fabs(after - before) * q * dt;
  }
  // What the water holds at the end: the last concentrations over the wet area.
  for (const Deck::Section& s : d.sections) {
    double stage = 0.0;
    for (const testing::PrintRow& row : tables.back().rows)
      if (row.link() == s.link && row.sec() == s.index) stage = row[testing::print_column::kStage];
    const int L =
        static_cast<int>(std::find(d.links.begin(), d.links.end(), s.link) - d.links.begin());
    t.stored += concentration(conc.back(), s.index + 1000 * L) * open_area(last[s.record], stage) *
                river_of(d, s);
  }
  return t;
}

class MassBalance : public ::testing::TestWithParam<int> {};

// The deck books what entered within 3 % and what the outputs resolve.
void expect_closes(const char* folder, int release) {
  SCOPED_TRACE(folder);
  const CaseRun r = testing::run_case(folder, release);
  ASSERT_EQ(r.status, 0) << r.console;
  const Terms t = balance(folder, r);
  EXPECT_LT(std::fabs(t.residual()), 0.03 + t.resolved()) << t;
}

TEST_P(MassBalance, APoolOfIrregularSectionsKeepsItsSiltAndSand) {
  expect_closes("mass_pool41", GetParam());
}

TEST_P(MassBalance, SandRiversAtHighCourantNumbersKeepTheirMass) {
  for (const char* folder : {"mass_river_m", "mass_courant_m"}) expect_closes(folder, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BothReleases, MassBalance, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
