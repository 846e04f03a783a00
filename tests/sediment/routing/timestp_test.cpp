// The bed composition of a stream tube condensed from the section points: the bed length
// each wetted point stands for, points on a tube boundary, the water line, the active-layer
// thickness of each section, and the first step's initialisation.
#include "sediment/routing/timestp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/model_fixture.h"

namespace corvala {
namespace {

class TubeComposition : public testing::SharedModel {
 protected:
  // Link 1 of two sections; working section 1 holds five points at stations 0..40 ft with
  // elevations 105, 100, 99, 100, 105 and a water surface at 102. Two classes; the points'
  // class-1 fractions are 0.2, 0.5, 0.8 for the three lower points, their active layers
  // 0.5 ft thick. Active-layer coefficients 2 (network section 2 = working 1) and 3.
  Model& section() {
    Model& m = fresh(Release::v38);
    m.CURLINK = 1;
    m.II(1) = m.NSECW = 2;
    m.NFRAC = 2;
    m.nstube = 1;
    m.DD(2) = 0.01f;
    m.ALTSEC(2, 1) = 2.0f;
    m.ALTSEC(1, 1) = 3.0f;
    const float s[] = {0, 10, 20, 30, 40}, z[] = {105, 100, 99, 100, 105};
    m.BOTTOM(1, 1) = 5.0f;
    m.CROSLOC(1, 2) = 0.0f;
    m.BOTTOM(1, 2) = m.BOTTOM(1, 8) = 99999.0f;
    m.CROSLOC(1, 8) = 41.0f;
    for (int32_t i = 0; i < 5; ++i) {
      m.CROSLOC(1, i + 3) = s[i];
      m.BOTTOM(1, i + 3) = z[i];
      const float f = i == 1 ? 0.2f : i == 2 ? 0.5f : i == 3 ? 0.8f : 0.35f;
      m.PNN(1, i + 3, 1) = f;
      m.PNN(1, i + 3, 2) = 1.0f - f;
      for (int32_t k = 1; k <= 2; ++k) {
        m.TKAN(1, i + 3, k) = 0.5f * m.PNN(1, i + 3, k);
        m.TKIN(1, i + 3, k) = 0.1f * m.PNN(1, i + 3, k);
      }
    }
    m.WSE(1) = 102.0f;
    m.P(1, 1) = 0.3f;
    m.P(1, 2) = 0.7f;
    m.YLOC(1, 1) = -5.0f;
    m.YLOC(1, 2) = 20.0f;
    m.YLOC(1, 3) = 45.0f;
    return m;
  }
};

// Bed lengths: a segment between wetted points is shared in halves, sqrt(101) long; the bank
// segments up to the water line are sqrt(4^2 + 2^2) = sqrt(20).
TEST_F(TubeComposition, WeightsOfWettedPointsInsideATube) {
  const float half = 0.5f * std::sqrt(101.0f), bank = std::sqrt(20.0f), seg = std::sqrt(101.0f);
  struct Case {
    const char* what;
    float left, right, ws;  // tube boundaries, water surface
    float w4, w5, w6;       // weights of the points at 10, 20, 30 ft
  };
  const Case cases[] = {
      {"tube around all points", -5.0f, 45.0f, 102.0f, half + bank, 2 * half, half + bank},
      // A boundary on the middle point: the outer point takes the whole segment up to it,
      // the middle point counts in both tubes with the half on its side.
      {"left tube ending on a point", -5.0f, 20.0f, 102.0f, seg + bank, half, 0.0f},
      {"right tube starting on a point", 20.0f, 45.0f, 102.0f, 0.0f, half, seg + bank},
      // A boundary between two points: the inner point takes the bed up to the boundary.
      {"boundary between points", -5.0f, 15.0f, 102.0f, std::sqrt(25.0f + 0.25f) + bank, 0.0f,
       0.0f},
      // Points exactly at the water surface weigh nothing.
      {"water at the side points", -5.0f, 45.0f, 100.0f, 0.0f, 2 * seg, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = section();
    m.YLOC(1, 1) = c.left;
    m.YLOC(1, 2) = c.right;
    m.WSE(1) = c.ws;
    tube_composition(m, 1, 1);
    const float W = c.w4 + c.w5 + c.w6;
    const float p1 = (c.w4 * 0.2f + c.w5 * 0.5f + c.w6 * 0.8f) / W;
    EXPECT_NEAR(m.PN(1, 1), p1, 1e-6f);
    EXPECT_NEAR(m.PN(1, 2), 1.0f - p1, 1e-6f);
    // The active layer takes the section's own thickness, 2 x 0.01 ft; the inactive layer is
    // the weighted mean.
    EXPECT_NEAR(m.TKA(1, 1) + m.TKA(1, 2), 0.02f, 1e-8f);
    EXPECT_NEAR(m.TKI(1, 1), 0.1f * p1, 1e-7f);
    EXPECT_FLOAT_EQ(m.ALTHK, 0.02f);
  }
}

// A tube with no wetted point, or a section without points, takes the section's fractions
// and a full active layer.
TEST_F(TubeComposition, TubeWithoutWettedBedTakesTheSectionFractions) {
  for (float points : {5.0f, 0.0f}) {
    Model& m = section();
    m.BOTTOM(1, 1) = points;
    m.WSE(1) = points > 0.0f ? 95.0f : 102.0f;
    tube_composition(m, 1, 1);
    EXPECT_FLOAT_EQ(m.PN(1, 1), 0.3f);
    EXPECT_FLOAT_EQ(m.TKA(1, 2), 0.02f * 0.7f);
    EXPECT_FLOAT_EQ(m.TKI(1, 1), 0.0f);
  }
}

// Each section has its own active-layer thickness (coefficient x coarsest diameter).
TEST_F(TubeComposition, ActiveLayerThicknessOfEachSection) {
  Model& m = section();
  EXPECT_FLOAT_EQ(active_layer_thickness(m, 1), 0.02f);
  EXPECT_FLOAT_EQ(active_layer_thickness(m, 2), 0.03f);
}

// Coincident stations are moved apart once; a second pass changes nothing more. A flat
// segment keeps its elevations: lowering a point would take away bed that no load carries.
TEST_F(TubeComposition, FlatSegmentSeparatedOnce) {
  Model& m = section();
  m.BOTTOM(1, 6) = 99.0f;  // the point at 30 ft level with the middle point
  const float weight_sum_before = m.BOTTOM(1, 5) + m.BOTTOM(1, 6);
  tube_composition(m, 1, 1);
  EXPECT_EQ(m.BOTTOM(1, 5), 99.0f);
  EXPECT_EQ(m.BOTTOM(1, 6), 99.0f);
  EXPECT_EQ(m.BOTTOM(1, 5) + m.BOTTOM(1, 6), weight_sum_before);
  EXPECT_FLOAT_EQ(m.CROSLOC(1, 2), -0.001f);  // the left wall left of the first point
  tube_composition(m, 1, 1);
  EXPECT_EQ(m.BOTTOM(1, 5), 99.0f);
  EXPECT_FLOAT_EQ(m.CROSLOC(1, 2), -0.001f);
}

// The first step sets the points from the section's fractions once; a later tube of that
// step starts from the section's bed without resetting what the tubes before it wrote back.
TEST_F(TubeComposition, FirstStepInitialisesThePointsOnce) {
  Model& m = section();
  m.P(1, 1) = 0.6f;  // fractions summing to 2: normalised
  m.P(1, 2) = 1.4f;
  first_step_composition(m, 1, true);
  for (int32_t p = 1; p <= 7; ++p) {
    EXPECT_FLOAT_EQ(m.PNN(1, p, 1), 0.3f);
    EXPECT_FLOAT_EQ(m.TKAN(1, p, 2), 0.02f * 0.7f);
    EXPECT_FLOAT_EQ(m.TKIN(1, p, 1), 0.0f);
  }
  EXPECT_FLOAT_EQ(m.P(1, 1), 0.3f);
  m.PNN(1, 4, 1) = 0.9f;  // written back by the first tube
  m.PN(1, 1) = m.TKA(1, 1) = m.TKI(1, 1) = 0.5f;
  first_step_composition(m, 1, false);
  EXPECT_FLOAT_EQ(m.PNN(1, 4, 1), 0.9f);
  EXPECT_FLOAT_EQ(m.PN(1, 1), 0.3f);
  EXPECT_FLOAT_EQ(m.TKA(1, 1), 0.02f * 0.3f);
  EXPECT_FLOAT_EQ(m.TKI(1, 1), 0.0f);
}

}  // namespace
}  // namespace corvala
