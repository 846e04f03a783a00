// The steady network solution through the program on small decks: normal depth by closed
// form, an M1 curve against an independent integration, a supercritical reach, a Y network
// and a loop whose split must not depend on the node groups; water continuity at every node.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/network/steady_deck.h"
#include "hydraulics/network/steady_run.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::Deck;
using testing::DeckLink;
using testing::DeckNode;
using testing::has;
using testing::InProcessRun;

constexpr double kG = 32.174;  // ft/s2, the network solver's gravity

// Conveyance of the decks' section at depth y: a flat bed b wide (hydraulic radius y) and
// two wall triangles 0.5 ft wide over 30 ft of height, each wetted segment on its own.
double conveyance(double y, double b, double n) {
  const double e = 0.5 * y / 30.0;
  const double aw = 0.5 * e * y;
  const double rw = aw / std::sqrt(e * e + y * y);
  return 1.486 / n * (b * y * std::pow(y, 2.0 / 3.0) + 2.0 * aw * std::pow(rw, 2.0 / 3.0));
}
double area(double y, double b) { return b * y + 0.5 * y * y / 30.0 * 0.5; }
double top_width(double y, double b) { return b + y / 30.0; }

// Normal depth by bisection on K(y) sqrt(S) = Q.
double normal_depth(double Q, double b, double n, double S) {
  double lo = 0.01, hi = 30.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (conveyance(mid, b, n) * std::sqrt(S) < Q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// One link from source node 1 to outlet node 2.
Deck one_link(int sections, double miles, double slope, double Q, double outlet_stage,
              double beta = 1.0, double n = 0.03) {
  Deck d;
  d.links = {DeckLink{1, 1, 2, sections, miles, 100.0, slope, 100.0, n, Q, 3.0, beta}};
  d.nodes = {DeckNode{1, 0, 1, 1, 1, {1}}, DeckNode{2, 2, -2, 1, 2, {-1}}};
  d.series = {Q, outlet_stage};
  d.maxg = 2;
  return d;
}

InProcessRun& run(InProcessRun& r, const Deck& d, Release release = Release::v38) {
  testing::run_in_process(r, testing::write_deck(d), release);
  return r;
}

void expect_normal_end(const InProcessRun& r) {
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
}

// Discharge in = discharge out at every node (series inflow counted as entering).
void expect_node_continuity(Model& m, double tol) {
  for (int32_t N = 1; N <= m.NODES; ++N) {
    if (m.NINQ(N) < 0 || m.KK(N) < 2) continue;
    double out = m.NINQ(N) > 0 ? -m.QTR(m.NINQ(N)) : 0.0;
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t L = std::abs(m.LL(N, j));
      out += m.LL(N, j) > 0 ? m.Q(m.II(L), L) : -m.Q(1, L);
    }
    EXPECT_NEAR(out, 0.0, tol) << "node " << N;
  }
}

// Uniform flow: the outlet at the normal stage (given, or rated by the power and the
// exponential outlet relations through that stage); every section at the normal depth.
TEST(SteadyCase, UniformFlowAtTheNormalDepth) {
  constexpr double Q = 1000.0, S = 0.001, n = 0.03;
  const double yn = normal_depth(Q, 100.0, n, S);
  ASSERT_NEAR(yn, 3.04, 0.01);
  const double y0 = 100.0 + yn;
  struct Case {
    int idsbc;
    double dsa, dsb;
  } cases[] = {{0, 0.0, 0.0}, {2, Q / std::pow(y0, 2.0), 2.0}, {4, Q / std::exp(0.1 * y0), 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idsbc);
    Deck d = one_link(21, 0.1, S, Q, y0);
    d.idsbc = c.idsbc;
    d.dsa = c.dsa;
    d.dsb = c.dsb;
    d.epshyd = 0.001;
    InProcessRun r;
    run(r, d);
    expect_normal_end(r);
    Model& m = r.m();
    for (int32_t I = 1; I <= 21; ++I) {
      EXPECT_NEAR(m.Y(I, 1) - m.TALWEG(I, 1), yn, m.EPSHYD) << "section " << I;
      EXPECT_NEAR(m.Q(I, 1), Q, m.EPSQ) << "section " << I;
    }
  }
}

// Depths of the independent M1 integration (data/m1_reference.py), by miles from the outlet.
std::vector<std::pair<double, double>> m1_reference() {
  std::ifstream in(std::string(CORVALA_SOURCE_DIR) +
                   "/tests/hydraulics/network/data/m1_reference.txt");
  std::vector<std::pair<double, double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    double miles = 0.0, depth = 0.0;
    f >> miles >> depth;
    rows.emplace_back(miles, depth);
  }
  return rows;
}

// Largest depth error over the sections of a 2-mile M1 run with the given spacing and weight.
double m1_error(double miles, double beta) {
  const int sections = static_cast<int>(std::lround(2.0 / miles)) + 1;
  Deck d = one_link(sections, miles, 0.001, 1000.0, 106.0, beta);
  d.passes = 12;
  InProcessRun r;
  run(r, d);
  expect_normal_end(r);
  Model& m = r.m();
  double worst = 0.0;
  for (const auto& [at, depth] : m1_reference()) {
    const int I = static_cast<int>(std::lround(at / miles)) + 1;
    if (std::fabs((I - 1) * miles - at) > 1e-9) continue;
    worst = std::fmax(worst, std::fabs(m.Y(I, 1) - m.TALWEG(I, 1) - depth));
  }
  return worst;
}

// The M1 curve behind a raised outlet: the friction slope averaged over each reach (BETA
// 0.5) is second order, the upstream section's alone (BETA 1) first order: its error halves
// with the spacing and stays well above the averaged one.
TEST(SteadyCase, M1BackwaterCurveAgainstAnIntegration) {
  ASSERT_EQ(m1_reference().size(), 41u);
  const double half = m1_error(0.1, 0.5);
  const double upwind = m1_error(0.1, 1.0);
  const double upwind_fine = m1_error(0.05, 1.0);
  EXPECT_LT(half, 0.005);
  EXPECT_GT(upwind, 5.0 * half);
  EXPECT_NEAR(upwind / upwind_fine, 2.0, 0.4);
}

// A steep reach: supercritical normal flow is imposed at the upstream section of every
// reach, so every section but the outlet, whose (supercritical) stage is given, runs at the
// normal depth.
TEST(SteadyCase, SupercriticalReachAtTheNormalDepth) {
  constexpr double Q = 1000.0, S = 0.02, n = 0.03;
  const double yn = normal_depth(Q, 100.0, n, S);
  const double A = area(yn, 100.0);
  ASSERT_GT(Q * Q * top_width(yn, 100.0) / (kG * A * A * A), 1.2);
  Deck d = one_link(11, 0.05, S, Q, 100.0 + yn - 0.1);
  d.links[0].depth0 = 1.5;
  d.passes = 10;
  d.epshyd = 0.001;
  InProcessRun r;
  run(r, d);
  expect_normal_end(r);
  Model& m = r.m();
  EXPECT_NEAR(m.Y(1, 1), 100.0 + yn - 0.1, 1e-3);
  for (int32_t I = 2; I <= 11; ++I) {
    EXPECT_NEAR(m.Y(I, 1) - m.TALWEG(I, 1), yn, m.EPSHYD) << "section " << I;
    EXPECT_NEAR(m.Q(I, 1), Q, m.EPSQ) << "section " << I;
  }
}

// Two tributaries join and flow to the outlet; one gains a lateral inflow over its lowest
// reach. The junction passes on what arrives at the link ends (lateral gain included), and
// every link end there takes the junction's stage.
TEST(SteadyCase, YNetworkJunctionContinuity) {
  Deck d;
  d.links = {DeckLink{1, 1, 3, 8, 0.1, 105.28, 0.001, 100.0, 0.03, 600.0, 3.0},
             DeckLink{2, 2, 3, 8, 0.1, 105.28, 0.001, 100.0, 0.03, 400.0, 3.0},
             DeckLink{3, 3, 4, 11, 0.1, 100.0, 0.001, 100.0, 0.03, 1000.0, 3.0}};
  d.nodes = {DeckNode{1, 0, 1, 1, 1, {1}}, DeckNode{2, 0, 2, 1, 2, {2}},
             DeckNode{3, 1, 0, 1, 3, {-1, -2, 3}}, DeckNode{4, 2, -3, 1, 4, {-3}}};
  constexpr double lateral = 50.0;
  const double yn = normal_depth(1000.0 + lateral, 100.0, 0.03, 0.001);
  d.series = {600.0, 400.0, 100.0 + yn};
  d.laterals = {{1, 1, lateral}};
  d.maxg = 4;
  d.passes = 8;
  InProcessRun r;
  run(r, d);
  expect_normal_end(r);
  Model& m = r.m();
  EXPECT_NEAR(m.Q(1, 1) - m.Q(8, 1), lateral, 0.01);
  EXPECT_NEAR(m.Q(1, 1) + m.Q(1, 2), m.Q(11, 3), m.EPSQ);
  EXPECT_NEAR(m.Q(1, 3), 1000.0 + lateral, m.EPSQ);
  expect_node_continuity(m, m.EPSQ);
  EXPECT_NEAR(m.Y(1, 1), m.Y(11, 3), 1e-4);
  EXPECT_NEAR(m.Y(1, 2), m.Y(11, 3), 1e-4);
}

// A loop: the inflow splits at node 2 into a wide and a narrow parallel link that join again
// at node 3 above the outlet link. The solver finds the split: both parallel links lose the
// same energy, at uniform flow the discharges stand as their conveyances, and the solution
// is the same whether the four nodes form one, two or three groups.
Deck loop_deck(int groups) {
  Deck d;
  d.links = {DeckLink{1, 1, 2, 6, 0.1, 101.056, 0.001, 100.0, 0.03, 1000.0, 3.0},
             DeckLink{2, 2, 3, 9, 0.05, 100.528, 0.001, 70.0, 0.03, 500.0, 3.0},
             DeckLink{3, 3 - 1, 3, 9, 0.05, 100.528, 0.001, 30.0, 0.03, 500.0, 3.0},
             DeckLink{4, 3, 4, 2, 0.1, 100.0, 0.001, 100.0, 0.03, 1000.0, 3.0}};
  d.links[2].up = 2;
  const int g1[] = {1, 1, 1, 1}, g2[] = {1, 1, 2, 2}, g3[] = {1, 2, 2, 3};
  const int* g = groups == 1 ? g1 : groups == 2 ? g2 : g3;
  auto pos = [&](int k) {
    int p = 0;
    for (int j = 0; j <= k; ++j) p += g[j] == g[k];
    return p;
  };
  d.nodes = {DeckNode{1, 0, 1, g[0], pos(0), {1}}, DeckNode{2, 1, 0, g[1], pos(1), {-1, 2, 3}},
             DeckNode{3, 1, 0, g[2], pos(2), {-2, -3, 4}}, DeckNode{4, 2, -2, g[3], pos(3), {-4}}};
  d.series = {1000.0, 100.0 + normal_depth(1000.0, 100.0, 0.03, 0.001)};
  d.ngroup = groups;
  d.maxg = 4;
  d.passes = 12;
  return d;
}

TEST(SteadyCase, LoopSplitEqualisesTheEnergyLossInAnyGrouping) {
  std::vector<std::vector<float>> stages;
  for (int groups : {1, 2, 3}) {
    SCOPED_TRACE(groups);
    InProcessRun r;
    run(r, loop_deck(groups));
    expect_normal_end(r);
    Model& m = r.m();
    ASSERT_EQ(m.NGROUP, groups);
    expect_node_continuity(m, m.EPSQ);
    // Energy head lost along each parallel link.
    auto head = [&](int32_t I, int32_t L) {
      const double v = m.Q(I, L) / m.AREA(I, L);
      return m.Y(I, L) + v * v / (2.0 * kG);
    };
    const double loss2 = head(9, 2) - head(1, 2), loss3 = head(9, 3) - head(1, 3);
    EXPECT_NEAR(loss2, loss3, 1e-3);
    // Uniform flow in both: the split follows the conveyances at the common depth.
    const double y = m.Y(5, 2) - m.TALWEG(5, 2);
    const double share =
        conveyance(y, 70.0, 0.03) / (conveyance(y, 70.0, 0.03) + conveyance(y, 30.0, 0.03));
    EXPECT_NEAR(m.Q(5, 2) / (m.Q(5, 2) + m.Q(5, 3)), share, 0.002);
    EXPECT_NEAR(m.Q(5, 2) + m.Q(5, 3), 1000.0, m.EPSQ);
    std::vector<float> all;
    for (int32_t L = 1; L <= 4; ++L)
      for (int32_t I = 1; I <= m.II(L); ++I) all.push_back(m.Y(I, L));
    stages.push_back(all);
  }
  for (std::size_t k = 0; k < stages[0].size(); ++k) {
    EXPECT_NEAR(stages[1][k], stages[0][k], 1e-4) << k;
    EXPECT_NEAR(stages[2][k], stages[0][k], 1e-4) << k;
  }
}

// A node without links or series has no equation: its group block is singular. The block
// goes to the listing as it stood, error 2 names the group, and the run stops with 1984.
TEST(SteadyCase, SingularNodeGroupStopsTheRun) {
  Deck d = one_link(5, 0.1, 0.001, 1000.0, 103.04);
  d.nodes.push_back(DeckNode{3, 1, 0, 1, 3, {}});
  d.maxg = 3;
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const testing::CaseRun r = testing::run_in(testing::write_deck(d), release);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1984")) << r.console;
    const std::string listing = r.file("main.out");
    EXPECT_TRUE(
        has(listing, " ******************** ERROR NO.  2 IT=  2 ID1=    1 ID2=    0 PARAM="))
        << listing;
    // The dump: the block's order, then its partly eliminated values, ten to a line.
    EXPECT_TRUE(has(listing, "\n     3\n")) << listing;
    EXPECT_FALSE(has(listing, "END OF SIMULATION"));
  }
}

// The bundled example's steady variant (normal-flow outlet, a lateral gain on the main stem)
// runs to its end under both programs; its junctions pass on what arrives and share stages.
TEST(SteadyCase, BundledExampleSteadyVariant) {
  namespace fs = std::filesystem;
  const fs::path example = fs::path(CORVALA_SOURCE_DIR) / "examples" / "river_steady";
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const testing::CaseRun r = testing::run_case(example.string(), release);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999"));
    EXPECT_TRUE(has(r.file("river.out"), "END OF SIMULATION"));
    EXPECT_TRUE(has(r.console, " hydraulic routine (steady)"));
  }
  const std::string dir = testing::scratch_dir();
  fs::copy(example, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  InProcessRun r;
  testing::run_in_process(r, dir);
  expect_normal_end(r);
  Model& m = r.m();
  expect_node_continuity(m, 0.01);
  for (int32_t N = 1; N <= m.NODES; ++N) {
    if (m.KK(N) < 2) continue;
    for (int32_t j = 1; j <= m.KK(N); ++j) {
      const int32_t L = std::abs(m.LL(N, j));
      EXPECT_NEAR(m.LL(N, j) > 0 ? m.Y(m.II(L), L) : m.Y(1, L), m.YN(N), 1e-3) << N << " " << L;
    }
  }
}

// Its sediment moves under both programs: the rating cards are those of examples/river, so
// release 3.8's rating cap never holds the formulas' capacities (no warning 14), and the
// outlet carries thousands of tons a day while its bed changes.
TEST(SteadyCase, BundledExampleSteadyVariantMovesItsBed) {
  namespace fs = std::filesystem;
  const fs::path example = fs::path(CORVALA_SOURCE_DIR) / "examples" / "river_steady";
  constexpr testing::Column kLoad{49, 11};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const testing::CaseRun r = testing::run_case(example.string(), release);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(testing::warnings(r.file("river.out"), 14).empty());
    const auto rows = testing::point_series(r.file("point_outlet.out"));
    ASSERT_GT(rows.size(), 10u);
    double least = 1e30, first_bed = rows.front()[testing::series_column::kThalweg];
    double bed_moved = 0.0;
    for (std::size_t k = 1; k < rows.size(); ++k) {
      least = std::min(least, rows[k][kLoad]);
      bed_moved =
          std::max(bed_moved, std::fabs(rows[k][testing::series_column::kThalweg] - first_bed));
    }
    EXPECT_GT(least, 1000.0);
    EXPECT_GT(bed_moved, 0.05);
  }
}

}  // namespace
}  // namespace corvala
