// Reaches too long for the steady profile over them (warning 34), run through the programs on
// a 10-mile channel whose outlet draws the flow down toward critical depth: the reaches named
// are those where an independent integration of the gradually-varied-flow equation changes
// its conveyance beyond 0.7..1.4 between two sections, and sections close enough give no
// warning and a profile near that integration. Decks: reach_spacing_decks.py.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "input/network_decks.h"
#include "support/case_run.h"
#include "support/flow_tables.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::DeckEdits;
using testing::Report;
using testing::run_edited;
namespace flow = testing::flow;

// The channel of the decks: slope, roughness, bed width and discharge.
constexpr double kS = 0.0002, kN = 0.03, kB = 100.0, kQ = 665.0;

double conveyance(double y) { return flow::conveyance(y, kB, kN, 1.486); }

// Depth `feet` upstream of a section at depth y0, by RK4 on dy/dx = (Sf - S0)/(1 - Fr^2) in
// steps of at most 2 ft.
double gvf_depth(double y0, double feet) {
  auto slope = [](double y) {
    const double sf = kQ / conveyance(y) * (kQ / conveyance(y));
    const double a = flow::area(y, kB);
    const double fr2 = kQ * kQ * flow::top_width(y, kB) / (32.2 * a * a * a);
    return (sf - kS) / (1.0 - fr2);
  };
  return flow::rk4(slope, y0, feet, static_cast<int>(std::ceil(feet / 2.0)));
}

// The integrated depth at every row's station, from the outlet's depth in the first row.
std::vector<double> gvf_depths(const flow::Table& t) {
  std::vector<double> y{t.front().depth()};
  for (std::size_t k = 1; k < t.size(); ++k)
    y.push_back(gvf_depth(y.back(), (t[k].station - t[k - 1].station) * 5280.0));
  return y;
}

// The print tables of a listing, in the order printed, the pages of one print time joined.
std::vector<flow::Table> tables(const std::string& listing) {
  const std::vector<testing::PrintTable> pages = testing::print_tables(listing);
  const std::vector<flow::Table> rows = flow::tables(listing);
  std::vector<flow::Table> out;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    if (k == 0 || pages[k].time != pages[k - 1].time) out.emplace_back();
    out.back().insert(out.back().end(), rows[k].begin(), rows[k].end());
  }
  return out;
}

bool outside(double ratio) { return ratio < 0.7 || ratio > 1.4; }

// The warnings 34 of a listing, by the network section that ends their reach downstream.
std::vector<Report> reach_warnings(const std::string& listing) {
  std::vector<Report> out;
  for (const Report& r : testing::reports(listing))
    if (r.kind == 1 && r.no == 34) out.push_back(r);
  return out;
}

// Hydraulic mode 3 starts in the gradually-varied-flow profile too, so that no pass runs the
// standard step.
const DeckEdits kMode3 = {{"CT     0       0       4       0       1       0       0",
                           "CT     0       0       3       0       2       0       0"}};

DeckEdits with_outlet(DeckEdits edits, const char* stage) {
  for (const char* t : {"BD  0.00    60.0 665.000 ", "BD 20.00    60.0 665.000 "})
    edits.emplace_back(std::string(t) + "101.500", std::string(t) + stage);
  return edits;
}

class ReachSpacing : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  int release() const { return std::get<0>(GetParam()); }
  int mode() const { return std::get<1>(GetParam()); }
  CaseRun run(const char* folder, const char* outlet = "101.500") const {
    return run_edited(folder, with_outlet(mode() == 3 ? kMode3 : DeckEdits{}, outlet), release());
  }
};

// Sections a quarter mile apart: the first reach above the outlet (1.5 ft deep) is named, the
// one over which the drawdown changes the conveyance threefold, and the profile there is far
// from the integration; the warning is listed in the first pass and counted in the two others.
// Sections 20 ft apart at the outlet, growing a tenth a reach to a quarter mile: no reach is
// named, and the standard step follows the integration.
TEST_P(ReachSpacing, CoarseReachesNamedCloseSectionsNot) {
  const CaseRun coarse = run("reach_coarse");
  flow::last_table(coarse);
  const std::string listing = coarse.file("main.out");
  const flow::Table t = tables(listing).front();  // the pass that listed the warning
  ASSERT_EQ(t.size(), 41u);
  const std::vector<double> y = gvf_depths(t);
  std::set<int> want;
  for (std::size_t k = 0; k + 1 < t.size(); ++k)
    if (outside(conveyance(y[k + 1]) / conveyance(y[k]))) want.insert(t[k].sec);
  EXPECT_EQ(want, std::set<int>{1});
  std::set<int> named;
  for (const Report& w : reach_warnings(listing)) {
    EXPECT_EQ(w.id1, 1);
    named.insert(w.id2);
    const flow::Row &down = flow::at(t, 1, w.id2), &up = flow::at(t, 1, w.id2 + 1);
    EXPECT_NEAR(w.param, conveyance(up.depth()) / conveyance(down.depth()), 0.005 * w.param);
  }
  EXPECT_EQ(named, want) << listing;
  EXPECT_GT(t[1].depth() - y[1], 1.0);
  const std::vector<Report> all = testing::reports(listing);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), (Report{1, 1, 34, 1, 0.0f}));
  EXPECT_FLOAT_EQ(all.back().param, 2.0f);

  const CaseRun fine = run("reach_fine");
  flow::last_table(fine);
  EXPECT_TRUE(reach_warnings(fine.file("main.out")).empty()) << fine.file("main.out");
  const flow::Table f = tables(fine.file("main.out")).back();
  ASSERT_EQ(f.size(), 76u);
  if (mode() == 3) return;  // that profile takes the hydraulic radius of the whole section
  const std::vector<double> yf = gvf_depths(f);
  // Each step closes its energy to 0.01 ft and adds an eddy loss of a tenth of the change of
  // velocity head, 0.023 ft over the drawdown, which the equation leaves out.
  for (std::size_t k = 0; k < f.size(); ++k) EXPECT_NEAR(f[k].depth(), yf[k], 0.04) << f[k].sec;
}

// The outlet 0.86 ft deep, below the critical depth of 1.11 ft. The standard step puts the
// outlet at its critical depth, which is on neither side; the gradually-varied-flow profile
// keeps the supercritical outlet below the subcritical section above it, a crossing of the
// critical depth, and the conveyance ratio is listed negative.
TEST_P(ReachSpacing, OutletBelowCriticalDepth) {
  const CaseRun r = run("reach_coarse", "100.860");
  const std::string listing = r.file("main.out");
  const flow::Table t = tables(listing).front();
  const double yc = flow::critical_depth(kQ, kB);
  ASSERT_NEAR(yc, 1.11, 0.005);
  const double y1 = flow::at(t, 1, 1).depth(), y2 = flow::at(t, 1, 2).depth();
  EXPECT_GT(y2, yc);
  if (mode() == 4)
    EXPECT_NEAR(y1, yc, 0.01);
  else
    EXPECT_NEAR(y1, 0.86, 0.0005);
  const double ratio = conveyance(y2) / conveyance(y1);
  const std::vector<Report> w = reach_warnings(listing);
  ASSERT_EQ(w.size(), 1u) << listing;
  EXPECT_EQ(w[0].id2, 1);
  EXPECT_NEAR(w[0].param, mode() == 4 ? ratio : -ratio, 0.005 * ratio);
  flow::last_table(r);
}

// The standard step places a hydraulic jump between two sections below a steep reach: the one
// reach whose printed depths lie on both sides of the critical depth is listed negative, with
// its conveyance ratio; the other reaches named (the steep reach's profile swings from step to
// step at this spacing) are listed positive.
TEST(ReachSpacingJump, JumpBetweenTwoSectionsIsListedNegative) {
  const double yc = flow::critical_depth(kQ, kB);
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("reach_jump", release);
    const flow::Table t = flow::last_table(r);
    ASSERT_EQ(t.size(), 31u);
    std::set<int> crossing;
    for (std::size_t k = 0; k + 1 < t.size(); ++k)
      if ((t[k].depth() - yc) * (t[k + 1].depth() - yc) < 0.0) crossing.insert(t[k].sec);
    EXPECT_EQ(crossing, std::set<int>{20});
    std::set<int> negative;
    for (const Report& w : reach_warnings(r.file("main.out"))) {
      if (w.param > 0.0f) continue;
      negative.insert(w.id2);
      const double ratio =
          conveyance(flow::at(t, 1, w.id2 + 1).depth()) / conveyance(flow::at(t, 1, w.id2).depth());
      EXPECT_NEAR(w.param, -ratio, 0.005 * ratio);
    }
    EXPECT_EQ(negative, crossing) << r.file("main.out");
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramsAndModes, ReachSpacing,
                         ::testing::Combine(::testing::Values(38, 36), ::testing::Values(4, 3)));

}  // namespace
}  // namespace corvala
