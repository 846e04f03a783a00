// The unsteady link sweep and its back-substitution: for any pair of end-node corrections,
// the corrections carried along the link satisfy both linearised equations of every reach.
#include "hydraulics/network/links1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hydraulics/network/coeff.h"
#include "hydraulics/network/links2.h"
#include "hydraulics/network/unsteady_fixture.h"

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

}  // namespace
}  // namespace corvala
