// Suspended sediment at the step a user gives a deck against a step at which the flow passes
// less than one reach (step_decks.py writes each river both ways). The answer must not move
// with the step: the bed moves most in the same part of each link, the bed lost from the head
// down (unless warning 96 says the deck step's active layer held the pick-up) and what leaves
// agree, and every run books its sediment: each part of a link (its upper third, the rest)
// passes on what entered, what its bed lost and what its water does not hold, and the whole
// run closes, as warning 95 says. Measured from what the programs write (the recipe of
// docs/outputs.md, "The whole sediment balance"), each figure with what the outputs resolve of
// it; step_check.py measures the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"
#include "support/sediment_balance.h"

namespace corvala {
namespace {

using testing::CaseRun;
using Key = std::pair<int, int>;  // link name, section

// What the measures need of a main deck.
struct Deck {
  bool metric = false;
  double unit = 3600.0, tbeg = 0.0, tend = 0.0, delt = 1.0, poros = 0.4, solid = 32.04 / 2.65;
  std::vector<std::pair<int, int>> links;  // name, sections; in the order of the link cards
  struct Node {
    int name, ninq, ninqs;
    std::vector<int> links;
  };
  std::vector<Node> nodes;
  struct Section {
    int link, index, record;
    double station;
  };
  std::vector<Section> sections;
  std::map<int, testing::Shape> shapes;
  std::vector<double> prints;
  std::vector<std::pair<double, std::vector<double>>> records;
  std::map<Key, double> river;  // length of river each section stands for

  int count(int link) const {
    for (const auto& [name, n] : links)
      if (name == link) return n;
    return 0;
  }
  int index(int link) const {
    for (std::size_t k = 0; k < links.size(); ++k)
      if (links[k].first == link) return static_cast<int>(k) + 1;
    return 0;
  }
  double station(int link, int i) const {
    for (const Section& s : sections)
      if (s.link == link && s.index == i) return s.station;
    return 0.0;
  }
  double reach(int link, int i) const {  // from section i down to i - 1
    return std::fabs(station(link, i) - station(link, i - 1)) * (metric ? 1.0 : 5280.0);
  }
};

// The values of a card whose first field fills columns 3 to `first` and the others `width`.
std::vector<double> values_from(const std::string& l, std::size_t first, std::size_t width) {
  std::vector<double> v{testing::field(l, 2, first - 2)};
  for (std::size_t at = first; at < l.size(); at += width)
    v.push_back(testing::field(l, at, width));
  return v;
}

Deck read_deck(const std::string& folder) {
  Deck d;
  testing::Shape* shape = nullptr;
  bool in_prints = false;
  for (const std::string& l : testing::lines_of(testing::case_file(folder, "main.dat"))) {
    const std::string tag = l.substr(0, 2);
    in_prints = tag == "PT" || (in_prints && tag == "  ");
    if (tag == "SW") d.metric = testing::int_field(l, 16, 8) == 1;
    if (tag == "TM")
      d.tbeg = testing::field(l, 2, 6), d.tend = testing::field(l, 8, 8),
      d.delt = testing::field(l, 16, 8);
    if (tag == "CT")
      d.unit = std::vector<double>{86400.0, 3600.0, 60.0, 1.0}.at(testing::int_field(l, 8, 8));
    if (tag == "CN") d.solid = 32.04 / testing::field(l, 2, 6), d.poros = testing::field(l, 8, 8);
    if (tag == "LK")
      d.links.emplace_back(std::abs(testing::int_field(l, 2, 6)), testing::int_field(l, 8, 8));
    if (tag == "ND")
      d.nodes.push_back({std::abs(testing::int_field(l, 2, 6)),
                         testing::int_field(l, 16, 8),
                         testing::int_field(l, 32, 8),
                         {}});
    if (tag == "NL")
      for (int k = 0; k < testing::int_field(l, 2, 6); ++k)
        d.nodes.back().links.push_back(testing::int_field(l, 8 + 8 * k, 8));
    if (tag == "S1")
      d.sections.push_back({std::abs(testing::int_field(l, 2, 6)), testing::int_field(l, 8, 8),
                            testing::int_field(l, 16, 8), 0.0});
    if (tag == "S2") d.sections.back().station = testing::field(l, 2, 6);
    if (tag == "XS") shape = &d.shapes[std::abs(testing::int_field(l, 2, 6))];
    if (tag == "XP") testing::add_points(l, *shape);
    if (in_prints)
      for (double t : values_from(l, 8, 8))
        if (t > 0.0) d.prints.push_back(t);
    if (tag == "BD") {
      std::vector<double> v;
      for (std::size_t at = 16; at < l.size(); at += 8) v.push_back(testing::field(l, at, 8));
      d.records.emplace_back(testing::field(l, 2, 6), v);
    }
  }
  if (d.metric) d.solid *= 0.3048 * 0.3048 * 0.3048;
  // Half of each neighbouring reach; the whole reach at a link end.
  for (const Deck::Section& s : d.sections) {
    const int n = d.count(s.link);
    d.river[{s.link, s.index}] =
        s.index == 1   ? d.reach(s.link, 2)
        : s.index == n ? d.reach(s.link, n)
                       : 0.5 * (d.reach(s.link, s.index) + d.reach(s.link, s.index + 1));
  }
  return d;
}

// Volume of solids the boundary records bring over the run into each link (its name).
std::map<int, double> inflows(const Deck& d) {
  std::map<int, double> out;
  for (const Deck::Node& n : d.nodes) {
    if (n.ninq <= 0 || n.ninqs <= 0) continue;
    // the load series follows the discharge series
    const double tons = testing::series_tons(d.records, d.tbeg, d.tend, d.unit, n.ninq);
    for (int link : n.links)
      if (link > 0) {
        out[link] += tons * d.solid;
        break;
      }
  }
  return out;
}

// A print table row: stage, discharge, velocity, SED LOAD (tons/day), DEG.
struct Row {
  double stage, discharge, velocity, load, deg;
};

// The print tables of a main listing; a table longer than a page goes on under a page header
// of the same step.
std::vector<std::map<Key, Row>> print_tables(const std::string& listing) {
  namespace col = testing::print_column;
  std::vector<std::map<Key, Row>> out;
  std::string step, at = "none";
  bool in_table = false;
  for (const std::string& l : testing::lines_of(listing)) {
    const std::size_t t = l.find("tTIME=");
    if (t != std::string::npos) {
      step = l.substr(l.find("IT=") + 3, t - l.find("IT=") - 3);
      in_table = false;
    } else if (testing::has(l, "   LINK PT     STATION  STAGE")) {
      if (step != at) out.emplace_back(), at = step;
      in_table = true;
    } else if (in_table && l.size() > 130 && l[1] == ' ' && l[9] != '-') {
      const testing::PrintRow r{{l}};
      out.back()[{r.link(), r.sec()}] = {r[col::kStage], r[col::kDischarge], r[col::kVelocity],
                                         r[col::kSedLoad], r[col::kLowering]};
    }
  }
  return out;
}

struct Measured {
  Deck deck;
  std::map<Key, double> change, lost, resolution_bed, flux, suspended, resolution_flux, stored, deg;
  std::map<int, double> vmax;
  bool warned = false, held = false;  // warning 95 listed; warning 96 listed
  double w95 = 0.0;
};

Measured measure(const std::string& folder, const CaseRun& r) {
  Measured m;
  m.deck = read_deck(folder);
  const Deck& d = m.deck;
  const std::string listing = r.file("main.out");
  const std::vector<testing::WarningLine> w = testing::warnings(listing, 95);
  m.warned = !w.empty();
  if (m.warned) m.w95 = w.front().param;
  m.held = !testing::warnings(listing, 96).empty();
  // Blocks of the concentration file: the first pass, the first step where it is no print
  // time, every print time; a print table at every print time.
  const std::vector<testing::ConcentrationBlock> conc =
      testing::concentration_blocks(r.file("conc.out"));
  std::set<double> at{d.tbeg, d.tbeg + d.delt};
  for (double t : d.prints) at.insert(t);
  std::vector<double> times;
  for (double t : at)
    if (times.empty() || t - times.back() > 1e-6) times.push_back(t);
  std::vector<std::map<Key, Row>> tables = print_tables(listing);
  EXPECT_EQ(conc.size(), times.size()) << folder;
  EXPECT_GE(tables.size(), d.prints.size()) << folder;
  if (conc.size() != times.size() || tables.size() < d.prints.size()) return m;
  tables.erase(tables.begin(), tables.end() - static_cast<long>(d.prints.size()));
  // The bed: the last block of geometry.out against the deck, resolved at every point that
  // moved or lay under the water at some print time.
  std::map<int, testing::Shape> last = testing::last_block(r.file("geometry.out"));
  EXPECT_FALSE(last.empty()) << folder;
  if (last.empty()) return m;
  for (const Deck::Section& s : d.sections) {
    const Key k{s.link, s.index};
    const double solids = d.river.at(k) * (1.0 - d.poros);
    double wet = -1e30;
    for (const auto& t : tables) wet = std::max(wet, t.at(k).stage);
    const testing::AreaLost lost = testing::area_lost(d.shapes.at(s.record), last[s.record], wet);
    m.change[k] = lost.area;
    m.lost[k] = lost.area * solids;
    m.resolution_bed[k] = lost.resolution * solids;
  }
  // Each block's discharges from the table of the print time at or after it.
  std::vector<std::size_t> table_of(times.size(), tables.size() - 1);
  for (std::size_t j = 0, k = 0; j < times.size(); ++j) {
    while (k + 1 < d.prints.size() && d.prints[k] < times[j] - 1e-6) ++k;
    table_of[j] = k;
  }
  for (const Deck::Section& s : d.sections) {
    const Key k{s.link, s.index};
    const int key = s.index + 1000 * (d.index(s.link) - 1);
    double sus = 0.0, res = 0.0, bed = 0.0;
    for (std::size_t j = 1; j < times.size(); ++j) {
      const double c0 = testing::section_concentration(conc[j - 1], key),
                   c1 = testing::section_concentration(conc[j], key);
      const double q = tables[table_of[j]].at(k).discharge;
      const double dt = (times[j] - times[j - 1]) * d.unit;
      sus += 0.5 * (c0 + c1) * q * dt;
      res += 0.5 * std::fabs(c1 - c0) * q * dt;
    }
    for (std::size_t j = 0; j < d.prints.size(); ++j)
      bed += tables[j].at(k).load * (d.prints[j] - (j == 0 ? d.tbeg : d.prints[j - 1])) * d.unit /
             86400.0 * d.solid;
    m.suspended[k] = sus;
    m.flux[k] = sus + bed;
    m.resolution_flux[k] = res;
    m.stored[k] = testing::section_concentration(conc.back(), key) *
                  testing::open_area(last[s.record], tables.back().at(k).stage) * d.river.at(k);
    m.deg[k] = tables.back().at(k).deg;
    for (const auto& t : tables) m.vmax[s.link] = std::max(m.vmax[s.link], t.at(k).velocity);
  }
  return m;
}

// A balance: what entered plus what the bed lost, less what the water holds and what left, as
// a share of what entered and what the bed lost, and what the outputs resolve of it.
struct Balance {
  double in = 0, lost = 0, stored = 0, out = 0, resolution = 0;
  double base() const { return in + std::max(lost, 0.0); }
  double residual() const { return base() > 0 ? (in + lost - stored - out) / base() : 0.0; }
  double resolved() const { return base() > 0 ? resolution / base() : 0.0; }
};

std::ostream& operator<<(std::ostream& o, const Balance& b) {
  return o << "in " << b.in << " lost " << b.lost << " stored " << b.stored << " out " << b.out
           << ": " << 100.0 * b.residual() << " % (resolved to " << 100.0 * b.resolved() << " %)";
}

// Adds a section's bed and water, its share of them, to a balance.
void add_section(Balance& b, const Measured& m, const Key& k, double share) {
  b.lost += m.lost.at(k) * share;
  b.stored += m.stored.at(k) * share;
  b.resolution += m.resolution_bed.at(k) * share;
}

// The links that end at the node a link leaves (none at an inflow node).
std::vector<int> feeders(const Deck& d, int link) {
  std::vector<int> out;
  for (const Deck::Node& node : d.nodes)
    if (std::find(node.links.begin(), node.links.end(), link) != node.links.end())
      for (int l : node.links)
        if (l < 0) out.push_back(-l);
  return out;
}

// True where the node a link enters has a link leaving it.
bool ends_at_junction(const Deck& d, int link) {
  for (const Deck::Node& node : d.nodes)
    if (std::find(node.links.begin(), node.links.end(), -link) != node.links.end())
      return std::any_of(node.links.begin(), node.links.end(), [](int l) { return l > 0; });
  return false;
}

// Each link in two parts, its upper third and the rest, parted at section j, whose river is
// shared between them at its middle. A link that ends at a junction ends its rest at section
// 2: its section 1 carries the junction's mixed concentration (the junction sets every link
// end at the node to one value each sub-step), so the flux there is not the link's own. That
// section's bed and water go with the upper third of the link the junction feeds, which takes
// in what the entering links pass through their section 2 (and its node's own load, where the
// node has one).
std::vector<std::pair<std::string, Balance>> parts(const Measured& m) {
  const Deck& d = m.deck;
  const std::map<int, double> loads = inflows(d);
  std::vector<std::pair<std::string, Balance>> out;
  for (const auto& [name, n] : d.links) {
    const int j = n - (n - 1) / 3;
    const double upper = j < n ? 0.5 * d.reach(name, j + 1) / d.river.at({name, j}) : 1.0;
    const int low = ends_at_junction(d, name) ? 2 : 1;
    Balance top, rest;
    if (loads.count(name)) top.in = loads.at(name);
    for (int l : feeders(d, name)) {
      top.in += m.flux.at({l, 2});
      top.resolution += m.resolution_flux.at({l, 2});
      add_section(top, m, {l, 1}, 1.0);
    }
    top.out = rest.in = m.flux.at({name, j});
    rest.out = m.flux.at({name, low});
    top.resolution += m.resolution_flux.at({name, j});
    rest.resolution += m.resolution_flux.at({name, j}) + m.resolution_flux.at({name, low});
    for (int i = low; i <= n; ++i) {
      const double share = i > j ? 1.0 : i == j ? upper : 0.0;
      add_section(top, m, {name, i}, share);
      add_section(rest, m, {name, i}, 1.0 - share);
    }
    out.emplace_back("link " + std::to_string(name) + " upper third", top);
    out.emplace_back("link " + std::to_string(name) + " the rest", rest);
  }
  return out;
}

Balance whole(const Measured& m) {
  Balance b;
  for (const auto& [link, v] : inflows(m.deck)) b.in += v;
  for (const auto& [k, v] : m.lost) b.lost += v, b.resolution += m.resolution_bed.at(k);
  for (const auto& [k, v] : m.stored) b.stored += v;
  const Key outlet{m.deck.links.front().first, 1};
  b.out = m.flux.at(outlet);
  b.resolution += m.resolution_flux.at(outlet);
  return b;
}

// Bed lost from the head of a link down to each section.
std::map<int, double> from_the_head(const Measured& m, int link) {
  std::map<int, double> out;
  double total = 0.0;
  for (int i = m.deck.count(link); i >= 1; --i) out[i] = total += m.lost.at({link, i});
  return out;
}

int third(int i, int n) { return std::min(2, 3 * (i - 1) / std::max(1, n - 1)); }

// Every run books its own sediment, and warning 95 says what the books say.
void expect_books_close(const Measured& m, const std::string& which) {
  SCOPED_TRACE(which);
  for (const auto& [part, b] : parts(m))
    EXPECT_LE(std::fabs(b.residual()), 0.15 + b.resolved()) << part << ": " << b;
  const Balance b = whole(m);
  EXPECT_LE(std::fabs(b.residual()), 0.01 + b.resolved()) << "the whole run: " << b;
  const double mine = 100.0 * b.residual();
  if (m.warned) {
    EXPECT_NEAR(m.w95, mine, 2.0 + 100.0 * b.resolved())
        << "warning 95 against the balance, resolved to " << 100.0 * b.resolved() << " %";
  } else {
    EXPECT_LE(std::fabs(b.residual()), 0.01 + b.resolved())
        << "warning 95 silent, the balance " << mine << " %";
  }
}

struct StepCase {
  const char* name;
  bool reservoir;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const StepCase kCases[] = {{"step_silt_ft", false},  {"step_silt_m", false},
                           {"step_sand_m", false},   {"step_pool_ft", true},
                           {"step_gravel_m", false}, {"step_fork_m", false},
                           {"step_fork_ft", false}};

std::pair<Measured, Measured> run_pair(const std::string& name, int release) {
  const CaseRun deck = testing::run_case(name + "_deck", release);
  const CaseRun short_step = testing::run_case(name + "_short", release);
  EXPECT_EQ(deck.status, 0) << deck.console;
  EXPECT_EQ(short_step.status, 0) << short_step.console;
  return {measure(name + "_deck", deck), measure(name + "_short", short_step)};
}

class TimeStep : public ::testing::TestWithParam<std::tuple<StepCase, int>> {};

TEST_P(TimeStep, TheDeckStepGivesTheShortStepsAnswer) {
  const auto& [c, release] = GetParam();
  const auto [deck, fine] = run_pair(c.name, release);
  if (::testing::Test::HasFailure()) return;
  for (const auto& [link, n] : fine.deck.links) {
    SCOPED_TRACE("link " + std::to_string(link));
    const double shortest = [&, &link = link, &n = n] {
      double r = 1e30;
      for (int i = 2; i <= n; ++i) r = std::min(r, fine.deck.reach(link, i));
      return r;
    }();
    ASSERT_LT(fine.vmax.at(link) * fine.deck.delt * fine.deck.unit / shortest, 1.0)
        << "the short step passes more than a reach";
    // Where the bed moved most.
    const auto most = [&, &link = link, &n = n](const Measured& m) {
      int at = 1;
      for (int i = 2; i <= n; ++i)
        if (std::fabs(m.change.at({link, i})) > std::fabs(m.change.at({link, at}))) at = i;
      return at;
    };
    // Judged where it stands out of what the outputs resolve of the section's area.
    const Key big{link, most(fine)};
    const double area_resolution =
        fine.resolution_bed.at(big) / (fine.deck.river.at(big) * (1.0 - fine.deck.poros));
    if (std::fabs(fine.change.at(big)) > 3.0 * area_resolution) {
      EXPECT_EQ(third(most(deck), n), third(most(fine), n))
          << "deck step: section " << most(deck) << " (" << deck.change.at({link, most(deck)})
          << "), short step: section " << most(fine) << " (" << fine.change.at({link, most(fine)})
          << ")";
    }
    // The bed lost from the head down, within 15 % of the short step's total (or of a
    // quarter of the most it reached) beyond what both runs' printed beds resolve from the
    // head down to the section. Where the deck run lists warning 96 its active layer held the
    // pick-up, which a longer step takes less of: the warning names that difference.
    const std::map<int, double> a = from_the_head(deck, link), b = from_the_head(fine, link);
    double scale = std::max(std::fabs(b.at(1)), 1e-9), resolution = 0.0;
    for (const auto& [i, v] : b) scale = std::max(scale, 0.25 * std::fabs(v));
    std::map<int, double> allow;
    for (int i = n; i >= 1; --i) {
      resolution += deck.resolution_bed.at({link, i}) + fine.resolution_bed.at({link, i});
      allow[i] = 0.15 * scale + resolution;
    }
    int worst = 1;
    for (const auto& [i, v] : b)
      if (std::fabs(a.at(i) - v) / allow[i] > std::fabs(a.at(worst) - b.at(worst)) / allow[worst])
        worst = i;
    if (!deck.held) {
      EXPECT_LE(std::fabs(a.at(worst) - b.at(worst)), allow[worst])
          << "bed lost from the head down to section " << worst << ": " << a.at(worst)
          << " against " << b.at(worst) << " (scale " << scale << ")";
    }
  }
  const Key outlet{fine.deck.links.front().first, 1};
  const double out = fine.suspended.at(outlet);
  EXPECT_LE(std::fabs(deck.suspended.at(outlet) - out),
            0.10 * std::max(out, 0.01 * whole(fine).base()))
      << "suspended out: " << deck.suspended.at(outlet) << " against " << out;
  if (c.reservoir) {
    const double allow = fine.deck.metric ? 0.3 * 0.3048 : 0.3;
    const auto excess = [&](const Key& k) {
      return std::fabs(deck.deg.at(k) - fine.deg.at(k)) - allow - 0.2 * std::fabs(fine.deg.at(k));
    };
    Key worst = fine.deg.begin()->first;
    for (const auto& [k, deg] : fine.deg)
      if (excess(k) > excess(worst)) worst = k;
    EXPECT_LE(excess(worst), 0.0) << "deposit at section " << worst.second << ": "
                                  << -deck.deg.at(worst) << " against " << -fine.deg.at(worst);
  }
  expect_books_close(deck, "deck step");
  expect_books_close(fine, "short step");
}

std::string case_name(const ::testing::TestParamInfo<std::tuple<StepCase, int>>& info) {
  return std::string(std::get<0>(info.param).name).substr(5) + "_" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeStep,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(38, 36)),
                         case_name);

// The gravel river's upper two thirds (sections 24 down to 9) run over gravel the flow does
// not move, the bed 15 % silt. Each class is picked up by its own threshold of motion, at a
// rate in its share of the active layer, so at either step the running river passes more of
// its inflow's silt than settling alone could, and where the flow runs fastest the water takes
// up more than it drops: the silt flux through some section exceeds the one above it.
class SiltOnGravel : public ::testing::TestWithParam<int> {};

// The most settling alone lets through section 9 (gravel_settling_hand.py): Stokes' fall of
// the silt class at 15 C over the bottom width, deposition coefficient 1, reach by reach.
constexpr double kSettlingAlone = 0.2468;

TEST_P(SiltOnGravel, TheRunningRiverTakesSiltUp) {
  const auto [deck, fine] = run_pair("step_gravel_m", GetParam());
  if (::testing::Test::HasFailure()) return;
  for (const Measured* m : {&deck, &fine}) {
    SCOPED_TRACE(m == &deck ? "deck step" : "short step");
    double in = 0.0;
    for (const auto& [link, v] : inflows(m->deck)) in += v;
    EXPECT_GT(m->suspended.at({1, 9}), kSettlingAlone * in)
        << "section 9 passed " << m->suspended.at({1, 9}) << " of " << in << " m3";
    double rise = -1e30;
    for (int i = 9; i < m->deck.count(1); ++i)
      rise = std::max(rise, m->suspended.at({1, i}) - m->suspended.at({1, i + 1}) -
                                m->resolution_flux.at({1, i}) - m->resolution_flux.at({1, i + 1}));
    EXPECT_GT(rise, 0.0) << "the silt flux falls all the way down the running river";
  }
}

INSTANTIATE_TEST_SUITE_P(BothReleases, SiltOnGravel, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
