// The unsteady network solution through the program on small decks: still water and uniform
// flow stay as they are, a rated outlet converges to normal depth, the stored volume changes
// by the net inflow of every step, a flood wave travels at the kinematic celerity, the ramp
// of mode 0 and continuity at the junction of a Y network.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/network/steady_run.h"
#include "hydraulics/network/unsteady_deck.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::Deck;
using testing::DeckLink;
using testing::DeckNode;
using testing::has;
using testing::InProcessRun;
using testing::Unsteady;

// The decks' section at depth y, by closed form: a flat bed b wide and two wall triangles
// 0.5 ft wide over 30 ft of height, each wetted segment with its own hydraulic radius.
double conveyance(double y, double b, double n) {
  const double e = 0.5 * y / 30.0;
  const double aw = 0.5 * e * y;
  const double rw = aw / std::sqrt(e * e + y * y);
  return 1.486 / n * (b * y * std::pow(y, 2.0 / 3.0) + 2.0 * aw * std::pow(rw, 2.0 / 3.0));
}
double area(double y, double b) { return b * y + 0.5 * y * y / 30.0 * 0.5 * 2.0 / 2.0; }

double normal_depth(double Q, double b, double n, double S) {
  double lo = 0.01, hi = 30.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (conveyance(mid, b, n) * std::sqrt(S) < Q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// One link from source node 1 (series 1, discharge) to outlet node 2 (series 2, stage).
Deck one_link(int sections, double miles, double slope, double Q, double depth, double width,
              double outlet_stage) {
  Deck d;
  d.links = {DeckLink{1, 1, 2, sections, miles, 100.0, slope, width, 0.03, Q, depth, 1.0}};
  d.nodes = {DeckNode{1, 0, 1, 1, 1, {1}}, DeckNode{2, 2, -2, 1, 2, {-1}}};
  d.series = {Q, outlet_stage};
  d.maxg = 2;
  d.epshyd = 0.0005;
  d.epsq = 0.01;
  return d;
}

// Constant series from the start to well past the end.
void constant_records(Unsteady& u, const std::vector<double>& v) {
  u.records = {{u.tbeg - 1.0, v}, {u.tend + 100.0, v}};
}

void run(InProcessRun& r, const Deck& d, const Unsteady& u, Release release = Release::v38) {
  testing::run_in_process(r, testing::write_unsteady_deck(d, u), release);
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
}

class UnsteadyCase : public ::testing::TestWithParam<Release> {};

// A level pool without flow stays level; uniform flow at the closed-form normal depth stays
// uniform with its discharge, under a given outlet stage.
TEST_P(UnsteadyCase, StillWaterAndUniformFlowStay) {
  {
    InProcessRun r;
    Unsteady u;
    u.tend = 20.0;
    constant_records(u, {0.0, 105.0});
    run(r, one_link(11, 0.2, 0.0, 0.0, 5.0, 100.0, 105.0), u, GetParam());
    for (int32_t I = 1; I <= 11; ++I) EXPECT_NEAR(r.m().Y(I, 1), 105.0, 1e-4) << I;
  }
  {
    const double S = 0.0005, Q = 2000.0, yn = normal_depth(Q, 100.0, 0.03, S);
    InProcessRun r;
    Unsteady u;
    u.tend = 20.0;
    constant_records(u, {Q, 100.0 + yn});
    run(r, one_link(21, 0.2, S, Q, yn, 100.0, 100.0 + yn), u, GetParam());
    Model& m = r.m();
    for (int32_t I = 1; I <= 21; ++I) {
      EXPECT_NEAR(m.Y(I, 1) - m.TALWEG(I, 1), yn, 2e-3) << I;
      EXPECT_NEAR(m.Q(I, 1), Q, 0.5) << I;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, UnsteadyCase, ::testing::Values(Release::v38, Release::v36));

// Constant inflow run to equilibrium under an outlet stage 3 ft above normal (an M1 curve):
// the unsteady solution ends where the steady solution of the same deck stands.
TEST(UnsteadyToSteady, EquilibriumMatchesTheSteadySolution) {
  const double S = 0.0005, Q = 2000.0, yn = normal_depth(Q, 100.0, 0.03, S);
  Deck d = one_link(21, 0.2, S, Q, yn, 100.0, 100.0 + yn + 3.0);
  for (DeckLink& l : d.links) l.beta = 0.5;
  d.passes = 4;
  InProcessRun steady;
  testing::run_in_process(steady, testing::write_deck(d));
  ASSERT_EQ(steady.status, 0) << steady.console;
  Unsteady u;
  u.tend = 72.0;
  constant_records(u, {Q, 100.0 + yn + 3.0});
  InProcessRun r;
  run(r, d, u);
  for (int32_t I = 1; I <= 21; ++I) EXPECT_NEAR(r.m().Y(I, 1), steady.m().Y(I, 1), 5e-3) << I;
  EXPECT_GT(steady.m().Y(3, 1) - steady.m().TALWEG(3, 1), yn + 1.0);  // the curve is there
}

// A normal-flow and a power-rating outlet on a long link (20 sections): started half a foot
// off, the run settles at the closed-form normal depth.
TEST(UnsteadyRatedOutlet, LongLinkSettlesAtNormalDepth) {
  const double S = 0.0005, Q = 2000.0, yn = normal_depth(Q, 100.0, 0.03, S);
  for (int idsbc : {1, 2}) {
    SCOPED_TRACE(idsbc);
    Deck d = one_link(20, 0.2, S, Q, yn + 0.5, 100.0, 100.0 + yn + 0.5);
    d.idsbc = idsbc;
    d.slopeds = S;
    // The power rating through the normal stage: Q = a Y^2 at Y = 100 + yn.
    d.dsb = 2.0;
    d.dsa = Q / std::pow(100.0 + yn, 2.0);
    Unsteady u;
    u.tend = 48.0;
    constant_records(u, {Q, 100.0 + yn});
    InProcessRun r;
    run(r, d, u);
    Model& m = r.m();
    EXPECT_NEAR(m.Y(1, 1) - m.TALWEG(1, 1), yn, 5e-3);
    EXPECT_NEAR(m.Y(20, 1) - m.TALWEG(20, 1), yn, 5e-3);
    EXPECT_NEAR(m.Q(1, 1), Q, 2.0);
  }
}

// Stored volume of link 1: reach lengths times the mean area of their two sections.
double storage(Model& m) {
  double v = 0.0;
  for (int32_t I = 1; I < m.II(1); ++I)
    v += m.REACH(I, 1) * 0.5 * (static_cast<double>(m.AREA(I, 1)) + m.AREA(I + 1, 1));
  return v;
}

// A flood hydrograph into a link with a normal-flow outlet, one solution per pass: the
// stored volume changes over every step by the net inflow of the step, time-weighted by
// theta, to the Newton tolerance. Each run ends one pass later than the one before.
TEST(UnsteadyVolume, StorageChangesByTheNetInflowOfEveryStep) {
  const double S = 0.0005, Q0 = 2000.0, yn = normal_depth(Q0, 100.0, 0.03, S);
  Deck d = one_link(21, 0.2, S, Q0, yn, 100.0, 100.0 + yn);
  d.idsbc = 1;
  d.slopeds = S;
  Unsteady u;
  u.theta = 0.7;
  u.records = {{-1.0, {Q0, 0.0}},
               {1.0, {Q0, 0.0}},
               {5.0, {3500.0, 0.0}},
               {9.0, {Q0, 0.0}},
               {200.0, {Q0, 0.0}}};
  struct End {
    double volume, in, out;
  };
  std::vector<End> ends;
  for (int hours = 1; hours <= 9; ++hours) {
    u.tend = hours;
    InProcessRun r;
    run(r, d, u);
    Model& m = r.m();
    ends.push_back({storage(m), m.Q(21, 1), m.Q(1, 1)});
  }
  const double dt = 3600.0, theta = 0.7;
  for (std::size_t k = 1; k < ends.size(); ++k) {
    SCOPED_TRACE(k);
    const End &a = ends[k - 1], &b = ends[k];
    const double inflow = dt * (theta * (b.in - b.out) + (1.0 - theta) * (a.in - a.out));
    EXPECT_NEAR(b.volume - a.volume, inflow, 1e-4 * dt * b.in);
  }
  EXPECT_GT(ends[5].in, ends[0].in + 1000.0);  // the wave is in the link
}

// Reads the discharge column of a point series file: one row per pass.
std::vector<double> discharges(const std::string& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<double> q;
  for (const testing::ListingLine& l : testing::point_series(text.str()))
    if (l.line.size() >= 24) q.push_back(l[testing::series_column::kDischarge]);
  return q;
}

// Time (in passes) and height of the largest value, by a parabola through its neighbours.
std::pair<double, double> peak(const std::vector<double>& q) {
  std::size_t k = 1;
  for (std::size_t j = 1; j + 1 < q.size(); ++j)
    if (q[j] > q[k]) k = j;
  const double a = q[k - 1], b = q[k], c = q[k + 1];
  const double s = 0.5 * (a - c) / (a - 2.0 * b + c);
  return {static_cast<double>(k) + s, b - 0.25 * (a - c) * s};
}

// A small flood wave in a wide prismatic channel: its peak travels at the kinematic
// celerity dQ/dA (5/3 of the velocity in a wide channel) and attenuates as a diffusion wave
// with D = Q/(2 B S), plus the scheme's own (theta - 1/2) c^2 dt.
TEST(UnsteadyFloodWave, PeakTravelsAtTheKinematicCelerity) {
  const double S = 0.001, B = 500.0, Q0 = 5000.0, n = 0.03;
  const double yn = normal_depth(Q0, B, n, S);
  Deck d = one_link(41, 0.5, S, Q0, yn, B, 100.0 + yn);
  d.idsbc = 1;
  d.slopeds = S;
  Unsteady u;
  u.theta = 0.55;
  u.delt = 0.25;
  u.tend = 16.0;
  u.point1 = 31;  // 5 miles below the inlet
  u.point2 = 11;  // 15 miles below the inlet
  const double sigma = 1.5, t0 = 4.0, dQ = 250.0;
  u.records.push_back({-1.0, {Q0, 0.0}});
  for (double t = 0.0; t <= 12.0; t += 0.25)
    u.records.push_back({t, {Q0 + dQ * std::exp(-0.5 * std::pow((t - t0) / sigma, 2.0)), 0.0}});
  u.records.push_back({200.0, {Q0, 0.0}});
  const std::string dir = testing::write_unsteady_deck(d, u);
  InProcessRun r;
  testing::run_in_process(r, dir);
  ASSERT_EQ(r.status, 0) << r.console;
  const auto p1 = peak(discharges(dir + "/point1.out"));
  const auto p2 = peak(discharges(dir + "/point2.out"));
  const double dx = 10.0 * 5280.0, dt = 900.0;
  const double c = (conveyance(yn + 0.01, B, n) - conveyance(yn - 0.01, B, n)) * std::sqrt(S) /
                   (area(yn + 0.01, B) - area(yn - 0.01, B));
  const double celerity = dx / ((p2.first - p1.first) * dt);
  EXPECT_NEAR(celerity, c, 0.03 * c);
  // Diffusion wave: a Gaussian of spatial variance (c sigma)^2 + 2 D t at time t.
  const double D = Q0 / (2.0 * B * S) + (0.55 - 0.5) * c * c * dt;
  const double t1 = 5.0 * 5280.0 / c, t2 = 15.0 * 5280.0 / c;
  const double s0 = std::pow(c * sigma * 3600.0, 2.0);
  const double ratio = std::sqrt((s0 + 2.0 * D * t1) / (s0 + 2.0 * D * t2));
  EXPECT_NEAR((p2.second - Q0) / (p1.second - Q0), ratio, 0.02);
}

// Mode 0: every pass ramps the solver step from DT0/5 up to the stage NDTSTG (5: 5 DT0),
// keeping uniform flow uniform; a DYNTOL above the first node corrections ends every pass
// after the first iteration at DT0/5.
TEST(UnsteadyRamp, ModeZeroRampsEveryPassOrEndsEarlyByDyntol) {
  const double S = 0.0005, Q = 2000.0, yn = normal_depth(Q, 100.0, 0.03, S);
  for (double dyntol : {0.0, 5.0}) {
    SCOPED_TRACE(dyntol);
    Unsteady u;
    u.iunst = 0;
    u.tend = 6.0;
    u.dt0 = 0.1;
    u.dyntol = dyntol;
    constant_records(u, {Q, 100.0 + yn});
    InProcessRun r;
    run(r, one_link(21, 0.2, S, Q, yn, 100.0, 100.0 + yn), u);
    Model& m = r.m();
    EXPECT_FLOAT_EQ(m.DT, dyntol > 0.0 ? 0.1f / 5.0f : 0.5f);
    EXPECT_EQ(m.IDTCNT, 0);
    EXPECT_EQ(m.IDTSTG, 0);
    for (int32_t I = 1; I <= 21; ++I) EXPECT_NEAR(m.Y(I, 1) - m.TALWEG(I, 1), yn, 2e-3) << I;
  }
}

// A Y network under a flood on one branch: at the junction the discharges of the two
// entering links add up to the leaving link's, and the three link ends share one stage.
TEST(UnsteadyNetwork, YJunctionContinuity) {
  const double S = 0.0005;
  Deck d;
  const double q1 = 1200.0, q2 = 800.0, y3 = normal_depth(q1 + q2, 100.0, 0.03, S);
  d.links = {DeckLink{1, 1, 3, 11, 0.2, 100.0 + S * 2.0 * 5280.0, S, 100.0, 0.03, q1, y3, 1.0},
             DeckLink{2, 2, 3, 11, 0.2, 100.0 + S * 2.0 * 5280.0, S, 100.0, 0.03, q2, y3, 1.0},
             DeckLink{3, 3, 4, 11, 0.2, 100.0, S, 100.0, 0.03, q1 + q2, y3, 1.0}};
  d.nodes = {DeckNode{1, 0, 1, 1, 1, {1}}, DeckNode{2, 0, 2, 1, 2, {2}},
             DeckNode{3, 1, 0, 1, 3, {-1, -2, 3}}, DeckNode{4, 2, -3, 1, 4, {-3}}};
  d.series = {q1, q2, 100.0 + y3};
  d.maxg = 4;
  d.epshyd = 0.0005;
  d.epsq = 0.01;
  d.idsbc = 1;
  d.slopeds = S;
  Unsteady u;
  u.tend = 8.0;
  u.records = {{-1.0, {q1, q2, 0.0}},
               {1.0, {q1, q2, 0.0}},
               {4.0, {2.0 * q1, q2, 0.0}},
               {200.0, {2.0 * q1, q2, 0.0}}};
  InProcessRun r;
  run(r, d, u);
  Model& m = r.m();
  EXPECT_GT(m.Q(11, 3), q1 + q2 + 500.0);
  EXPECT_NEAR(m.Q(1, 1) + m.Q(1, 2), m.Q(11, 3), 1.0);
  EXPECT_NEAR(m.Y(1, 1), m.Y(11, 3), 1e-4);
  EXPECT_NEAR(m.Y(1, 2), m.Y(11, 3), 1e-4);
}

}  // namespace
}  // namespace corvala
