// Critical stages of the working sections against the closed forms of prismatic channels, and
// the Froude number of the profile routines.
#include "hydraulics/section/critcld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "hydraulics/section/profile_fixture.h"

namespace corvala {
namespace {

using testing::kGrav;
using testing::Prism;

class Critcld : public testing::ProfileModel {
 protected:
  // CRITCLD afresh on the loaded link, every section at discharge Q, its results cleared.
  void critical_at(float Q) {
    Model& m = model();
    search_afresh(Q);
    for (int32_t J = 1; J <= m.NSECW; ++J) m.WSEDC(J) = m.DC(J) = m.SEQNT(J) = m.SEQELEV(J) = -1.0f;
    CRITCLD(m);
  }
};

// Critical depth of a wide rectangle, (q^2/g)^(1/3), from a trickle to a flood, depths below
// the first trial stage of the search (0.05 ft above the bed, here below about 6 cfs) among
// them.
TEST_F(Critcld, WideRectangleFromTrickleToFlood) {
  constexpr double b = 100;
  for (const double Q : {0.5, 1.0, 2.0, 5.0, 6.0, 10.0, 50.0, 100.0, 500.0, 1000.0, 5000.0}) {
    SCOPED_TRACE("Q = " + std::to_string(Q));
    reset();
    loaded_link(3, 500.0f, {b, 0, 0.03}, static_cast<float>(Q), 0.001f, 1.0f);
    critical_at(static_cast<float>(Q));
    Model& m = model();
    const double yc = std::cbrt((Q / b) * (Q / b) / kGrav);
    for (int32_t J = 1; J <= 3; ++J) {
      // The search stops at 1 % of Fr^2, or at a stage bracket of 0.01 ft (1e-4 ft below its
      // first trial stage).
      EXPECT_NEAR(m.DC(J), yc, 0.004 * yc + (yc < 0.05 ? 1e-4 : 0.005)) << J;
      EXPECT_EQ(m.DC(J), m.WSEDC(J) - m.Z(J));
      // The sequent values of a section start at critical flow.
      EXPECT_EQ(m.SEQNT(J), m.DC(J));
      EXPECT_EQ(m.SEQELEV(J), m.WSEDC(J));
    }
  }
}

// Where the section's strips have different velocities the energy coefficient enters the
// critical condition: alpha Q^2 T / (g A^3) = 1.
TEST_F(Critcld, TrapezoidWithTheEnergyCoefficientOfItsStrips) {
  const Prism shape{10, 2, 0.035};
  for (const float Q : {300.0f, 2000.0f}) {
    SCOPED_TRACE(Q);
    reset();
    loaded_link(3, 500.0f, shape, Q, 0.001f, 3.0f);
    critical_at(Q);
    const double yc = shape.critical_depth(Q);
    for (int32_t J = 1; J <= 3; ++J) EXPECT_NEAR(model().DC(J), yc, 0.004 * yc) << J;
  }
}

// Without discharge there is no critical flow: the critical stage is the section's lowest
// point, and the table says so.
TEST_F(Critcld, NoDischargeGivesCriticalDepthZeroAtTheBed) {
  loaded_link(3, 500.0f, {20, 0, 0.03}, 400.0f, 0.001f, 4.0f);
  Model& m = model();
  m.IPRT = 1;
  critical_at(0.0f);
  for (int32_t J = 1; J <= 3; ++J) {
    EXPECT_EQ(m.WSEDC(J), m.WSEMIN(J));
    EXPECT_EQ(m.DC(J), 0.0f);
    EXPECT_EQ(m.SEQELEV(J), m.WSEMIN(J));
  }
  EXPECT_NE(listing().find("NO DISCHARGE AT SECTION    3: CRITICAL DEPTH 0 AT THE BED"),
            std::string::npos)
      << listing();
}

// Q / (A sqrt(g D / alpha)); no discharge gives 0, and an energy coefficient that is not
// positive (a dry evaluation) counts as 1.
TEST_F(Critcld, ProfileFroudeNumber) {
  Model& m = model();
  m.GRAV = 32.2f;
  struct Case {
    float Q, A, D, alpha, want;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float g = 32.2f;
  const Case cases[] = {
      {400.0f, 100.0f, 5.0f, 1.0f, 400.0f / (100.0f * std::sqrt(g * 5.0f))},
      {400.0f, 100.0f, 5.0f, 1.21f, 400.0f / (100.0f * std::sqrt(g * 5.0f / 1.21f))},
      {400.0f, 100.0f, 5.0f, 0.0f, 400.0f / (100.0f * std::sqrt(g * 5.0f))},
      {400.0f, 100.0f, 5.0f, nan, 400.0f / (100.0f * std::sqrt(g * 5.0f))},
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {10.0f, 0.0f, 0.0f, 0.0f, std::numeric_limits<float>::infinity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Q " + std::to_string(c.Q) + ", alpha " + std::to_string(c.alpha));
    EXPECT_FLOAT_EQ(profile_froude(m, c.Q, c.A, c.D, c.alpha), c.want);
  }
}

}  // namespace
}  // namespace corvala
