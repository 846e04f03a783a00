// The unsteady reach coefficients: every derivative against central differences of the
// residuals, still water, the friction weight and the convective switch of the ramp.
#include "hydraulics/network/coeff.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/network/unsteady_fixture.h"

namespace corvala {
namespace {

using unsteady::reach_terms;
using unsteady::ReachParams;
using unsteady::ReachSection;

// A rectangle 60 ft wide with its bed at z, Manning's n 0.03, at stage Y.
ReachSection<double> rect(double Y, double Q, double z, double YP, double QP) {
  auto props = [&](double y, double& A, double& K, double& Kp) {
    const double h = y - z, b = 60.0, c = 1.486 / 0.03;
    A = b * h;
    const double P = b + 2.0 * h, R = A / P;
    K = c * A * std::pow(R, 2.0 / 3.0);
    // dK/dY = c (b R^(2/3) + A (2/3) R^(-1/3) dR/dY), dR/dY = (b P - 2 A) / P^2.
    Kp = c * (b * std::pow(R, 2.0 / 3.0) +
              A * (2.0 / 3.0) * std::pow(R, -1.0 / 3.0) * (b * P - 2.0 * A) / (P * P));
  };
  ReachSection<double> s{};
  s.Y = Y;
  s.Q = Q;
  s.T = 60.0;
  props(Y, s.A, s.K, s.Kp);
  double Kp = 0.0;
  s.YP = YP;
  s.QP = QP;
  props(YP, s.AP, s.KP, Kp);
  return s;
}

// c1..c4 and c6..c9 are the derivatives of the residuals (signs as in the reach equations),
// for a reach with convection, lateral inflow, both weights off their ends and either flow
// direction.
TEST(Coeff, DerivativesMatchCentralDifferencesOfTheResiduals) {
  struct Case {
    double Y1, Q1, Y2, Q2, a, w, theta, RI;
  };
  const Case cases[] = {
      {104.0, 900.0, 104.7, 950.0, 1.0, 0.3, 0.6, 0.02},
      {104.0, -700.0, 103.8, -650.0, 1.1, 0.7, 1.0, 0.0},
      {105.0, 1500.0, 105.2, 800.0, 0.0, 0.5, 0.55, -0.01},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Q1);
    ReachParams<double> p{-1000.0, 900.0, k.theta, 0.5, 32.174, k.a, k.w, k.RI};
    auto terms = [&](double dY1, double dQ1, double dY2, double dQ2) {
      return reach_terms(rect(k.Y1 + dY1, k.Q1 + dQ1, 100.0, k.Y1 - 0.2, k.Q1 * 0.9),
                         rect(k.Y2 + dY2, k.Q2 + dQ2, 100.5, k.Y2 - 0.1, k.Q2 * 0.95), p);
    };
    const auto at = terms(0, 0, 0, 0);
    EXPECT_EQ(at.c[4], -at.Rc);
    EXPECT_EQ(at.c[9], -at.Rm);
    // Derivative of (Rc, Rm) along variable v by central differences.
    auto diff = [&](int v, double h, bool momentum) {
      double d[4] = {0, 0, 0, 0};
      d[v] = h;
      const auto up = terms(d[0], d[1], d[2], d[3]);
      d[v] = -h;
      const auto dn = terms(d[0], d[1], d[2], d[3]);
      return momentum ? (up.Rm - dn.Rm) / (2 * h) : (up.Rc - dn.Rc) / (2 * h);
    };
    const double hY = 1e-4, hQ = 1e-2;
    struct Check {
      int c, v;
      double h, sign;
      bool momentum;
    };
    const Check checks[] = {{0, 2, hY, 1, false},  {1, 3, hQ, 1, false}, {2, 0, hY, -1, false},
                            {3, 1, hQ, -1, false}, {5, 2, hY, 1, true},  {6, 3, hQ, 1, true},
                            {7, 0, hY, -1, true},  {8, 1, hQ, -1, true}};
    for (const Check& c : checks) {
      SCOPED_TRACE(c.c + 1);
      const double expect = c.sign * diff(c.v, c.h, c.momentum);
      EXPECT_NEAR(at.c[c.c], expect, 1e-6 * (std::fabs(expect) + 1e-3));
    }
  }
}

TEST(Coeff, FrictionWeight) {
  struct Case {
    float beta, Q1, Q2, Y1, Y2, w;
  };
  const Case cases[] = {
      {1.0f, 100.0f, 100.0f, 10.0f, 10.5f, 0.0f},    // surface rising upstream: section 2
      {0.7f, 100.0f, 100.0f, 10.0f, 10.5f, 0.3f},    // 1 - beta
      {1.0f, 100.0f, 100.0f, 10.5f, 10.0f, 0.5f},    // surface falling upstream
      {1.0f, 0.0f, 0.0f, 10.0f, 10.0f, 0.5f},        // still water
      {1.0f, -100.0f, -100.0f, 10.5f, 10.0f, 1.0f},  // both negative: 1 - (1 - beta)
      {0.8f, -100.0f, -100.0f, 10.0f, 9.5f, 0.8f},   // both negative: 1 - (1 - beta)
      {0.8f, 100.0f, -100.0f, 10.0f, 10.5f, 0.5f},   // discharges disagree
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(unsteady::friction_weight(c.beta, c.Q1, c.Q2, c.Y1, c.Y2), c.w)
        << c.beta << " " << c.Q1 << " " << c.Y2;
}

class CoeffModel : public testing::SharedModel {};

TEST_F(CoeffModel, ConvectiveTermsOffWhileTheRampCounts) {
  struct Case {
    int32_t iunst, ISTART, IDTCNT, NDTSTP;
    float TTIME;
    bool off;
  };
  const Case cases[] = {
      {0, 0, 3, 5, 1.0f, true}, {0, 0, 6, 5, 1.0f, false}, {1, 0, 0, 5, 1.0f, false},
      {1, 3, 0, 5, 1.0f, true}, {1, 0, 0, 5, 0.0f, true},  {1, 0, 6, 5, -1.0f, false},
  };
  Model& m = fresh(Release::v38);
  for (const Case& c : cases) {
    m.iunst = c.iunst;
    m.ISTART = c.ISTART;
    m.IDTCNT = c.IDTCNT;
    m.NDTSTP = c.NDTSTP;
    m.TTIME = c.TTIME;
    EXPECT_EQ(unsteady::convective_terms_off(m), c.off) << c.iunst << c.ISTART << c.IDTCNT;
  }
}

// Still water through the model: level surface, no flow, no lateral inflow gives zero
// residuals; a section dry from the start (no area, conveyance or previous conveyance) leaves
// finite coefficients.
TEST_F(CoeffModel, StillWaterAndDrySection) {
  Model& m = fresh(Release::v38);
  testing::MemoryUnits units;
  m.io = &units.io;
  testing::set_unsteady_link(
      m, 3, 50.0f, [](int32_t) { return 110.0f; }, [](int32_t) { return 0.0f; });
  ReachCoefficients c{};
  COEFF(m, 1, 1, c);
  EXPECT_EQ(m.DTSUB, 900.0f);
  EXPECT_EQ(c[4], 0.0);
  EXPECT_EQ(c[9], 0.0);
  EXPECT_FLOAT_EQ(static_cast<float>(c[0]), 0.5f * 50.0f / 900.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(c[1]), 0.6f / -1000.0f);

  // Section 3 dry from the start: no area, conveyance or previous conveyance.
  m.Q(1, 1) = m.Q(2, 1) = m.Q(3, 1) = 500.0f;
  m.Y(3, 1) = 100.0f;
  COEFF(m, 1, 2, c);
  for (double v : c) EXPECT_TRUE(std::isfinite(v));
  EXPECT_GT(m.RKP(3, 1), 0.0f);
}

}  // namespace
}  // namespace corvala
