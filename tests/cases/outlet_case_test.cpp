// An outlet node without a stage series (tests/cases/outlet_free, written by outlet_decks.py):
// a metric network of two branches joining a stem, irregular sections (a main channel with a
// bench that the flood covers) and a flood between two steady periods. Only the outlet's
// relation gives its stage, in the network modes as in the water-surface modes: the outlet
// passes what the branches bring, at the normal depth of its section (computed here from the
// section's points) or at the stage of its power rating. A relation that takes the stage of a
// series the node lacks stops the run in preparation with error 99 naming the node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/network_decks.h"
#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/flow_tables.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;
using testing::Report;
using testing::run_edited;
using testing::flow::Sample;
using testing::flow::series;

// What the deck says of its outlet: the points of section 1 of the stem (elevation, station),
// its Manning n, the normal-flow slope SLOPEDS and the rating Q = DSA stage^DSB.
struct Outlet {
  testing::Shape points;
  double n = 0.0, slope = 0.0, dsa = 0.0, dsb = 0.0;
};

Outlet outlet_of_deck() {
  Outlet o;
  const std::vector<std::string> deck =
      testing::lines_of(testing::case_file("outlet_free", "main.dat"));
  std::size_t np = 0;
  for (std::size_t k = 0; k < deck.size(); ++k) {
    const std::string& l = deck[k];
    if (l.rfind("TL", 0) == 0) {
      o.dsa = testing::field(l, 48, 8);
      o.dsb = testing::field(l, 56, 8);
    } else if (l.rfind("CN", 0) == 0) {
      o.slope = testing::field(l, 32, 8);
    } else if (l.rfind("S1     3       1 ", 0) == 0) {
      o.n = testing::field(deck[k + 1], 32, 8);
    } else if (l.rfind("XS   301", 0) == 0) {
      np = static_cast<std::size_t>(testing::int_field(l, 8, 8));
    } else if (l.rfind("XP", 0) == 0 && o.points.size() < np) {
      testing::add_points(l, o.points);
    }
  }
  EXPECT_EQ(o.points.size(), np);
  return o;
}

// Metric Manning conveyance at stage y, summed over the segments between neighbouring points,
// each under water on its own hydraulic radius: a trapezoid where both its points are under
// water, a wedge where the surface cuts it.
double conveyance(const Outlet& o, double y) {
  double k = 0.0;
  for (std::size_t i = 1; i < o.points.size(); ++i) {
    const auto [z1, x1] = o.points[i - 1];
    const auto [z2, x2] = o.points[i];
    const double d1 = std::max(y - z1, 0.0), d2 = std::max(y - z2, 0.0);
    if (d1 == 0.0 && d2 == 0.0) continue;
    const double length = std::hypot(x2 - x1, z2 - z1);
    double a = 0.5 * (d1 + d2) * (x2 - x1), p = length;
    if (d1 == 0.0 || d2 == 0.0) {
      const double wet = std::max(d1, d2) / std::fabs(z2 - z1);  // share of the segment
      a = 0.5 * std::max(d1, d2) * (x2 - x1) * wet;
      p = length * wet;
    }
    k += a * std::pow(a / p, 2.0 / 3.0) / o.n;
  }
  return k;
}

// The stage of uniform flow of Q on the slope SLOPEDS, by bisection.
double normal_stage(const Outlet& o, double Q) {
  double lo = 1e9, hi = -1e9;
  for (const auto& [z, x] : o.points) lo = std::min(lo, z), hi = std::max(hi, z);
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (conveyance(o, mid) * std::sqrt(o.slope) < Q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

class OutletCase : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, OutletCase, ::testing::Values(38, 36));

CaseRun run_outlet(const std::string& mode, int idsbc, int release,
                   const testing::DeckEdits& more = {}) {
  testing::DeckEdits edits = {{"CT     0       1       1", "CT     0       1       " + mode},
                              {"BC     1", "BC     " + std::to_string(idsbc)}};
  edits.insert(edits.end(), more.begin(), more.end());
  return run_edited("outlet_free", edits, release);
}

// Normal flow (IDSBC 1) and the power rating (2), in the unsteady, steady and water-surface
// modes (normal flow also under relaxation and gradually varied profiles): every printed step the
// outlet stands at its relation's stage for the discharge it passes, and once the flood has gone
// (the last 40 hours steady) it passes the 9 m3/s that the branches bring. A closed outlet fills
// the network instead, a frozen one keeps its stage.
TEST_P(OutletCase, WithoutASeriesTheOutletTakesItsRelationsStageInEveryMode) {
  const Outlet o = outlet_of_deck();
  ASSERT_GT(o.n, 0.0);
  ASSERT_GT(o.slope, 0.0);
  struct Case {
    const char* mode;
    int idsbc;
  };
  for (const Case c : {Case{"1", 1}, Case{"2", 1}, Case{"4", 1}, Case{"0", 1}, Case{"3", 1},
                       Case{"1", 2}, Case{"2", 2}, Case{"4", 2}}) {
    SCOPED_TRACE(std::string("iunst ") + c.mode + ", IDSBC " + std::to_string(c.idsbc));
    const CaseRun r = run_outlet(c.mode, c.idsbc, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999"));
    const std::vector<Sample> out = series(r, "point1.out"), a = series(r, "point2.out"),
                              b = series(r, "point3.out");
    ASSERT_EQ(out.size(), 145u);  // every half hour to hour 72
    double peak = 0.0;
    for (const Sample& s : out) {
      const double want = c.idsbc == 1 ? normal_stage(o, s.q) : std::pow(s.q / o.dsa, 1.0 / o.dsb);
      // Stages are printed to 0.01 m, discharges to 0.1 m3/s (some 0.003 m of stage).
      EXPECT_NEAR(s.y, want, 0.009) << "hour " << s.t << ", " << s.q << " m3/s";
      peak = std::max(peak, s.q);
    }
    EXPECT_GT(peak, 30.0);
    EXPECT_NEAR(out.back().q, a.back().q + b.back().q, 0.051);
    EXPECT_NEAR(out.back().q, 9.0, 0.051);
  }
}

// The stage series' relations (IDSBC 0 and 3) at an outlet without a series: error 99 in
// preparation with the node and the relation, in a network and in a water-surface mode.
TEST_P(OutletCase, ARelationThatNeedsTheMissingSeriesIsError99) {
  for (const auto& [mode, idsbc] : {std::pair{"1", 0}, std::pair{"4", 3}}) {
    SCOPED_TRACE(std::string("iunst ") + mode + ", IDSBC " + std::to_string(idsbc));
    const CaseRun r = run_outlet(mode, idsbc, GetParam());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
    const std::string listing = r.file("main.out");
    EXPECT_EQ(testing::reports(listing), (std::vector<Report>{{2, 99, 4, idsbc, 0.0f}}));
    EXPECT_TRUE(
        has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    1 ERRORS AND    0 WARNINGS"));
  }
}

// A relation that cannot give a stage (normal flow on a zero slope, a rating of coefficient
// 0) is error 99 in preparation naming the outlet, in the unsteady, steady and water-surface
// modes: the outlet would pass nothing, or hold its first stage whatever the flood brings.
TEST_P(OutletCase, ARelationThatCannotGiveAStageIsError99) {
  const std::pair<std::string, std::string> no_slope{"CN 2.650    0.40   0.700   0.500 0.00150",
                                                     "CN 2.650    0.40   0.700   0.500 0.00000"};
  const std::pair<std::string, std::string> no_coefficient{"   0.500   3.900", "   0.000   3.900"};
  for (const char* mode : {"1", "2", "4"})
    for (const int idsbc : {1, 2, 4}) {
      SCOPED_TRACE(std::string("iunst ") + mode + ", IDSBC " + std::to_string(idsbc));
      const CaseRun r =
          run_outlet(mode, idsbc, GetParam(), {idsbc == 1 ? no_slope : no_coefficient});
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
      const std::string listing = r.file("main.out");
      EXPECT_EQ(testing::reports(listing), (std::vector<Report>{{2, 99, 4, idsbc, 0.0f}}));
    }
}

}  // namespace
}  // namespace corvala
