// One tube of a sub-step: the bed change reaches the wetted points of the tube, the new
// composition reaches the wetted points only, and a fixed bed keeps both.
#include "sediment/routing/tubelod.h"

#include <gtest/gtest.h>

#include "routing_fixture.h"

namespace corvala::testing {
namespace {

class Tubelod : public RoutingLink {
 protected:
  // An overloaded link of three sections with the six-point geometry; every point starts
  // with a marker composition.
  Model& overloaded() {
    Model& m = link(3);
    for (int32_t J = 1; J <= 3; ++J) {
      set_points(m, J);
      for (int32_t p = 1; p <= 8; ++p) {
        for (int32_t k = 1; k <= 2; ++k) m.PNN(J, p, k) = 0.5f;
      }
    }
    for (int32_t k = 1; k <= 2; ++k) {
      m.SEDIN(1, k, kLink) = 2.0f * static_cast<float>(kCapacityVolume[k - 1]);
    }
    return m;
  }
};

TEST_F(Tubelod, DepositRaisesTheWettedPointsAndTakesTheirComposition) {
  Model& m = overloaded();
  TUBELOD(m, 1);
  const float be = m.BE(1);
  EXPECT_NEAR(be, 0.0176161f, 2e-6);  // data/exner_reference.py
  const float before[6] = {105.0f, 100.0f, 98.0f, 98.5f, 100.0f, 106.0f};
  for (int32_t i = 0; i < 6; ++i) {
    const bool wet = before[i] < 103.0f;
    EXPECT_FLOAT_EQ(m.BOTTOM(1, i + 3), wet ? before[i] + be : before[i]) << i;
    EXPECT_FLOAT_EQ(m.BOTTOM(2, i + 3), before[i]) << i;
    EXPECT_EQ(m.PNN(1, i + 3, 1), wet ? m.PN(1, 1) : 0.5f) << i;
    if (wet) {
      EXPECT_EQ(m.TKIN(1, i + 3, 2), m.TKI(1, 2)) << i;
    }
  }
  for (int32_t J = 1; J <= 3; ++J) EXPECT_TRUE(m.ICHANGE(J) == "DEPTH");
}

TEST_F(Tubelod, FixedBedKeepsPointsAndCompositionButRoutes) {
  Model& m = overloaded();
  m.FIXBED = 1;
  TUBELOD(m, 1);
  // The fixed bed books no change beyond single-precision noise: the load passes on.
  EXPECT_NEAR(m.BE(1), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m.BOTTOM(1, 4), 100.0f);
  EXPECT_EQ(m.PNN(1, 4, 1), 0.5f);
  EXPECT_GT(m.SEDOUT(1, 1, kLink), 0.0f);
}

}  // namespace
}  // namespace corvala::testing
