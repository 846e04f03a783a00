// Sequent stage of a hydraulic jump against the momentum balance of a rectangle, and the
// cases where a section takes its sequent values from critical flow or from its neighbour.
#include "hydraulics/section/sequent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/profile_fixture.h"

namespace corvala {
namespace {

using testing::kGrav;

// A steep 20-ft rectangle at 1000 cfs (critical depth 4.27 ft), loaded; the jump is looked
// for at working section I = 2, coming from J = 1.
class Sequent : public testing::ProfileModel {
 protected:
  static constexpr double kB = 20, kQ = 1000;
  static constexpr int32_t I = 2, J = 1;

  void SetUp() override {
    ProfileModel::SetUp();
    loaded_link(3, 100.0f, {kB, 0, 0.015}, static_cast<float>(kQ), 0.02f, 2.0f);
  }
  // Section I at depth y, evaluated there as the step before SEQUENT leaves it.
  void stage_at(float y) {
    Model& m = model();
    m.WSE(I) = m.Z(I) + y;
    float A, R, D, W, K;
    GEOMTRY(m, I, A, R, D, W, K, m.WSE(I));
    m.AREA1 = A;
  }
  // The depth after the jump from depth y1: y1/2 ((1 + 8 Fr1^2)^(1/2) - 1).
  static double after_jump(double y1) {
    const double q = kQ / kB;
    const double Fr2 = q * q / (kGrav * y1 * y1 * y1);
    return 0.5 * y1 * (std::sqrt(1 + 8 * Fr2) - 1);
  }
};

// The momentum Q^2/(g A) + A ybar is the same on both sides of a jump, which for a rectangle
// gives the depth after it in closed form. With a control at J the top of the
// search bracket is lower, but still above the sequent stage.
TEST_F(Sequent, RectangleAfterTheJumpByTheMomentumBalance) {
  struct Case {
    float y1;
    int32_t control_at_j;
  };
  const Case cases[] = {{1.0f, 0}, {2.0f, 0}, {3.0f, 0}, {3.8f, 0}, {2.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y1);
    Model& m = model();
    stage_at(c.y1);
    m.ISWITCH(J) = c.control_at_j;
    m.WSE(J) = m.WSE(I) + 5.0f;
    SEQUENT(m, I, J);
    // The bisection stops where the momentum is within 0.05 or its step is 0.05 ft.
    EXPECT_NEAR(m.SEQNT(I), after_jump(c.y1), 0.05);
    EXPECT_EQ(m.SEQNT(I), m.SEQELEV(I) - m.Z(I));
  }
}

// A stage within 0.05 ft of critical is its own sequent (the critical values); a stage just
// below that of the section it came from takes that section's values, unless that section
// is a control.
TEST_F(Sequent, CriticalFlowAndTheNeighboursValues) {
  Model& m = model();
  const float near_critical = m.WSEDC(I) - 0.04f - m.Z(I);
  stage_at(near_critical);
  SEQUENT(m, I, J);
  EXPECT_EQ(m.SEQNT(I), m.DC(I));
  EXPECT_EQ(m.SEQELEV(I), m.WSEDC(I));

  stage_at(2.0f);
  m.ISWITCH(J) = 0;
  m.WSE(J) = m.WSE(I) + 0.03f;
  m.SEQNT(J) = 7.5f;
  m.SEQELEV(J) = 123.0f;
  SEQUENT(m, I, J);
  EXPECT_EQ(m.SEQNT(I), 7.5f);
  EXPECT_EQ(m.SEQELEV(I), 123.0f);

  m.ISWITCH(J) = 1;
  SEQUENT(m, I, J);
  EXPECT_NEAR(m.SEQNT(I), after_jump(2.0), 0.05);
}

}  // namespace
}  // namespace corvala
