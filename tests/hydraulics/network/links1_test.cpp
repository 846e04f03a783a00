// The unsteady link sweep and its back-substitution: for any pair of end-node corrections,
// the corrections carried along the link satisfy both linearised equations of every reach.
#include "hydraulics/network/links1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hydraulics/network/coeff.h"
#include "hydraulics/network/links2.h"
#include "hydraulics/network/unsteady_fixture.h"
#include "hydraulics/section/geobra.h"
#include "state/file_units.h"

namespace corvala {
namespace {

class Links : public testing::SharedModel {};

TEST_F(Links, CorrectionsSatisfyEveryReachEquation) {
  for (int32_t n : {2, 3, 7}) {
    SCOPED_TRACE(n);
    Model& m = fresh(Release::v38);
    testing::set_unsteady_link(
        m, n, 60.0f,
        [](int32_t I) { return 104.0f + 0.45f * static_cast<float>(I - 1) + 0.03f * I * I; },
        [](int32_t I) { return 900.0f + 40.0f * static_cast<float>(I); });
    // A previous step a little lower and slower.
    for (int32_t I = 1; I <= n; ++I) {
      m.YP(I, 1) = m.Y(I, 1) - 0.3f;
      m.QP(I, 1) = m.Q(I, 1) - 100.0f;
    }
    m.RI(2, 1) = 0.01f;
    LINKS1(m);
    EXPECT_EQ(m.YN(1), m.Y(1, 1));
    EXPECT_EQ(m.YN(2), m.Y(n, 1));
    std::vector<float> y0(n + 1), q0(n + 1);
    for (int32_t I = 1; I <= n; ++I) {
      y0[I] = m.Y(I, 1);
      q0[I] = m.Q(I, 1);
    }
    m.DYN(1) = 0.12f;
    m.DYN(2) = -0.07f;
    m.IFIRST = 1;
    m.DYMAXA = 0.0f;
    LINKS2(m);
    std::vector<double> dy(n + 1), dq(n + 1);
    double largest = 0.0;
    for (int32_t I = 1; I <= n; ++I) {
      dy[I] = m.Y(I, 1) - y0[I];
      dq[I] = m.Q(I, 1) - q0[I];
      largest = std::fmax(largest, std::fabs(dq[I]));
      m.Y(I, 1) = y0[I];
      m.Q(I, 1) = q0[I];
    }
    EXPECT_NEAR(dy[1], 0.12, 2e-5);
    EXPECT_NEAR(dy[n], -0.07, 2e-5);
    EXPECT_FLOAT_EQ(m.DQMAX, static_cast<float>(largest));
    // The linearisation at the state the sweep saw.
    ReachCoefficients c{};
    for (int32_t I = 1; I < n; ++I) {
      SCOPED_TRACE(I);
      COEFF(m, 1, I, c);
      const double cont = -c[2] * dy[I] - c[3] * dq[I] + c[0] * dy[I + 1] + c[1] * dq[I + 1];
      const double mom = -c[7] * dy[I] - c[8] * dq[I] + c[5] * dy[I + 1] + c[6] * dq[I + 1];
      const double scale_c = std::fabs(c[2] * dy[I]) + std::fabs(c[3] * dq[I]) + std::fabs(c[4]);
      const double scale_m = std::fabs(c[7] * dy[I]) + std::fabs(c[8] * dq[I]) + std::fabs(c[9]);
      EXPECT_NEAR(cont, c[4], 1e-3 * scale_c);
      EXPECT_NEAR(mom, c[9], 1e-3 * scale_m);
    }
  }
}

// With no node corrections and a solution already satisfying the equations, nothing moves
// but velocities and section properties; a discharge of exactly 0 leaves as 0.01 cfs.
TEST_F(Links, ZeroCorrectionsChangeNothing) {
  Model& m = fresh(Release::v38);
  testing::set_unsteady_link(
      m, 4, 60.0f, [](int32_t) { return 110.0f; }, [](int32_t) { return 0.0f; });
  LINKS1(m);  // still water: every residual zero
  m.DYN(1) = m.DYN(2) = 0.0f;
  m.DYMAXA = 0.0f;
  LINKS2(m);
  for (int32_t I = 1; I <= 4; ++I) {
    EXPECT_EQ(m.Y(I, 1), 110.0f);
    EXPECT_EQ(m.Q(I, 1), 0.01f);
    EXPECT_FLOAT_EQ(m.VEL(I, 1), 0.01f / m.AREA(I, 1));
  }
  EXPECT_EQ(m.DQMAX, 0.0f);
  EXPECT_EQ(m.DYMAXA, 0.0f);
}

// A model of release 3.8 writing its main listing and console in memory, so that two ways of
// doing one thing can be compared line for line.
struct ListedModel {
  ModelPtr model = new_model();
  testing::MemoryUnits u;
  ListedModel() {
    model->release = Release::v38;
    u.io.open_memory(kMainListing);
    model->io = &u.io;
  }
  ~ListedModel() { model->io = nullptr; }
  Model& operator*() { return *model; }
  std::string listing() { return u.io.output(kMainListing); }
};

// The sweep as it was written first: every reach evaluates both its ends (COEFF).
void sweep_evaluating_both_ends(Model& m) {
  m.YN(m.MU(1)) = m.Y(m.II(1), 1);
  m.YN(m.MD(1)) = m.Y(1, 1);
  ReachCoefficients c{};
  const int32_t n = m.II(1);
  for (int32_t I = n - 1; I >= 1; --I) {
    COEFF(m, 1, I, c);
    reduce_reach(m, 1, I, n, c);
  }
}

// The sweep evaluates a section once where evaluating it again for the reach below would
// give the same, and again where it would not (coincident points, listed at every
// evaluation; a section without hydraulic radius at the lower stage, whose second
// evaluation takes the radius the first one left). Every section value, relation, working
// slot, warning and line written must be those of the sweep evaluating both ends of every
// reach, taking its reaches one by one.
TEST(LinkSweep, OneEvaluationPerSectionGivesWhatTwoGave) {
  struct Case {
    const char* name;
    int32_t n;
    int32_t bedlv;
    std::function<void(Model&)> alter;  // after the link is set
  };
  auto bed = [](int32_t I) { return 100.0f + 0.5f * static_cast<float>(I - 1); };
  auto evaluate_all = [](Model& m) {
    m.CURLINK = 1;
    for (int32_t I = 1; I <= m.II(1); ++I) GEOBRA(m, I);
  };
  // Reach 6 2e30 ft long under a section without width now or before (but with an area
  // before): a zero determinant, whose warning comes before what the reaches below write.
  auto zero_determinant_at_6 = [&](Model& m) {
    const float z = bed(7);
    testing::set_net_section(m, 7, 1, {{30, z + 30}, {30, z}, {30, z + 30}}, 0.5f);
    m.WIDTHP(7, 1) = 0.0f;
    m.REACH(6, 1) = 2.0e30f;
  };
  const Case cases[] = {
      {"seven sections", 7, 0, [](Model&) {}},
      {"one reach", 2, 0, [](Model&) {}},
      {"bed-level option 2", 5, 2, [](Model&) {}},
      {"coincident points at section 3", 6, 0,
       [&](Model& m) {
         const float z = bed(3);
         testing::set_net_section(
             m, 3, 1, {{0, z + 30}, {0, z}, {25, z}, {25, z}, {60, z}, {60, z + 30}}, 0.3f);
       }},
      {"section 4 without width, nothing before", 6, 0,
       [&](Model& m) {
         const float z = bed(4);
         testing::set_net_section(m, 4, 1, {{30, z + 30}, {30, z}, {30, z + 30}}, 0.5f);
         m.YP(4, 1) = m.QP(4, 1) = m.AREAP(4, 1) = m.RKP(4, 1) = m.RHP(4, 1) = 0.0f;
       }},
      {"section 2 dry", 4, 0, [&](Model& m) { m.Y(2, 1) = bed(2) - 1.0f; }},
      {"evaluated before, section 4 moved since", 6, 0,
       [&](Model& m) {
         evaluate_all(m);
         m.Y(4, 1) = m.Y(4, 1) + 0.2f;
       }},
      // Sections evaluated at their stages, as the stage update leaves them, let the sweep
      // take reaches together; a link of nine reaches ends with a part of a group.
      {"ten sections evaluated before", 10, 0, [&](Model& m) { evaluate_all(m); }},
      {"evaluated before, zero length of reach 3", 9, 0,
       [&](Model& m) {
         evaluate_all(m);
         m.REACH(3, 1) = 0.0f;
       }},
      {"zero determinant at reach 6, zero length of reach 5", 9, 0,
       [&](Model& m) {
         zero_determinant_at_6(m);
         evaluate_all(m);
         m.REACH(5, 1) = 0.0f;
       }},
      {"zero determinant at reach 6, coincident points at section 4", 9, 0,
       [&](Model& m) {
         zero_determinant_at_6(m);
         const float z = bed(4);
         testing::set_net_section(
             m, 4, 1, {{0, z + 30}, {0, z}, {25, z}, {25, z}, {60, z}, {60, z + 30}}, 0.3f);
         evaluate_all(m);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListedModel one, both;
    auto set = [&](Model& m) {
      testing::set_unsteady_link(
          m, c.n, 60.0f, [&](int32_t I) { return bed(I) + 4.0f + 0.01f * I * I; },
          [](int32_t I) { return 900.0f + 40.0f * static_cast<float>(I); });
      m.IBEDLV = c.bedlv;
      for (int32_t I = 1; I <= c.n; ++I) {
        m.YP(I, 1) = m.Y(I, 1) - 0.3f;
        m.QP(I, 1) = m.Q(I, 1) - 100.0f;
        m.AREAP(I, 1) = 200.0f + static_cast<float>(I);
        m.RHP(I, 1) = 3.0f;
        m.RKP(I, 1) = 2.0e4f;
      }
      c.alter(m);
    };
    set(*one);
    set(*both);
    LINKS1(*one);
    sweep_evaluating_both_ends(*both);

    const Model &a = *one, &b = *both;
    auto same = [](float x, float y) {
      return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y);
    };
    for (int32_t I = 1; I <= c.n; ++I) {
      SCOPED_TRACE(I);
      const float pairs[][2] = {
          {a.AREA(I, 1), b.AREA(I, 1)},     {a.AREAP(I, 1), b.AREAP(I, 1)},
          {a.WIDTH(I, 1), b.WIDTH(I, 1)},   {a.WIDTHP(I, 1), b.WIDTHP(I, 1)},
          {a.D(I, 1), b.D(I, 1)},           {a.RK(I, 1), b.RK(I, 1)},
          {a.RKP(I, 1), b.RKP(I, 1)},       {a.RPK(I, 1), b.RPK(I, 1)},
          {a.RPKP(I, 1), b.RPKP(I, 1)},     {a.DADY(I, 1), b.DADY(I, 1)},
          {a.DRDY(I, 1), b.DRDY(I, 1)},     {a.DPDY(I, 1), b.DPDY(I, 1)},
          {a.RH(I, 1), b.RH(I, 1)},         {a.RHP(I, 1), b.RHP(I, 1)},
          {a.VEL(I, 1), b.VEL(I, 1)},       {a.VELP(I, 1), b.VELP(I, 1)},
          {a.AVTALW(I, 1), b.AVTALW(I, 1)}, {a.QP(I, 1), b.QP(I, 1)},
          {a.YP(I, 1), b.YP(I, 1)},         {a.E(I, 1), b.E(I, 1)},
          {a.F(I, 1), b.F(I, 1)},           {a.H(I, 1), b.H(I, 1)},
          {a.EP(I, 1), b.EP(I, 1)},         {a.FP(I, 1), b.FP(I, 1)},
          {a.HP(I, 1), b.HP(I, 1)},         {a.RL(I, 1), b.RL(I, 1)},
          {a.RMM(I, 1), b.RMM(I, 1)},       {a.RNN(I, 1), b.RNN(I, 1)},
          {a.QTEM(I), b.QTEM(I)},           {a.XSAREA(I), b.XSAREA(I)},
          {a.HYDRAD(I), b.HYDRAD(I)},       {a.CONVY(I), b.CONVY(I)},
          {a.ALPHA1(I), b.ALPHA1(I)},       {a.T(I), b.T(I)},
      };
      for (std::size_t k = 0; k < std::size(pairs); ++k)
        EXPECT_TRUE(same(pairs[k][0], pairs[k][1]))
            << "value " << k << ": " << pairs[k][0] << " against " << pairs[k][1];
    }
    EXPECT_EQ(a.YN(1), b.YN(1));
    EXPECT_EQ(a.YN(2), b.YN(2));
    EXPECT_EQ(a.DTSUB, b.DTSUB);
    const bool* once = a.reported_once.data();
    EXPECT_TRUE(std::equal(once, once + a.reported_once.size, b.reported_once.data()));
    EXPECT_EQ(one.listing(), both.listing());
    EXPECT_EQ(one.u.console.str(), both.u.console.str());
  }
}

// The stage update evaluates each section as soon as its correction is in. Every stage,
// discharge, section value, working slot, largest correction and line written must be those
// of correcting the whole link first and evaluating its sections after, from the downstream
// end up (coincident points are listed at every evaluation).
TEST(StageUpdate, EvaluatingEachSectionAsCorrectedGivesWhatEvaluatingAfterGave) {
  struct Case {
    const char* name;
    float dD, dU;                       // node corrections, downstream and upstream
    std::function<void(Model&)> alter;  // after the sweep
  };
  auto coincident = [](Model& m, int32_t I) {
    const float z = 100.0f + 0.5f * static_cast<float>(I - 1);
    testing::set_net_section(m, I, 1,
                             {{0, z + 30}, {0, z}, {25, z}, {25, z}, {60, z}, {60, z + 30}}, 0.3f);
  };
  const Case cases[] = {
      {"seven sections", 0.12f, -0.07f, [](Model&) {}},
      {"coincident points at sections 2 and 5", 0.05f, 0.1f,
       [&](Model& m) {
         coincident(m, 2);
         coincident(m, 5);
       }},
      // Section 4 keeps no discharge (0.01 cfs after); the fall is held at half the depth.
      {"a discharge of 0, a limited fall", -3.5f, -3.0f,
       [](Model& m) {
         m.Q(4, 1) = 0.0f;
         m.E(4, 1) = m.F(4, 1) = m.H(4, 1) = 0.0f;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListedModel now, after;
    auto set = [&](Model& m) {
      testing::set_unsteady_link(
          m, 7, 60.0f, [](int32_t I) { return 104.0f + 0.45f * static_cast<float>(I - 1); },
          [](int32_t I) { return 900.0f + 40.0f * static_cast<float>(I); });
      LINKS1(m);
      c.alter(m);
      m.DYN(1) = c.dD;
      m.DYN(2) = c.dU;
      m.DYMAXA = 0.0f;
    };
    set(*now);
    set(*after);
    LINKS2(*now);
    Model& b = *after;
    b.IFIRST = 1;
    LINKS2(b);
    b.IFIRST = 0;
    for (int32_t I = 1; I <= 7; ++I) {
      b.CURLINK = 1;
      GEOBRA(b, I);
      if (b.Q(I, 1) == 0.0f) b.Q(I, 1) = 0.01f;
      b.VEL(I, 1) = b.Q(I, 1) / b.AREA(I, 1);
    }

    const Model& a = *now;
    auto bits = [](float x) { return std::bit_cast<uint32_t>(x); };
    for (int32_t I = 1; I <= 7; ++I) {
      SCOPED_TRACE(I);
      const float values[][2] = {
          {a.Y(I, 1), b.Y(I, 1)},       {a.Q(I, 1), b.Q(I, 1)},         {a.VEL(I, 1), b.VEL(I, 1)},
          {a.VELP(I, 1), b.VELP(I, 1)}, {a.AREA(I, 1), b.AREA(I, 1)},   {a.RK(I, 1), b.RK(I, 1)},
          {a.RPK(I, 1), b.RPK(I, 1)},   {a.WIDTH(I, 1), b.WIDTH(I, 1)}, {a.RH(I, 1), b.RH(I, 1)},
          {a.QP(I, 1), b.QP(I, 1)},     {a.QTEM(I), b.QTEM(I)},         {a.CONVY(I), b.CONVY(I)},
      };
      for (std::size_t k = 0; k < std::size(values); ++k)
        EXPECT_EQ(bits(values[k][0]), bits(values[k][1]))
            << "value " << k << ": " << values[k][0] << " against " << values[k][1];
    }
    EXPECT_EQ(bits(a.DQMAX), bits(b.DQMAX));
    EXPECT_EQ(bits(a.DYMAXA), bits(b.DYMAXA));
    EXPECT_EQ(now.listing(), after.listing());
    EXPECT_EQ(now.u.console.str(), after.u.console.str());
  }
}

}  // namespace
}  // namespace corvala
