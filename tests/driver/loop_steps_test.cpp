// Steps of the time loop on a state set up by hand: the stage-change limiter with its
// envelopes, the discharge distribution where a source carries nothing, the end files
// with more size classes than one gradation record holds, and the print table after passes
// without one.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "driver/end_files.h"
#include "driver/limiter.h"
#include "driver/loop_common.h"
#include "driver/network_checks.h"
#include "driver/prep_fixture.h"
#include "driver/print_table.h"
#include "driver/water_surface.h"
#include "support/case_run.h"
#include "textio/stop.h"

namespace corvala {
namespace {

using testing::records_of;

class LoopSteps : public testing::PrepFixture {
 protected:
  // Links in a chain or a Y, as (upstream node, downstream node, sections).
  Model& network(const std::vector<std::array<int32_t, 3>>& links, int32_t nodes) {
    Model& m = setup();
    m.LINKS = static_cast<int32_t>(links.size());
    m.NODES = nodes;
    for (int32_t L = 1; L <= m.LINKS; ++L) {
      const auto& [mu, md, n] = links[L - 1];
      m.MU(L) = mu;
      m.MD(L) = md;
      m.II(L) = n;
      m.LNKNAM(L) = L;
      m.LL(mu, ++m.KK(mu)) = L;
      m.LL(md, ++m.KK(md)) = -L;
      for (int32_t I = 1; I < n; ++I) m.REACH(I, L) = 100.0f;
    }
    for (int32_t N = 1; N <= nodes; ++N) {
      m.NODNAM(N) = N;
      m.NUSDS(N) = 1;
      m.NINQ(N) = 0;
    }
    return m;
  }
};

// One section: previous stage 102 over a bed at 100 (depth 2), limit 3. The growth rate takes
// the change from the stage the pass started with, which a network solution has already
// made the previous-step stage; the envelopes follow the stage kept, whatever it did.
TEST_F(LoopSteps, LimiterClipsLargeChangesAndEnvelopesFollowEveryPass) {
  // A change beyond the limit is cut to the largest stage the previous-step copy still takes.
  const float clipped = std::nextafter(108.0f, 102.0f);
  struct Case {
    float yp, y;    // previous and new stage
    float y_after;  // stage kept
    float grow;     // WATERGROWRATE after (from 0.1)
    float ymax;     // YMAX after (from 102.5)
    float vmax;     // VELMAX after (from 1.0; the velocity is 2.0)
    int warnings;
    float start = 0.0f;  // stage at the start of the pass, when it is not yp
  };
  const Case cases[] = {
      {102.0f, 103.0f, 103.0f, 0.5f, 103.0f, 2.0f, 0},  // r = 0.5: accepted rise
      // r = 4: clipped; the clipped stage's velocity (none here) leaves VELMAX as it was
      {102.0f, 110.0f, clipped, (clipped - 102.0f) / 2.0f, clipped, 1.0f, 0},
      {102.0f, 108.0f, 108.0f, 3.0f, 108.0f, 2.0f, 0},  // r = 3 = limit: kept, and recorded
      {102.0f, 101.0f, 101.0f, 0.1f, 102.5f, 2.0f, 0},  // a fall: no rate, the faster flow counts
      {100.0f, 101.0f, 101.0f, 0.1f, 102.5f, 2.0f, 1},  // dry before: accepted, no rate ...
      {99.0f, 103.0f, 103.0f, 0.1f, 103.0f, 2.0f, 1},   // ... and a rise counts for YMAX
      {100.0f, 100.0f, 100.0f, 0.1f, 102.5f, 2.0f, 0},  // no depth, no change: velocity only
      {103.0f, 103.0f, 103.0f, 0.5f, 103.0f, 2.0f, 0, 102.0f},  // a solution accepted: a rise
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.yp) + " -> " + std::to_string(c.y));
    Model& m = network({{1, 2, 1}}, 2);
    m.stupid = 3.0f;
    m.TALWEG(1, 1) = 100.0f;
    m.YP(1, 1) = c.yp;
    m.YPASS(1, 1) = c.start != 0.0f ? c.start : c.yp;
    m.Y(1, 1) = c.y;
    m.VEL(1, 1) = 2.0f;
    m.YMAX(1, 1) = 102.5f;
    m.VELMAX(1, 1) = 1.0f;
    m.TALWMIN(1, 1) = 9999.0f;  // first value: taken from the thalweg
    m.WATERGROWRATE(1, 1) = 0.1f;
    limit_stages(m);
    record_envelopes(m);
    EXPECT_EQ(m.Y(1, 1), c.y_after);
    EXPECT_FLOAT_EQ(m.WATERGROWRATE(1, 1), c.grow);
    EXPECT_EQ(m.YMAX(1, 1), c.ymax);
    EXPECT_EQ(m.TALWMIN(1, 1), 100.0f);
    EXPECT_EQ(m.VELMAX(1, 1), c.vmax);
    EXPECT_EQ(m.NWARN, c.warnings);
  }
}

// Two passes on two links of three sections: the first with discharges `q1`, the second,
// printed, with none at the first two sections (so its first rows show the Froude number the
// first pass left) and other concentrations. The printed table must not depend on whether
// the first pass printed its own.
TEST_F(LoopSteps, PrintTableAfterAPassWithoutOne) {
  struct Case {
    const char* what;
    std::array<float, 6> q1;  // discharges of the first pass, link 1 then link 2
  };
  const Case cases[] = {
      {"every section carries", {100, 200, 300, 400, 500, 600}},
      {"the last link dry", {100, 200, 300, 0, 0, 0}},
      {"the last section dry", {100, 200, 300, 400, 500, 0}},
      {"only the first section carries", {100, 0, 0, 0, 0, 0}},
      {"nothing carries: the earlier value stays", {0, 0, 0, 0, 0, 0}},
  };
  auto pass = [&](Model& m, const std::array<float, 6>& q, float con, int32_t print) {
    for (int32_t k = 0; k < 6; ++k) {
      const int32_t L = 1 + k / 3, I = 1 + k % 3;
      m.Q(I, L) = q[static_cast<std::size_t>(k)];
      m.VEL(I, L) = 1.0f + 0.25f * static_cast<float>(k);
      m.WIDTH(I, L) = 50.0f + 10.0f * static_cast<float>(k);
      for (int32_t t = 1; t <= 2; ++t) m.CON(I, L, 1, t) = con * static_cast<float>(k + t);
    }
    m.IT = m.IT + 1;
    m.IPRINT = print;
    print_outputs(m);
  };
  const std::array<float, 6> q2 = {0, 0, 300, 400, 500, 600};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string table[2];
    float fr2[2];
    for (int32_t first_printed = 1; first_printed >= 0; --first_printed) {
      Model& m = network({{1, 2, 3}, {2, 3, 3}}, 3);
      m.GACC = 32.2f;
      m.nstube = 2;
      m.NFRAC = 1;
      m.FR2 = 0.75f;
      pass(m, c.q1, 10.0f, first_printed);
      fr2[first_printed] = m.FR2;
      const std::size_t before = out(kMainListing).size();
      pass(m, q2, 30.0f, 1);
      table[first_printed] = out(kMainListing).substr(before);
    }
    EXPECT_EQ(std::bit_cast<uint32_t>(fr2[0]), std::bit_cast<uint32_t>(fr2[1]));
    EXPECT_EQ(table[0], table[1]);
    if (c.q1 == std::array<float, 6>{}) {
      EXPECT_EQ(fr2[0], 0.75f);
    }
  }
}

// The running maxima of the step (largest changes, largest discharge) keep what std::fmax
// gives them: a NaN magnitude leaves the maximum as it was.
TEST_F(LoopSteps, RunningMaximumAsFmax) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float cases[][2] = {{0.0f, 0.0f}, {0.0f, 2.5f}, {3.0f, 2.5f},   {2.5f, 2.5f},
                            {0.0f, nan},  {4.0f, nan},  {0.0f, 1e-45f}, {1e30f, 1e38f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c[0]) + ", " + std::to_string(c[1]));
    EXPECT_EQ(std::bit_cast<uint32_t>(raise_max(c[0], c[1])),
              std::bit_cast<uint32_t>(std::fmax(c[0], c[1])));
    const double a = c[0], b = c[1];
    EXPECT_EQ(std::bit_cast<uint64_t>(raise_max(a, b)), std::bit_cast<uint64_t>(std::fmax(a, b)));
  }
}

// A solution with a stage, discharge or velocity that is not a number stops at the first
// section that has one, naming the first such value of the three; one below its thalweg
// otherwise stops at the lowest.
TEST_F(LoopSteps, UnsoundSolutionNamesTheFirstBadValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int32_t I;        // section given the values (of three)
    float y, q, vel;  // its stage, discharge, velocity
    bool sound;
    Failure failure;
    float value;  // FAILVAL
  };
  const Case cases[] = {
      {2, 105.0f, 100.0f, 1.0f, true, Failure::Singular, 0.0f},
      {2, nan, 100.0f, 1.0f, false, Failure::NotFinite, nan},
      {2, 105.0f, inf, 1.0f, false, Failure::NotFinite, inf},
      {3, 105.0f, 100.0f, -inf, false, Failure::NotFinite, -inf},
      {1, inf, nan, -inf, false, Failure::NotFinite, inf},
      {3, 105.0f, -inf, nan, false, Failure::NotFinite, -inf},
      {2, 99.0f, 100.0f, 1.0f, false, Failure::BelowBed, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.I) + " " + std::to_string(c.y) + " " + std::to_string(c.q) + " " +
                 std::to_string(c.vel));
    Model& m = network({{1, 2, 3}}, 2);
    for (int32_t I = 1; I <= 3; ++I) {
      m.TALWEG(I, 1) = 100.0f;
      m.Y(I, 1) = 105.0f;
      m.Q(I, 1) = 100.0f;
      m.VEL(I, 1) = 1.0f;
    }
    m.Y(c.I, 1) = c.y;
    m.Q(c.I, 1) = c.q;
    m.VEL(c.I, 1) = c.vel;
    EXPECT_EQ(solution_sound(m), c.sound);
    if (c.sound) continue;
    EXPECT_EQ(m.NFAIL, static_cast<int32_t>(c.failure));
    EXPECT_EQ(m.FAILID2, c.I);
    EXPECT_EQ(std::bit_cast<uint32_t>(m.FAILVAL), std::bit_cast<uint32_t>(c.value));
  }
}

// After the sediment step a bed at the stage where more than the dry-link discharge passes is
// no bed the water can pass over: the run stops naming the section (error 41); at a section of
// a dry link, or with less than the dry discharge passing, it is left alone.
TEST_F(LoopSteps, BedRaisedToTheStageWhereTheFlowPassesStopsTheRun) {
  const struct {
    float q;
    int32_t dry;
    bool sound;
  } cases[] = {{100.0f, 0, false}, {0.001f, 0, true}, {100.0f, 1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.q << " dry " << c.dry);
    Model& m = network({{1, 2, 3}}, 2);
    m.DRYQ = 0.01f;
    for (int32_t I = 1; I <= 3; ++I) {
      m.TALWEG(I, 1) = 100.0f;
      m.Y(I, 1) = 105.0f;
      m.Q(I, 1) = c.q;
    }
    m.DRYBED(1) = c.dry;
    m.TALWEG(2, 1) = 105.0f;  // raised to the water
    EXPECT_EQ(bed_sound(m), c.sound);
    if (c.sound) continue;
    EXPECT_EQ(m.NFAIL, static_cast<int32_t>(Failure::BedAboveStage));
    EXPECT_EQ(m.FAILID2, 2);
  }
}

// The water balance of a one-second step on a metric-like reach (two reaches 656 ft long,
// 131 ft wide, stages near 330 ft, 2472 cfs): 1 % of the water carried is 24.7 ft3, and the
// stages resolve 2 x 656 x 131 x 2 ulp(330 ft) = 10.5 ft3 more. A storage gain within both
// passes; one beyond them stops the step (error 42) at the reach that gains most.
TEST_F(LoopSteps, StepBalanceAllowsWhatTheStagesResolve) {
  const struct {
    double gain;  // ft3 stored in each of the two reaches beyond what flowed in
    bool sound;
  } cases[] = {{5.0, true}, {15.0, true}, {30.0, false}, {-30.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    Model& m = network({{1, 2, 3}}, 2);
    m.NINQ(1) = m.NINQ(2) = -1;
    m.DT = 1.0f;
    m.SPU = 1.0f;
    m.THETA = 0.7f;
    m.PSI = 0.5f;
    m.UFAC = 1.0f;
    m.DQTHR = 1.0f;
    for (int32_t I = 1; I <= 3; ++I) {
      m.REACH(I, 1) = 656.0f;
      m.Y(I, 1) = m.YP(I, 1) = 330.0f;
      m.WIDTH(I, 1) = 131.0f;
      m.Q(I, 1) = m.QP(I, 1) = 2472.0f;
      m.AREAP(I, 1) = 1000.0f;
      m.AREA(I, 1) = 1000.0f + static_cast<float>(c.gain / 656.0);
    }
    StepBalance b(m);
    add_solution_balance(m, b, true);
    EXPECT_EQ(balance_sound(m, b), c.sound);
    if (c.sound) continue;
    EXPECT_EQ(m.NFAIL, static_cast<int32_t>(Failure::Balance));
    EXPECT_NEAR(m.FAILVAL, c.gain, 0.05);
  }
}

// Two sources join above a link that carried nothing in the previous step: the source with
// no inflow passes nothing, the other's discharge still reaches the outlet (in equal shares
// among the leaving links, here one), and the distribution ends.
TEST_F(LoopSteps, DistributionEndsWhenASourceCarriesNothing) {
  Model& m = network({{1, 3, 2}, {2, 3, 2}, {3, 4, 3}}, 4);
  m.NUSDS(1) = m.NUSDS(2) = 0;
  m.NUSDS(4) = 2;
  m.NINQ(1) = 1;
  m.NINQ(2) = 2;
  m.QTR(1) = 0.0f;
  m.QTR(2) = 500.0f;
  m.RI(1, 3) = 0.5f;  // 50 cfs gained over the first reach of the lower link
  distribute_discharges(m);
  for (int32_t I = 1; I <= 2; ++I) {
    EXPECT_EQ(m.Q(I, 1), 0.0f);
    EXPECT_EQ(m.Q(I, 2), 500.0f);
  }
  EXPECT_EQ(m.Q(3, 3), 500.0f);
  EXPECT_EQ(m.Q(2, 3), 500.0f);
  EXPECT_EQ(m.Q(1, 3), 550.0f);
  EXPECT_EQ(m.QP1(1, 3), 550.0f);
  EXPECT_EQ(m.NWARN, 1);  // warning 45, once
  EXPECT_TRUE(testing::has(out(kMainListing), " WARNING NO. 45 IT=  0 ID1=    2 ID2=    3"));
}

// Sixteen size classes: the fractions after the fourteenth continue on a record of their
// own under the fraction columns; a section without fractions writes zeros, not NaN.
TEST_F(LoopSteps, EndFilesWithSixteenClassesAndAnEmptySection) {
  Model& m = network({{1, 2, 2}}, 2);
  m.NFRAC = 16;
  m.nstube = 1;
  m.iunst = 4;
  m.TEND = 2.0f;
  m.UPD = 1.0f;
  m.INSEC(1, 1) = -7;
  m.INSEC(2, 1) = 8;
  m.NPOS(1, 1) = 2;  // four cells
  m.NPOS(2, 1) = 2;
  for (int32_t k = 1; k <= 16; ++k) {
    m.PTPT(1, k, 1) = 0.0625f;
    for (int32_t p = 1; p <= 4; ++p) m.PNNP(1, p, k, 1) = 0.125f;  // sums to 2: scaled to 1
    m.PNNP(2, 1, k, 1) = 0.0f;
  }
  m.D50P(1, 1) = m.D50PP(1, 1) = 0.0032808396f;  // 1 mm
  m.YMAX(1, 1) = 105.0f;
  units().open_string(kFileList, "g0.out\ng1.out\nenv.out\n");
  for (int u : {kStartGradation, kEndGradation, kEnvelope}) units().open_memory(u);
  try {
    end_run(m);
    FAIL() << "no stop";
  } catch (const textio::StopRun& s) {
    EXPECT_EQ(s.code, 9999);
  }
  const std::vector<std::string> g0 = records_of(out(kStartGradation));
  ASSERT_EQ(g0.size(), 3u + 4u);
  EXPECT_EQ(g0[0], " start link  sec   d50(mm)  size fraction------");
  EXPECT_EQ(g0[2], "   1   4   0   0   0      2.    0.00");
  std::string fourteen;
  for (int k = 0; k < 14; ++k) fourteen += "  0.0625";
  EXPECT_EQ(g0[3], "    1    1  1.0000" + fourteen);
  EXPECT_EQ(g0[4], "            0.0625  0.0625");
  const std::vector<std::string> g1 = records_of(out(kEndGradation));
  ASSERT_EQ(g1.size(), 7u);
  EXPECT_EQ(g1[4], "            0.0625  0.0625");
  EXPECT_EQ(g1[5].substr(0, 26), "    1    2  0.0000  0.0000");
  EXPECT_EQ(g1[6], "            0.0000  0.0000");
  const std::vector<std::string> env = records_of(out(kEnvelope));
  ASSERT_EQ(env.size(), 3u);
  EXPECT_EQ(env[1].substr(0, 35), "    1    1    7     0.000   105.000");
  EXPECT_TRUE(testing::has(out(kMainListing), "END OF SIMULATION"));
}

}  // namespace
}  // namespace corvala
