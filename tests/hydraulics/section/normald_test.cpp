// Normal stages of the working sections against Manning's closed form, the sections without a
// normal depth, and the regime check of the control sections.
#include "hydraulics/section/normald.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hydraulics/section/profile_fixture.h"

namespace corvala {
namespace {

using testing::kGrav;

class Normald : public testing::ProfileModel {
 protected:
  // NORMALD afresh on the loaded link, every section at discharge Q, its results cleared.
  void normal_at(float Q) {
    Model& m = model();
    search_afresh(Q);
    for (int32_t J = 1; J <= m.NSECW; ++J) m.WSEDN(J) = m.DN(J) = m.FROUDEN(J) = -1.0f;
    NORMALD(m);
  }
  void no_controls() {
    Model& m = model();
    for (int32_t J = 1; J <= m.NSECW; ++J) m.ISWITCH(J) = 0;
  }
};

// Normal depth of a wide rectangle by Manning, (Q n / (1.486 b S0^(1/2)))^(3/5) (its bed strip
// has hydraulic radius = depth), from a trickle to a flood, depths below the first trial stage
// of the search (0.05 ft above the bed, here below about 1 cfs) among them.
TEST_F(Normald, WideRectangleFromTrickleToFlood) {
  constexpr double b = 100, n = 0.03, S0 = 0.001;
  for (const double Q : {0.5, 1.0, 2.0, 5.0, 6.0, 10.0, 50.0, 100.0, 500.0, 1000.0, 5000.0}) {
    SCOPED_TRACE("Q = " + std::to_string(Q));
    reset();
    const double yn = std::pow(Q * n / (1.486 * b * std::sqrt(S0)), 0.6);
    loaded_link(3, 500.0f, {b, 0, n}, static_cast<float>(Q), static_cast<float>(S0),
                static_cast<float>(yn));
    no_controls();
    normal_at(static_cast<float>(Q));
    Model& m = model();
    for (int32_t J = 1; J <= 3; ++J) {
      // The search stops at 0.01 cfs, or at a stage bracket of 0.01 ft (1e-4 ft below its
      // first trial stage).
      EXPECT_NEAR(m.WSEDN(J) - m.Z(J), yn, 0.006 / Q * yn + (yn < 0.05 ? 1e-4 : 0.005)) << J;
      EXPECT_EQ(m.DN(J), m.WSEDN(J) - m.Z(J));
      // The Froude number of the rectangle at that depth, q / (g y^3)^(1/2) (within the
      // stage of the search's last evaluation).
      const double y = m.DN(J);
      const double Fr = Q / b / std::sqrt(kGrav * y * y * y);
      EXPECT_NEAR(m.FROUDEN(J), Fr, 0.02 * Fr) << J;
    }
  }
}

// A flat or adverse bed has no normal depth (sentinel values); a section without discharge
// has uniform flow of depth 0, at its lowest point.
TEST_F(Normald, SectionsWithoutNormalFlow) {
  struct Case {
    const char* name;
    float S0, Q;
    float WSEDN, DN, FROUDEN;  // NaN: the section's lowest point
  };
  const float bed = std::nanf("");
  const Case cases[] = {
      {"flat bed", 0.0f, 400.0f, 99999.0f, 999.9f, 0.001f},
      {"adverse bed", -0.001f, 400.0f, 99999.0f, 999.9f, 0.001f},
      {"no discharge", 0.001f, 0.0f, bed, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    loaded_link(3, 500.0f, {20, 0, 0.03}, 400.0f, 0.001f, 5.0f);
    no_controls();
    Model& m = model();
    for (int32_t J = 1; J <= 3; ++J) m.S0(J) = c.S0;
    normal_at(c.Q);
    for (int32_t J = 1; J <= 3; ++J) {
      EXPECT_EQ(m.WSEDN(J), std::isnan(c.WSEDN) ? m.WSEMIN(J) : c.WSEDN) << J;
      EXPECT_EQ(m.DN(J), c.DN) << J;
      EXPECT_EQ(m.FROUDEN(J), c.FROUDEN) << J;
      if (c.S0 <= 0.0f) {
        EXPECT_EQ(m.ALPHA1(J), 1.0f) << J;
      }
    }
  }
}

// A given stage holds only where it controls the flow: supercritical at the upstream end
// (working section 1), subcritical at the outlet; any other control section is put at
// critical flow.
TEST_F(Normald, ControlSectionsKeepTheirStageOnlyInTheirRegime) {
  // 20-ft rectangle at 400 cfs: critical depth 2.32 ft, normal depth about 4.6 ft.
  constexpr double b = 20, Q = 400;
  struct Case {
    const char* name;
    int32_t J;
    float depth;
    bool kept;
  };
  const Case cases[] = {
      {"outlet, subcritical", 3, 4.0f, true},
      {"outlet, supercritical", 3, 1.5f, false},
      {"upstream end, supercritical", 1, 1.5f, true},
      {"upstream end, subcritical", 1, 4.0f, false},
      {"interior", 2, 4.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    loaded_link(3, 500.0f, {b, 0, 0.03}, static_cast<float>(Q), 0.001f, 5.0f);
    no_controls();
    Model& m = model();
    m.ISWITCH(c.J) = 1;
    const float given = m.Z(c.J) + c.depth;
    m.WSE(c.J) = given;
    normal_at(static_cast<float>(Q));
    if (c.kept) {
      const double y = c.depth;
      EXPECT_EQ(m.WSE(c.J), given);
      EXPECT_NEAR(m.FROUDEN(c.J), Q / b / std::sqrt(kGrav * y * y * y), 1e-4);
    } else {
      EXPECT_EQ(m.WSE(c.J), m.WSEDC(c.J) + 0.001f);
      EXPECT_EQ(m.FROUDEN(c.J), 1.0f);
    }
  }
}

}  // namespace
}  // namespace corvala
