// The reach equation of the steady link sweep: its discharge coefficient is the derivative
// of its residual for either direction of flow, the supercritical uniform-flow case, the
// jump terms and the upwind weight.
#include "hydraulics/network/tlinks1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvala {
namespace {

using steady::Reach;
using steady::reach_equation;
using steady::section_terms;

constexpr float g = 32.174f;

// A reach of 500 ft between two sections of fixed geometry carrying Q.
Reach reach(double Q, float A_d, float A_u, float T, float beta, float y_d, float y_u,
            float z_d = 100.0f, float z_u = 100.5f) {
  Reach r{};
  r.d = section_terms(static_cast<float>(Q), A_d, T, 9.0e4f, 3.0e4f, g, 1.0f);
  r.u = section_terms(static_cast<float>(Q), A_u, T, 8.0e4f, 2.8e4f, g, 1.1f);
  r.Qp = r.d.Q;
  r.QQp = r.d.QQ;
  r.X = 500.0f;
  r.beta = beta;
  r.y_d = y_d;
  r.y_u = y_u;
  r.z_d = z_d;
  r.z_u = z_u;
  return r;
}

// a3 = d(a4)/dQ by central differences, for flow in both directions and both weights.
TEST(ReachEquation, DischargeCoefficientIsTheResidualsDerivative) {
  for (double Q : {800.0, -800.0}) {
    for (float beta : {0.5f, 1.0f}) {
      SCOPED_TRACE(Q);
      SCOPED_TRACE(beta);
      const double h = 50.0;  // the residual is quadratic in Q: central differences are exact
      const float a3 = reach_equation(reach(Q, 300.0f, 280.0f, 100.0f, beta, 103.0f, 103.6f)).a3;
      const double up =
          reach_equation(reach(Q + h, 300.0f, 280.0f, 100.0f, beta, 103.0f, 103.6f)).a4;
      const double down =
          reach_equation(reach(Q - h, 300.0f, 280.0f, 100.0f, beta, 103.0f, 103.6f)).a4;
      EXPECT_NEAR(a3, (up - down) / (2.0 * h), 1e-2 * std::fabs(a3));
    }
  }
}

// Supercritical flow at both ends on a bed falling with the flow imposes uniform flow where
// the flow enters the reach; a change through critical flow in the flow's direction adds the
// jump terms (j = +1 when the upstream section is supercritical); a water surface falling
// upstream takes the weight 0.5.
TEST(ReachEquation, SpecialCases) {
  // Shallow sections: alpha Fr^2 above 1 at 30 ft2 and 1000 cfs.
  const Reach super = reach(1000.0, 30.0f, 30.0f, 100.0f, 1.0f, 100.3f, 100.8f);
  ASSERT_GE(super.u.aF, 1.0f);
  const auto uni = reach_equation(super);
  EXPECT_EQ(uni.a1, 0.0f);
  EXPECT_FLOAT_EQ(uni.a4, super.u.QQ / super.u.K2 - 0.5f / 500.0f);
  // Reversed flow on a bed rising downstream mirrors it at the downstream-numbered section.
  const Reach back = reach(-1000.0, 30.0f, 30.0f, 100.0f, 1.0f, 100.8f, 100.3f, 100.5f, 100.0f);
  const auto mirror = reach_equation(back);
  EXPECT_EQ(mirror.a2, 0.0f);
  EXPECT_FLOAT_EQ(mirror.a4, back.QQp / back.d.K2 + 0.5f / 500.0f);

  // Supercritical upstream, subcritical downstream: jump terms with j = +1 for Q > 0 only.
  Reach jump = reach(1000.0, 300.0f, 30.0f, 100.0f, 1.0f, 103.0f, 100.8f);
  ASSERT_GE(jump.u.aF, 1.0f);
  ASSERT_LT(jump.d.aF, 1.0f);
  Reach plain = jump;
  plain.u.aF = 0.99f;  // the same reach without the jump
  const auto with = reach_equation(jump);
  const auto without = reach_equation(plain);
  const float q = 3.0f / 0.3f;  // Dd / Du
  EXPECT_NEAR(with.a1 - without.a1, 0.5f * q - 0.75f + 0.25f / (q * q), 1e-3f);
  Reach reversed = reach(-1000.0, 300.0f, 30.0f, 100.0f, 1.0f, 103.0f, 100.8f);
  Reach reversed_plain = reversed;
  reversed_plain.u.aF = 0.99f;
  EXPECT_NEAR(reach_equation(reversed).a1 - reach_equation(reversed_plain).a1,
              -2.0f * (1.0f - 0.5f) * 500.0f * (reversed.d.kq - reversed_plain.d.kq), 1e-6f);

  // Weight: surface rising upstream uses BETA (1: upstream friction only), falling 0.5.
  const Reach rising = reach(800.0, 300.0f, 280.0f, 100.0f, 1.0f, 103.0f, 103.6f);
  EXPECT_FLOAT_EQ(reach_equation(rising).a1, 1.0f - rising.d.aF);
  const Reach falling = reach(800.0, 300.0f, 280.0f, 100.0f, 1.0f, 103.6f, 103.0f);
  EXPECT_FLOAT_EQ(reach_equation(falling).a1,
                  1.0f - falling.d.aF + 2.0f * 0.5f * -500.0f * falling.d.kq);
}

}  // namespace
}  // namespace corvala
