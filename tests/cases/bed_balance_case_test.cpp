// Sediment conservation read from what the programs write: the bed volume gained over a run,
// taken from the moved cross sections (geometry.out against the deck), against the load that
// entered (the boundary records) less the load that left (the outlet's formula tables) and
// the load still on its way between two links. Nothing here comes from the program's own
// books: the areas, reach lengths and sums are computed anew from the cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::lines_of;

using testing::add_points;
using testing::capacities;
using testing::Shape;
double num(const std::string& l, std::size_t at, std::size_t width) {
  return testing::field(l, at, width);
}
int inum(const std::string& l, std::size_t at, std::size_t width) {
  return testing::int_field(l, at, width);
}

// Area between the section (elevation, station) and the level z, over its stations.
double area_below(const Shape& s, double z) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    a += (s[i + 1].second - s[i].second) * (z - 0.5 * (s[i].first + s[i + 1].first));
  return a;
}

struct Link {
  int sections = 0, up = 0, down = 0;  // node indices in deck order
};

// What the balance needs of a main deck and a sediment deck.
struct Decks {
  double sgrav = 0, poros = 0, tend = 0, dt = 0;
  int nbdt = 1;
  std::vector<std::pair<double, double>> changes;  // time-step changes: time, new step
  std::vector<std::vector<double>> lateral_loads;  // per lateral record: time, tons/day each
  int tubes = 1, substeps = 1;
  std::vector<Link> links{{}};                 // 1-based
  std::vector<int> node_kind{0}, node_q{0};    // kind and discharge series, 1-based
  std::vector<int> node_sed{0};                // sediment inflow switch
  std::map<std::pair<int, int>, int> label;    // (link, section) -> cross section
  std::map<std::pair<int, int>, double> mile;  // (link, section) -> river mile
  std::map<int, Shape> xs;
  std::vector<std::vector<double>> bd;  // boundary records: time, temperature, series...
  std::vector<std::vector<int>> node_links{{}};
};

// The laterals' loads of each record of a lateral-inflow deck (tons/day): the record's own,
// or the lateral's rating on the record's discharge, times its rate factor.
std::vector<std::vector<double>> lateral_loads(const std::string& lat) {
  std::vector<double> ac, bc, rate;
  std::vector<std::vector<double>> out;
  for (const std::string& l : lines_of(lat)) {
    if (l.rfind("LT", 0) == 0) {
      ac.push_back(num(l, 16, 8));
      bc.push_back(num(l, 24, 8));
      rate.push_back(num(l, 32, 8) > 0.0 ? num(l, 32, 8) : 1.0);
    } else if (l.rfind("LR", 0) == 0) {
      std::vector<double> r{num(l, 2, 6)};
      for (std::size_t i = 0; i < ac.size(); ++i) {
        const double q = num(l, 8 + 16 * i, 8), load = num(l, 16 + 16 * i, 8);
        const bool rating = ac[i] != 0.0 || bc[i] != 0.0;
        r.push_back((rating ? (q > 0.0 ? ac[i] * std::pow(q, bc[i]) : 0.0) : load) * rate[i]);
      }
      out.push_back(r);
    }
  }
  return out;
}

Decks read_decks(const std::string& main, const std::string& sed, const std::string& lat = "") {
  Decks d;
  Shape* cur = nullptr;
  std::pair<int, int> s1{0, 0};
  double shift = 0.0, factor = 1.0;
  for (const std::string& l : lines_of(main)) {
    const std::string tag = l.substr(0, 2);
    if (tag == "CN") {
      d.sgrav = num(l, 2, 6);
      d.poros = num(l, 8, 8);
    } else if (tag == "SW") {
      d.nbdt = inum(l, 8, 8);
      if (inum(l, 56, 8) == 1) d.lateral_loads = lateral_loads(lat);
    } else if (tag == "DT") {
      for (int k = 0; k < d.nbdt; ++k)
        d.changes.emplace_back(num(l, k == 0 ? 2 : 16 * k, k == 0 ? 6 : 8), num(l, 8 + 16 * k, 8));
    } else if (tag == "TM") {
      d.tend = num(l, 8, 8);
      d.dt = num(l, 16, 8);
    } else if (tag == "LK") {
      d.links.push_back({inum(l, 8, 8), inum(l, 16, 8), inum(l, 24, 8)});
    } else if (tag == "ND") {
      d.node_kind.push_back(inum(l, 8, 8));
      d.node_q.push_back(inum(l, 16, 8));
      d.node_sed.push_back(inum(l, 32, 8));
    } else if (tag == "NL") {
      std::vector<int> ls;
      for (int i = 0; i < inum(l, 2, 6); ++i) ls.push_back(inum(l, 8 + 8 * i, 8));
      d.node_links.push_back(ls);
    } else if (tag == "S1") {
      s1 = {std::abs(inum(l, 2, 6)), inum(l, 8, 8)};
      d.label[s1] = std::abs(inum(l, 16, 8));
    } else if (tag == "S2") {
      d.mile[s1] = num(l, 2, 6);
    } else if (tag == "XS") {
      cur = &d.xs[std::abs(inum(l, 2, 6))];
      shift = num(l, 16, 8);
      factor = num(l, 24, 8);
    } else if (tag == "XP" && cur != nullptr) {
      const std::size_t from = cur->size();
      add_points(l, *cur);
      for (std::size_t i = from; i < cur->size(); ++i)
        (*cur)[i] = {(*cur)[i].first + shift, (*cur)[i].second * factor};
    } else if (tag == "BD") {
      std::vector<double> r;
      for (std::size_t at = 2; at < l.size(); at += at == 2 ? 6 : 8)
        r.push_back(num(l, at, at == 2 ? 6 : 8));
      d.bd.push_back(r);
    }
  }
  for (const std::string& l : lines_of(sed)) {
    if (l.rfind("NT", 0) == 0) d.tubes = static_cast<int>(num(l, 2, 6));
    if (l.rfind("NS", 0) == 0) d.substeps = static_cast<int>(num(l, 2, 6));
  }
  return d;
}

// Cubic feet of solids per short ton, the ton of the loads: 2000 lb over 62.4 lb/ft3 of
// water, over the specific gravity.
double ft3_per_ton(const Decks& d) { return 2000.0 / 62.4 / d.sgrav; }

// Load of a boundary series column at time t, tons per day, linear between the records.
double series_at(const Decks& d, std::size_t column, double t) {
  for (std::size_t i = 0; i + 1 < d.bd.size(); ++i) {
    const double t0 = d.bd[i][0], t1 = d.bd[i + 1][0];
    if (t <= t1 || i + 2 == d.bd.size()) {
      const double w = (t - t0) / (t1 - t0);
      return d.bd[i][column] + (d.bd[i + 1][column] - d.bd[i][column]) * w;
    }
  }
  return 0.0;
}

// The lengths of the sediment steps: the step changes when the time before a pass has
// reached a change's time; the passes after the first route sediment, up to the end.
std::vector<double> schedule(const Decks& d) {
  std::vector<double> out;
  double step = d.dt, t = -d.dt;
  std::size_t next = 0;
  for (int pass = 1;; ++pass) {
    if (next < d.changes.size() && t >= d.changes[next].first - 1e-9)
      step = d.changes[next++].second;
    t += step;
    if (std::lround(t * 10.0) > std::lround(d.tend * 10.0)) return out;
    if (pass > 1) out.push_back(step);
  }
}

// The laterals' loads (tons/day) at time t, linear between their records.
double lateral_at(const Decks& d, double t) {
  const auto& r = d.lateral_loads;
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    if (t <= r[i + 1][0] || i + 2 == r.size()) {
      const double w = (t - r[i][0]) / (r[i + 1][0] - r[i][0]);
      double sum = 0.0;
      for (std::size_t k = 1; k < r[i].size(); ++k) sum += r[i][k] + (r[i + 1][k] - r[i][k]) * w;
      return sum;
    }
  }
  return 0.0;
}

// Bed load entering the network over the run (ft3 of solids): every inflow node with a
// sediment series, sampled at the end of every sediment step.
double load_in(const Decks& d) {
  double in = 0.0;
  for (std::size_t n = 1; n < d.node_kind.size(); ++n) {
    if (d.node_sed[n] <= 0 || d.node_q[n] <= 0) continue;
    const std::size_t column = 2 + static_cast<std::size_t>(d.node_q[n]);
    double t = 0.0;
    for (double dt : schedule(d)) {
      t += dt;
      in += series_at(d, column, t) * dt;
    }
  }
  double t = 0.0;
  for (double dt : schedule(d)) {
    t += dt;
    in += lateral_at(d, t) * dt;
  }
  return in * ft3_per_ton(d);
}

// The links in the order the sediment step routes them: nodes from the last down, each
// node's leaving links from the last listed.
std::vector<int> routing_order(const Decks& d) {
  std::vector<int> order;
  for (std::size_t n = d.node_links.size() - 1; n >= 1; --n) {
    const std::vector<int>& ls = d.node_links[n];
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
      if (*it > 0) order.push_back(*it);
  }
  return order;
}

// Loads (ft3 of solids) leaving the network at its outlets over the run, and leaving the
// links whose outflow reaches the next link only in the next step, in their last step.
struct Outflow {
  double out = 0.0, transit = 0.0;
  std::size_t calls = 0;
};

Outflow load_out(const Decks& d, const std::vector<double>& cap) {
  Outflow o;
  const std::vector<int> order = routing_order(d);
  const std::vector<double> steps = schedule(d);
  std::size_t at = 0;
  for (std::size_t s = 1; s <= steps.size(); ++s) {
    const double sub = steps[s - 1] / d.substeps * ft3_per_ton(d);
    for (int L : order) {
      const Link& k = d.links[static_cast<std::size_t>(L)];
      const bool outlet = d.node_kind[static_cast<std::size_t>(k.down)] == 2;
      const bool transit = !outlet && k.up < k.down && s == steps.size();
      for (int n = 0; n < d.substeps * d.tubes; ++n) {
        at += static_cast<std::size_t>(k.sections);
        if (at > cap.size()) return o;
        if (outlet) o.out += cap[at - 1] * sub;
        if (transit) o.transit += cap[at - 1] * sub;
      }
    }
  }
  o.calls = at;
  return o;
}

// Reach the section stands for: half the run to each neighbour, the whole run at an end.
double reach(const Decks& d, int L, int I) {
  const int n = d.links[static_cast<std::size_t>(L)].sections;
  auto run = [&](int a, int b) {
    return std::fabs(d.mile.at({L, a}) - d.mile.at({L, b})) * 5280.0;
  };
  if (n == 1) return 0.0;
  const double down = I > 1 ? run(I, I - 1) : run(I + 1, I);
  const double up = I < n ? run(I + 1, I) : run(I, I - 1);
  return 0.5 * (down + up);
}

// Sections of the last print time in geometry.out, one block per link, each block's sections
// from the link's downstream end: the print time's block holds the routed links one after
// the other, each known by the cross sections its sections take.
std::vector<std::vector<std::pair<int, Shape>>> last_blocks(const Decks& d,
                                                            const std::string& text) {
  std::vector<std::vector<std::pair<int, Shape>>> blocks;
  for (testing::SectionBlock& b : testing::section_blocks(text)) {
    if (!(std::fabs(b.time - d.tend) < 1e-6)) continue;
    for (auto& section : b.sections) section.first = std::abs(section.first);
    for (std::size_t at = 0; at < b.sections.size();) {
      std::size_t n = 0;
      for (std::size_t L = 1; L < d.links.size() && n == 0; ++L) {
        const auto sections = static_cast<std::size_t>(d.links[L].sections);
        bool same = at + sections <= b.sections.size();
        for (std::size_t I = 1; same && I <= sections; ++I)
          same = d.label.at({static_cast<int>(L), static_cast<int>(I)}) ==
                 b.sections[at + I - 1].first;
        if (same) n = sections;
      }
      if (n == 0) n = b.sections.size() - at;  // no link's: left to the caller to refuse
      blocks.emplace_back(b.sections.begin() + static_cast<std::ptrdiff_t>(at),
                          b.sections.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
    }
  }
  return blocks;
}

// Solids (ft3) the moved sections gained over the run.
double bed_gain(const Decks& d, const std::string& geometry, double& moved) {
  double gain = 0.0;
  moved = 0.0;
  std::vector<bool> seen(d.links.size(), false);
  for (const auto& block : last_blocks(d, geometry)) {
    // The block's link: the one whose section labels match it best.
    int best = 0, best_hits = -1;
    for (std::size_t L = 1; L < d.links.size(); ++L) {
      if (d.links[L].sections != static_cast<int>(block.size())) continue;
      int hits = 0;
      for (std::size_t I = 1; I <= block.size(); ++I)
        hits += d.label.at({static_cast<int>(L), static_cast<int>(I)}) == block[I - 1].first;
      if (hits > best_hits) best = static_cast<int>(L), best_hits = hits;
    }
    EXPECT_GT(best, 0) << "a geometry block of no link";
    if (best == 0 || seen[static_cast<std::size_t>(best)]) continue;
    seen[static_cast<std::size_t>(best)] = true;
    for (std::size_t I = 1; I <= block.size(); ++I) {
      const Shape& now = block[I - 1].second;
      const Shape& was = d.xs.at(d.label.at({best, static_cast<int>(I)}));
      double top = 0.0;
      for (const auto& p : now) top = std::max(top, p.first);
      for (const auto& p : was) top = std::max(top, p.first);
      const double v =
          (area_below(was, top) - area_below(now, top)) * reach(d, best, static_cast<int>(I));
      gain += v;
      moved += std::fabs(v) * (1.0 - d.poros);
    }
  }
  for (std::size_t L = 1; L < d.links.size(); ++L) EXPECT_TRUE(seen[L]) << "link " << L;
  return gain * (1.0 - d.poros);
}

struct Balance {
  double in = 0, out = 0, transit = 0, bed = 0;
  double moved = 0;  // the sections' gains and losses added without their signs
  double scale = 0;  // a volume the case moves within a section (a pier hole), ft3
  // What the books show that the bed does not hold, as a share of the largest of the loads
  // and the bed moved.
  double error() const { return (in - out - transit - bed) / std::max({in, out, moved, scale}); }
};

std::ostream& operator<<(std::ostream& s, const Balance& b) {
  return s << "in " << b.in << " out " << b.out << " transit " << b.transit << " bed " << b.bed
           << " moved " << b.moved << " error " << 100.0 * b.error() << " %";
}

// A case folder's files and the edits that make it print its formula tables.
struct CaseFiles {
  std::string folder, main = "main.dat", sed = "sed.dat", sed_out = "sed.out";
  int tubes = 0;  // stream tubes instead of the deck's (0: as the deck has them)
  std::string lat = "lat.dat";
  // The load that left read from a point series at the outlet instead of the formula tables:
  // for a case whose outlet does not always carry its capacity (its bed cannot give or take
  // what the capacity asks in a step), single-link cases only.
  bool outlet_series = false;
};

using testing::read_text;

// Sets field `n` (0-based, 8 wide after the 2-wide tag and a 6-wide first field) of the first
// card with tag `tag`.
void set_field(std::string& text, const std::string& tag, int n, const std::string& value) {
  const std::size_t at = text.find("\n" + tag) + 1;
  ASSERT_NE(at, 0u) << tag;
  const std::size_t col = at + (n == 0 ? 2 : 8 + 8 * static_cast<std::size_t>(n - 1));
  const std::size_t width = n == 0 ? 6 : 8;
  text.replace(col, width, std::string(width - value.size(), ' ') + value);
}

// The sections of the bridge listing ("NS" and "GR" cards of 8-column fields) by label.
void for_each_bridge_section(const std::string& text, std::map<int, Shape>& xs) {
  Shape* cur = nullptr;
  for (const std::string& l : lines_of(text)) {
    if (l.rfind("NS", 0) == 0) {
      cur = &xs[std::abs(inum(l, 2, 6))];
      cur->clear();
    } else if (l.rfind("GR", 0) == 0 && cur != nullptr) {
      std::vector<double> v;
      for (std::size_t at = 2; at < l.size(); at += 8) v.push_back(num(l, at, 8));
      for (std::size_t i = 0; i + 1 < v.size(); i += 2) cur->emplace_back(v[i], v[i + 1]);
    } else {
      cur = nullptr;
    }
  }
}

// The folder of a case (a path of its own, or a folder under tests/cases) and a scratch copy of it.
fs::path case_source(const CaseFiles& c) {
  return fs::path(c.folder).is_absolute()
             ? fs::path(c.folder)
             : fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / c.folder;
}

std::string scratch_copy(const fs::path& src) {
  const std::string dir = testing::scratch_dir();
  fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return dir;
}

constexpr const char* kOutletSeries = "outlet_load.out";

// Adds an output point at section 1 of link 1 to the main deck, its series file named in the
// file list after the deck's own point files (the list's seventh name on).
void add_outlet_point(const std::string& dir, std::string& main) {
  const std::size_t op = main.find("\nOP") + 1;
  ASSERT_NE(op, 0u) << "no OP card";
  const int points = inum(main.substr(op, main.find('\n', op) - op), 2, 6);
  set_field(main, "OP", 0, std::to_string(points + 1));
  std::size_t last = op;
  for (int k = 0; k < points; ++k) last = main.find("\nOP", last) + 1;
  main.insert(main.find('\n', last) + 1, "OP     1       1\n");
  std::vector<std::string> names = lines_of(read_text(fs::path(dir) / "files.lst"));
  ASSERT_GE(names.size(), static_cast<std::size_t>(6 + points));
  names.insert(names.begin() + 6 + points, kOutletSeries);
  std::string list;
  for (const std::string& n : names) list += n + "\n";
  testing::write_file(dir, "files.lst", list);
}

// Load (ft3 of solids) that left through the outlet section over the run: the total load of
// each row of its point series (a row per pass, the first before any sediment step) times
// the step it closes.
double series_out(const Decks& d, const std::string& series) {
  const std::vector<testing::ListingLine> rows = testing::point_series(series);
  const std::vector<double> steps = schedule(d);
  EXPECT_EQ(rows.size(), steps.size() + 1) << "rows of the outlet series";
  double out = 0.0;
  for (std::size_t s = 0; s < steps.size() && s + 1 < rows.size(); ++s)
    out += rows[s + 1][testing::series_column::kLoad] * steps[s];
  return out * ft3_per_ton(d);
}

Balance run_balance(const CaseFiles& c, int release) {
  Balance b;
  const fs::path src = case_source(c);
  const std::string dir = scratch_copy(src);
  std::string main = read_text(src / c.main);
  std::string sed = read_text(src / c.sed);
  if (c.tubes != 0) {
    const std::size_t nt = sed.find("\nNT");
    if (nt != std::string::npos) sed.replace(nt + 3, 6, "  " + std::to_string(c.tubes) + ".00");
  }
  const Decks d = read_decks(main, sed, read_text(src / c.lat));
  // The formula tables of every call (print switch, and the print level release 3.6 needs).
  set_field(main, "PR", 4, "1");
  const std::size_t pl = sed.find("\nPL");
  if (pl != std::string::npos) sed.replace(pl + 3, 6, "  2.00");
  // An active layer of 2000 diameters of the coarsest class (2.3 ft of medium sand, feet more
  // of gravel): thick enough in most cases that the outlet carries its capacity, the load the
  // formula tables print.
  const std::size_t df = sed.find("\nDF");
  if (df == std::string::npos) {
    ADD_FAILURE() << "no DF card";
    return b;
  }
  sed.replace(df + 9, 8, " 2000.00");
  if (c.outlet_series) add_outlet_point(dir, main);
  testing::write_file(dir, c.main, main);
  testing::write_file(dir, c.sed, sed);
  const CaseRun r = testing::run_in(dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  b.in = load_in(d);
  const Outflow o = load_out(d, capacities(r.file(c.sed_out)));
  EXPECT_EQ(o.calls, capacities(r.file(c.sed_out)).size()) << "formula calls";
  b.out = c.outlet_series ? series_out(d, r.file(kOutletSeries)) : o.out;
  b.transit = o.transit;
  Decks start = d;
  // Sections that the bridge cards changed before the run (the piers built in) start from
  // the bridge listing.
  for_each_bridge_section(r.file("bridge.out"), start.xs);
  b.bed = bed_gain(start, r.file("geometry.out"), b.moved);
  return b;
}

struct BalanceCase {
  const char* name;
  CaseFiles files;
  std::vector<int> releases;
  double tolerance = 0.01;  // of the largest of the loads and the bed moved
  double scale = 0.0;       // ft3 moved within one section, when larger than those
};

class BedBalance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BedBalance, TheMovedSectionsHoldWhatEnteredLessWhatLeft) {
  for (int release : GetParam().releases) {
    SCOPED_TRACE(release);
    Balance b = run_balance(GetParam().files, release);
    b.scale = GetParam().scale;
    EXPECT_GT(std::max(b.in, b.out), 0.0);
    EXPECT_LT(std::fabs(b.error()), GetParam().tolerance) << b;
  }
}

const std::string kExamples = std::string(CORVALA_SOURCE_DIR) + "/examples/";

INSTANTIATE_TEST_SUITE_P(
    Cases, BedBalance,
    ::testing::Values(
        BalanceCase{
            "reservoir_example",
            {kExamples + "reservoir", "reservoir.hyd", "reservoir.sed", "reservoir_sed.out"},
            {38, 36}},
        // A step change at day 10 and a lateral's rating load: the loads converted at the
        // step before the change left 0.9 % of the largest term unbooked. The load that left
        // is the outlet's formula capacity, which its three tubes do not always carry (-0.4 %).
        BalanceCase{
            "river_example",
            {kExamples + "river", "river.hyd", "river.sed", "river_sed.out", 0, "river.lat"},
            {38, 36},
            0.005},
        BalanceCase{"y_network", {"bed_y"}, {38, 36}},
        BalanceCase{"overload_deeper_than_the_flow", {"bed_overload"}, {38, 36}},
        BalanceCase{"twenty_times_overload_first_day", {"bed_overload_day"}, {38, 36}},

        // The hole (2.38 ft at the faces, 4-ft ramps: 9.5 ft2 over 528 ft of reach, 3000 ft3 of
        // solids) stays in the section's bed; the loads are a few ft3. geometry.out resolves
        // 0.01 ft: 1 % of the hole and more.
        BalanceCase{"pier_in_sand", {"pier_sand"}, {38}, 0.02, 3000.0},
        // Clear water two days through three piers 2 ft wide, Shen's holes cut whole (scour
        // divisor 1), one and three tubes; and the same river without its bridge.
        BalanceCase{"no_piers_clear_water", {"river_clear"}, {38, 36}},
        BalanceCase{"three_piers_clear_water", {"pier_clear"}, {38}, 0.02},
        BalanceCase{"three_piers_three_tubes",
                    {"pier_clear", "main.dat", "sed.dat", "sed.out", 3},
                    {38},
                    0.02},
        // The same bridge as release 3.6 takes it (a pier card and the faces in the main
        // deck), ten days: a scour of the bridge section past the factor method's depth is
        // refused there and goes on with the load.
        BalanceCase{"three_piers_clear_water_36", {"pier_clear36"}, {36}},
        // Both bridges with three tubes for ten days on quarter-day steps. On daily steps the
        // bed of these tubes saws from the third or fourth step on (warning 15) until the
        // outlet scours tens of feet in one step; a quarter of a day keeps it smooth.
        BalanceCase{"three_piers_three_tubes_ten_days",
                    {"pier_tubes", "main.dat", "sed.dat", "sed.out", 3},
                    {38}},
        BalanceCase{"three_piers_three_tubes_ten_days_36",
                    {"pier_tubes36", "main.dat", "sed.dat", "sed.out", 3},
                    {36}},
        // A load given on the records, in tons/day, in a run that takes rating curves where a
        // node asks for them. Its deposit at the upstream end is a wedge that the half reach
        // of the end section takes 1.4 % short, as with ITRIB 0.
        BalanceCase{"given_load_in_a_rating_run", {"river_fed_rating_run"}, {38, 36}, 0.02},
        BalanceCase{"rock_under_a_tributary", {"rock_y"}, {38, 36}},
        BalanceCase{
            "y_network_three_tubes", {"bed_y", "main.dat", "sed.dat", "sed.out", 3}, {38, 36}},
        BalanceCase{"irregular_reservoir_quarter_day", {"reservoir_step_a"}, {38, 36}},
        BalanceCase{"river_one_tube_a_year",
                    {"tube_river_day", "main.dat", "sed.dat", "sed.out", 1},
                    {38, 36}},
        // The outlet's tubes scour down to their active layer (2.3 ft, far short of what
        // their capacity asks) and fill to the water surface on many days, so the load that
        // left is read where it is printed, in two digits: 0.3 % of it.
        BalanceCase{"river_three_tubes_a_year",
                    {"tube_river_day", "main.dat", "sed.dat", "sed.out", 3, "lat.dat", true},
                    {38, 36}},
        BalanceCase{"river_three_tubes_a_flood_season",
                    {"tube_season_day", "main.dat", "sed.dat", "sed.out", 0, "lat.dat", true},
                    {38, 36}},
        BalanceCase{"irregular_reservoir_three_tubes",
                    {"reservoir_step_a", "main.dat", "sed.dat", "sed.out", 3},
                    {38}}),
    [](const ::testing::TestParamInfo<BalanceCase>& i) { return std::string(i.param.name); });

// The Y network on a fixed bed: the load that enters passes the whole network (3000 t/d from
// node 4, clear water from node 3: every section of the main stem carries 3000 t/d) and the
// sections keep the surveyed shape.
TEST(FixedBed, TheLoadPassesAndTheBedStays) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const fs::path src = fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "bed_y";
    const std::string dir = testing::scratch_dir();
    fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string main = read_text(src / "main.dat");
    const Decks d = read_decks(main, read_text(src / "sed.dat"));
    set_field(main, "DM", 7, "1");  // FIXBED
    set_field(main, "PR", 4, "1");  // the routing tables
    set_field(main, "PR", 9, "1");  // every step (release 3.8)
    testing::write_file(dir, "main.dat", main);
    const CaseRun r = testing::run_in(dir, release);
    ASSERT_EQ(r.status, 0) << r.console;
    // The last table: link 3, the main stem, at the end of the run; rows from the outlet.
    const std::string sed = r.file("sed.out");
    const std::size_t last = sed.rfind("SEDIMENT ROUTING RESULTS FOR STREAM");
    ASSERT_NE(last, std::string::npos);
    int rows = 0;
    for (const std::string& l : lines_of(sed.substr(last))) {
      if (l.size() < 20 || l.find("DEPTH") == std::string::npos) continue;
      ++rows;
      EXPECT_NEAR(num(l, 10, 10), 3000.0, 50.0) << l;
    }
    EXPECT_EQ(rows, 11);
    double moved = 0.0;
    EXPECT_EQ(bed_gain(d, r.file("geometry.out"), moved), 0.0);
    EXPECT_EQ(moved, 0.0);
  }
}

// A trapezoidal channel at normal depth (bed_uniform: 100 steps of 0.1 day) fed with what its
// tubes carry at the upstream section (the sum of the tube capacities there, 2076.59 t/d as
// one tube, 2377.45 t/d as three): every point stays where it was, whatever the number of
// tubes.
TEST(UniformChannel, FedAtItsCapacityKeepsItsBed) {
  const struct {
    int tubes;
    const char* load;
  } cases[] = {{1, "2076.59"}, {3, "2377.45"}};
  const fs::path src = fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "bed_uniform";
  for (const auto& c : cases) {
    for (int release : {38, 36}) {
      SCOPED_TRACE(::testing::Message() << c.tubes << " tubes, release " << release);
      const std::string dir = testing::scratch_dir();
      fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      std::string main = read_text(src / "main.dat");
      std::string sed = read_text(src / "sed.dat");
      for (std::size_t at = main.find("2076.59"); at != std::string::npos;
           at = main.find("2076.59", at + 1))
        main.replace(at, 7, c.load);
      sed.replace(sed.find("\nNT") + 3, 6, "  " + std::to_string(c.tubes) + ".00");
      testing::write_file(dir, "main.dat", main);
      testing::write_file(dir, "sed.dat", sed);
      const CaseRun r = testing::run_in(dir, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const Decks d = read_decks(main, sed);
      const auto blocks = last_blocks(d, r.file("geometry.out"));
      ASSERT_EQ(blocks.size(), 1u);
      ASSERT_EQ(blocks[0].size(), 11u);
      for (const auto& [label, now] : blocks[0]) {
        const Shape& was = d.xs.at(label);
        ASSERT_EQ(now.size(), was.size()) << label;
        for (std::size_t p = 0; p < now.size(); ++p)
          EXPECT_LT(std::fabs(now[p].first - was[p].first), 0.0099) << label << " point " << p + 1;
      }
    }
  }
}

// Solids (ft3) the moved sections of a case folder gained over its run, as the program writes
// them, with the time step set to `delt` (blank: the deck's).
double bed_gain_of(const CaseFiles& c, const std::string& delt, int release) {
  const fs::path src = case_source(c);
  const std::string dir = scratch_copy(src);
  std::string main = read_text(src / c.main);
  if (!delt.empty()) set_field(main, "TM", 2, delt);
  testing::write_file(dir, c.main, main);
  const CaseRun r = testing::run_in(dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  double moved = 0.0;
  return bed_gain(read_decks(main, read_text(src / c.sed)), r.file("geometry.out"), moved);
}

// A bed change of a step below what an elevation resolves in single precision (2.4e-4 ft at
// 3,000 ft, 7.6e-6 ft at 100 ft) still reaches the bed: the sand reach at 3,000 ft changes its
// bed as the same reach at 100 ft does, and the first case on 10-second steps as on its
// 1-hour steps. Each pair within 5 % of the larger change.
TEST(SmallBedChanges, AddUpAtAnyElevationAndStep) {
  const struct {
    const char* name;
    CaseFiles a;
    std::string a_delt;
    CaseFiles b;
    std::string b_delt;
  } cases[] = {
      {"reach at 3000 ft against 100 ft", {"bed_slight_high"}, "", {"bed_slight_low"}, ""},
      {"first case on 10-second steps against 1-hour steps",
       {kExamples + "first_case", "first.hyd", "first.sed"},
       "0.002778",
       {kExamples + "first_case", "first.hyd", "first.sed"},
       ""},
  };
  for (const auto& c : cases) {
    for (int release : {38, 36}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", release " << release);
      const double a = bed_gain_of(c.a, c.a_delt, release);
      const double b = bed_gain_of(c.b, c.b_delt, release);
      EXPECT_GT(std::fabs(b), 1000.0);
      EXPECT_NEAR(a, b, 0.05 * std::max(std::fabs(a), std::fabs(b))) << a << " against " << b;
    }
  }
}

}  // namespace
}  // namespace corvala
