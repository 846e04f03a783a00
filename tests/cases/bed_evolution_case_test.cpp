// The bed moving through both programs on small decks: an overloaded inflow builds a deposit
// that advances downstream, clear water lowers the bed and coarsens a graded surface, a
// porosity of 1 leaves no bed to change, the sediment of a Y network is accounted for through
// its listings, every transport code runs, and the bundled example changes its sections.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/card_fields.h"
#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::has;

// Short tons per day as cubic feet of solids per day (2000 lb over 62.4 lb/ft3 x 2.65).
constexpr double kFt3PerTon = 32.04 / 2.65;
constexpr double kPoros = 0.40;
constexpr double kReach = 528.0;  // 0.1 mile between sections
constexpr double kStep = 0.1;     // days

using testing::read_text;
std::string deck(const std::string& folder, const std::string& file) {
  return testing::case_file(folder, file);
}

using testing::lines_of;

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

using testing::add_points;
using testing::capacities;
using testing::int_field;
using testing::Shape;

// What the tests need of a main deck: the cross sections by number, the cross section of every
// (link, section) and the output points in file order.
struct Deck {
  std::map<int, Shape> xs;
  std::map<std::pair<int, int>, int> label;
  std::vector<std::pair<int, int>> points;
};

Deck read_deck(const std::string& text) {
  Deck d;
  Shape* cur = nullptr;
  for (const std::string& l : lines_of(text)) {
    const std::string tag = l.substr(0, 2);
    if (tag == "XS") {
      cur = &d.xs[std::abs(int_field(l, 2, 6))];
    } else if (tag == "XP" && cur != nullptr) {
      add_points(l, *cur);
    } else if (tag == "S1") {
      d.label[{std::abs(int_field(l, 2, 6)), int_field(l, 8, 8)}] = std::abs(int_field(l, 16, 8));
    } else if (tag == "OP" && l.size() > 8) {
      d.points.emplace_back(int_field(l, 2, 6), int_field(l, 8, 8));
    }
  }
  return d;
}

// The blocks of "geometry.out", one per print time: the time line (-1 for the first step's
// block without one) and the sections that follow it, by cross-section number.
std::vector<std::pair<double, std::map<int, Shape>>> geometry_blocks(const std::string& text) {
  std::vector<std::pair<double, std::map<int, Shape>>> blocks;
  for (const testing::SectionBlock& b : testing::section_blocks(text)) {
    blocks.push_back({b.time, {}});
    // Sections that share the cross section of other links' ends: the first written, as a
    // deck the block is pasted into takes it.
    for (const auto& [label, shape] : b.sections)
      blocks.back().second.emplace(std::abs(label), shape);
  }
  return blocks;
}

// A row of a point series file: elapsed time, stage, thalweg and the bed change of the step.
struct Row {
  double t, y, talweg, be;
};

std::vector<Row> series(const CaseRun& r, int point) {
  namespace col = testing::series_column;
  std::vector<Row> rows;
  for (const testing::ListingLine& l :
       testing::point_series(r.file("point" + std::to_string(point) + ".out")))
    rows.push_back({l[col::kTime], l[col::kStage], l[col::kThalweg], l[col::kBedChange]});
  return rows;
}

// Horizontal width of the bed below the water surface ws: each point under it stands for
// half the run to each neighbour (the bed that moves when the point moves).
double wetted_width(const Shape& s, double ws) {
  double w = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!(s[i].first < ws)) continue;
    const double left = s[i == 0 ? 0 : i - 1].second;
    const double right = s[i + 1 < s.size() ? i + 1 : i].second;
    w += 0.5 * std::fabs(right - left);
  }
  return w;
}

// Mean elevation of the bed points (every point but the two bank tops).
double bed_level(const Shape& s) {
  double sum = 0.0;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) sum += s[i].first;
  return sum / static_cast<double>(s.size() - 2);
}

// The deck of `folder` in a scratch folder with `from` replaced by `to` in `file`.
std::string patched(const std::string& folder, const std::string& file, const std::string& from,
                    const std::string& to) {
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / folder, dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string text = deck(folder, file);
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  while (at != std::string::npos) {
    text.replace(at, from.size(), to);
    at = text.find(from, at + to.size());
  }
  testing::write_file(dir, file, text);
  return dir;
}

void expect_end(const CaseRun& r, const std::string& listing = "main.out") {
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
  EXPECT_TRUE(has(r.file(listing), "END OF SIMULATION"));
}

// Bed rise of every section of link 1 in a block against the deck (index = network section).
std::vector<double> rises(const Deck& d, const std::map<int, Shape>& block, int sections) {
  std::vector<double> out(sections + 1, 0.0);
  for (int I = 1; I <= sections; ++I) {
    const int label = d.label.at({1, I});
    out[I] = bed_level(block.at(label)) - bed_level(d.xs.at(label));
  }
  return out;
}

// First-step bed change of the upstream section by the Exner balance over its bed area
// (the section's reach on both sides, the width of its own wetted bed).
double exner_first_step(const Deck& d, const CaseRun& r, double load) {
  const double y11 = series(r, 1)[1].y;
  const double area = (1.0 - kPoros) * kReach * wetted_width(d.xs.at(d.label.at({1, 11})), y11);
  const double capacity = capacities(r.file("sed.out")).at(0);
  return (load - capacity) * kFt3PerTon * kStep / area;
}

TEST(BedEvolutionCase, OverloadedInflowBuildsADepositThatAdvancesDownstream) {
  const Deck d = read_deck(deck("bed_front", "main.dat"));
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("bed_front", release);
    expect_end(r);
    // Inflow 7000 t/d: the first step's deposit at the upstream section is the Exner value.
    EXPECT_NEAR(series(r, 1)[1].be, exner_first_step(d, r, 7000.0), 6e-4);

    const auto blocks = geometry_blocks(r.file("geometry.out"));
    std::vector<int> reach;
    for (const auto& [t, block] : blocks) {
      if (t < 0.0) continue;
      const std::vector<double> rise = rises(d, block, 11);
      int n = 0;
      while (n < 11 && rise[11 - n] > 0.05) ++n;
      reach.push_back(n);
      if (t == 0.5) {
        for (int I = 1; I <= 6; ++I) EXPECT_LT(std::fabs(rise[I]), 0.02) << I;
      }
      if (t == 2.0) {
        EXPECT_GT(rise[11], 0.7);
      }
    }
    // Print times 0.5, 1 and 2 days: the deposit reaches further downstream each time.
    ASSERT_EQ(reach.size(), 3u);
    EXPECT_GE(reach[0], 1);
    EXPECT_LT(reach[0], reach[1]);
    EXPECT_LT(reach[1], reach[2]);
  }
}

// The same channel fed 20 and 50 times its capacity (about 3,480 t/d at the inlet, depth
// 3.08 ft). At 20 times the first step's deposit is the Exner value, below the water surface;
// at 50 times the Exner value would be deeper than the flow: the inlet fills up to its water
// surface and the rest goes on, so the next section down rises in the same step.
TEST(BedEvolutionCase, AnOverloadDeeperThanTheFlowFillsTheInletAndHandsOnTheRest) {
  const Deck d = read_deck(deck("bed_overload", "main.dat"));
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r20 =
        testing::run_in(patched("bed_overload", "main.dat", "174000.0", " 69500.0"), release);
    expect_end(r20);
    const CaseRun r50 = testing::run_case("bed_overload", release);
    expect_end(r50);
    const std::vector<Row> in20 = series(r20, 1), in50 = series(r50, 1);
    const double depth = in50[0].y - in50[0].talweg;
    const double exner20 = exner_first_step(d, r20, 69500.0);
    EXPECT_LT(exner20, depth);
    EXPECT_NEAR(in20[1].talweg - in20[0].talweg, exner20, 0.02);
    EXPECT_GT(exner_first_step(d, r50, 174000.0), depth);
    EXPECT_LE(in50[1].talweg, in50[0].y);
    EXPECT_NEAR(in50[1].talweg, in50[0].y, 0.011);
    const std::vector<Row> next20 = series(r20, 2), next50 = series(r50, 2);
    EXPECT_LT(next20[1].talweg - next20[0].talweg, 0.05);
    EXPECT_GT(next50[1].talweg - next50[0].talweg, 1.0);
  }
}

TEST(BedEvolutionCase, ClearWaterLowersTheBedFromUpstream) {
  const Deck d = read_deck(deck("bed_front", "main.dat"));
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const std::string dir = patched("bed_front", "main.dat", "1000.00 7000.00", "1000.00    0.00");
    const CaseRun r = testing::run_in(dir, release);
    expect_end(r);
    // The capacity would take more than the active layer holds: the first step removes the
    // whole layer, 50 representative diameters of the class (0.25 to 0.5 mm) thick.
    const double layer = 50.0 * std::sqrt(0.25 * 0.5) / 304.8;
    EXPECT_LT(exner_first_step(d, r, 0.0), -layer);
    EXPECT_NEAR(series(r, 1)[1].be, -layer, 6e-4);

    const auto blocks = geometry_blocks(r.file("geometry.out"));
    ASSERT_FALSE(blocks.empty());
    const std::vector<double> rise = rises(d, blocks.back().second, 11);
    EXPECT_LT(rise[11], -0.3);
    for (int I = 1; I <= 11; ++I) EXPECT_LT(rise[I], 0.01) << I;
    EXPECT_LT(rise[11], rise[6]);
  }
}

// A porosity of 1 leaves no bed to move (the bed area would be zero, stop 1999): it is
// refused at its card, before any step.
TEST(BedEvolutionCase, PorosityOneStopsAtItsCard) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const std::string dir =
        patched("bed_front", "main.dat", "CN 2.650    0.40", "CN 2.650    1.00");
    const CaseRun r = testing::run_in(dir, release);
    EXPECT_EQ(r.status, 1) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
    EXPECT_TRUE(has(r.console, "ERROR NO. 89 in the main deck \"main.dat\"")) << r.console;
    EXPECT_TRUE(has(r.console, "columns 9-16: 1")) << r.console;
    EXPECT_FALSE(has(r.file("main.out"), "END OF SIMULATION"));
  }
}

// Y network numbered from the outlet (node 1) to the sources (nodes 3 and 4), so that every
// link's outflow reaches the balance of its downstream node in the same step. One tube, two
// sub-steps, 20 steps of 0.1 day: node 4 brings 3000 t/d, node 3 clear water over a thin
// active layer. Inflow - outflow = sum over steps and sections of the listed bed change times
// the section's bed area at that step.
TEST(BedEvolutionCase, YNetworkAccountsForItsSedimentInTheListings) {
  const Deck d = read_deck(deck("bed_y", "main.dat"));
  const std::map<int, int> sections{{1, 8}, {2, 8}, {3, 11}};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("bed_y", release);
    expect_end(r);
    std::map<std::pair<int, int>, std::vector<Row>> rows;
    for (std::size_t k = 0; k < d.points.size(); ++k)
      rows[d.points[k]] = series(r, static_cast<int>(k) + 1);
    const int steps = static_cast<int>(rows.at({3, 1}).size()) - 1;
    ASSERT_EQ(steps, 20);

    double bed = 0.0;
    for (const auto& [L, n_sec] : sections) {
      for (int n = 1; n <= steps; ++n) {
        // The wetted bed width at step n: the bed shifted by the changes of the steps before.
        auto width = [&, L = L](int I) {
          const std::vector<Row>& s = rows.at({L, I});
          double shift = 0.0;
          for (int m = 1; m < n; ++m) shift += s[m].be;
          Shape shape = d.xs.at(d.label.at({L, I}));
          for (std::size_t p = 1; p + 1 < shape.size(); ++p) shape[p].first += shift;
          return wetted_width(shape, s[n].y);
        };
        for (int I = 1; I <= n_sec; ++I) {
          const double area = (1.0 - kPoros) * kReach * width(I);
          bed += rows.at({L, I})[n].be * area;
        }
      }
    }
    // Formula calls per step: link 1, link 2 (8 sections each), link 3 (11), two sub-steps
    // each. The network's outflow is link 3's last section.
    const std::vector<double> cap = capacities(r.file("sed.out"));
    ASSERT_EQ(cap.size(), static_cast<std::size_t>(steps * 54));
    const double sub = kFt3PerTon * kStep / 2.0;
    double out = 0.0;
    for (int n = 0; n < steps; ++n) out += (cap[54 * n + 42] + cap[54 * n + 53]) * sub;
    const double in = 3000.0 * kFt3PerTon * kStep * steps;
    EXPECT_GT(bed, 0.05 * in);
    EXPECT_GT(out, 0.5 * in);
    // The bed changes are listed to 0.001 ft: a few tenths of a percent of the inflow.
    EXPECT_NEAR(in - out, bed, 0.003 * in) << "in " << in << " out " << out << " bed " << bed;
  }
}

// A row of a gradation file: median (mm) and the two fractions of section I of link 1.
std::vector<double> gradation(const std::string& text, int I) {
  for (const std::string& l : lines_of(text)) {
    const std::vector<std::string> t = tokens(l);
    if (t.size() == 5 && t[0] == "1" && t[1] == std::to_string(I))
      return {std::stod(t[2]), std::stod(t[3]), std::stod(t[4])};
  }
  ADD_FAILURE() << "no gradation row for section " << I;
  return {0.0, 0.0, 0.0};
}

// Sand over immobile gravel under clear water: the sand leaves, the surface coarsens most at
// the upstream end, and the lowering slows as the armour forms.
TEST(BedEvolutionCase, ClearWaterArmoursAGradedBed) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("bed_armour", release);
    expect_end(r);
    const std::vector<double> start = gradation(r.file("grad0.out"), 11);
    const std::vector<double> end = gradation(r.file("grad1.out"), 11);
    const std::vector<double> end_down = gradation(r.file("grad1.out"), 1);
    EXPECT_NEAR(start[2], 0.5, 1e-4);
    EXPECT_GT(end[2], start[2] + 0.03);
    EXPECT_GT(end[0], start[0]);
    EXPECT_GT(end[2], end_down[2]);
    // The gravel never moves: its share of every capacity is zero.
    int rows = 0;
    for (const std::string& l : lines_of(r.file("sed.out"))) {
      const std::vector<std::string> t = tokens(l);
      if (t.size() != 6 || t[0] != "2" || t[1] != "4.0000000" || t[2] != "8.0000000") continue;
      ++rows;
      EXPECT_EQ(std::stod(t[5]), 0.0) << l;
    }
    EXPECT_EQ(rows, 20 * 11);
    const std::vector<Row> up = series(r, 1);
    ASSERT_EQ(up.size(), 21u);
    EXPECT_LT(up[1].be, 0.0);
    EXPECT_LT(std::fabs(up[20].be), 0.75 * std::fabs(up[1].be));
    for (int n = 2; n <= 20; ++n) EXPECT_LE(std::fabs(up[n].be), std::fabs(up[n - 1].be)) << n;
  }
}

// The same reach run a hundred times longer: the sand leaves the wetted bed of the upstream
// sections (9 to 11) and their surface is pure gravel (4 to 8 mm: median sqrt(32) = 5.657 mm). The
// end gradation averages the wetted points only, so it shows no sand, though the dry bank points
// keep the starting half and half.
TEST(BedEvolutionCase, AnArmouredSurfaceEndsAsPureGravel) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    testing::Folder f("bed_armour");
    f.edit_main_deck("TM    0.    2.00", "TM    0.  200.00");
    f.edit_main_deck("BD   40.    60.0", "BD  400.    60.0");
    const CaseRun r = testing::run_in(f.dir, release);
    expect_end(r);
    for (int I = 9; I <= 11; ++I) {
      const std::vector<double> end = gradation(r.file("grad1.out"), I);
      EXPECT_NEAR(end[0], std::sqrt(32.0), 1e-4) << I;
      EXPECT_EQ(end[1], 0.0) << I;
      EXPECT_EQ(end[2], 1.0) << I;
    }
  }
}

// Every listing of a run holds numbers only: no NaN or infinity.
// Whether `text` holds "nan", "inf" or "infinity" (any case) as a word of its own.
bool shows_non_finite(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto letter = [&](std::size_t i) {
    return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) != 0;
  };
  for (const std::string word : {"nan", "infinity", "inf"}) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      if ((at == 0 || !letter(at - 1)) && !letter(at + word.size())) return true;
    }
  }
  return false;
}

void expect_finite_listings(const CaseRun& r) {
  for (const auto& e : fs::directory_iterator(r.dir)) {
    if (e.path().extension() != ".out") continue;
    EXPECT_FALSE(shows_non_finite(read_text(e.path()))) << e.path().filename();
  }
}

TEST(BedEvolutionCase, EveryTransportCodeRunsToTheEnd) {
  for (int code = 1; code <= 26; ++code) {
    char card[16];
    std::snprintf(card, sizeof card, "DF%6.2f", static_cast<double>(code));
    for (int release : {38, 36}) {
      SCOPED_TRACE(::testing::Message() << "code " << code << " release " << release);
      const std::string dir = patched("bed_front", "sed.dat", "DF  3.00", card);
      const CaseRun r = testing::run_in(dir, release);
      expect_end(r);
      expect_finite_listings(r);
      const auto blocks = geometry_blocks(r.file("geometry.out"));
      ASSERT_FALSE(blocks.empty());
      for (const auto& [label, shape] : blocks.back().second)
        for (const auto& [z, s] : shape) EXPECT_TRUE(std::isfinite(z) && std::isfinite(s));
      for (const Row& row : series(r, 1)) EXPECT_TRUE(std::isfinite(row.be));
    }
  }
}

// The bundled example's sections at the end of the run differ from the surveyed ones.
TEST(BedEvolutionCase, ExampleRiverBedChangesUnderBothPrograms) {
  const Deck d =
      read_deck(read_text(fs::path(CORVALA_SOURCE_DIR) / "examples" / "river" / "river.hyd"));
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r =
        testing::run_case((fs::path(CORVALA_SOURCE_DIR) / "examples" / "river").string(), release);
    expect_end(r, "river.out");
    const auto blocks = geometry_blocks(r.file("geometry.out"));
    ASSERT_FALSE(blocks.empty());
    // Every link's block of the last print time.
    std::map<int, Shape> last;
    for (const auto& [t, block] : blocks)
      if (t == blocks.back().first) last.insert(block.begin(), block.end());
    EXPECT_GE(last.size(), 15u);
    int changed = 0;
    for (const auto& [label, shape] : last) {
      const Shape& surveyed = d.xs.at(label);
      ASSERT_EQ(shape.size(), surveyed.size()) << label;
      double most = 0.0;
      for (std::size_t p = 0; p < shape.size(); ++p)
        most = std::max(most, std::fabs(shape[p].first - surveyed[p].first));
      if (most >= 0.1) ++changed;
    }
    EXPECT_GE(changed, 2);
  }
}

// Fifty times the capacity on 0.05-day steps for 3 days (bed_overload_long: bed_overload with
// a longer run, a shorter step and a table every step): deposits fill sections to their water
// surface step after step. The next stage is judged against the depth the flow had over its
// own bed, not against the film left over the filled one, so every printed velocity and
// squared Froude number is a number of reason (a film gave 103 ft/s and an overflowing Froude
// number).
TEST(BedEvolutionCase, AFilledSectionCarriesItsFlowAtADepth) {
  constexpr testing::Column kFroude2{119, 8};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("bed_overload_long", release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<testing::PrintTable> tables = testing::print_tables(r.file("main.out"));
    ASSERT_GE(tables.size(), 3u);
    for (const testing::PrintTable& t : tables) {
      for (const testing::PrintRow& row : t.rows) {
        // A row without width is a stage the water-surface profile left at a filled bed (a
        // fault of its own, once in this run), not one the limiter held.
        if (row[testing::print_column::kWidth] == 0.0) continue;
        EXPECT_LT(std::fabs(row[testing::print_column::kVelocity]), 30.0) << row.line;
        EXPECT_LT(row[kFroude2], 30.0) << row.line;
      }
    }
  }
}

}  // namespace
}  // namespace corvala
