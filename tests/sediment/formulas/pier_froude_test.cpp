// The Froude-number pier-scour methods against values worked out independently
// (data/pier_reference.py), their caps, the armouring factor, and how far the forms the
// model keeps lie from the published relations they were taken from.
#include "sediment/formulas/pier_froude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sediment/formulas/pier_fixture.h"

namespace corvala {
namespace {

using namespace pier_test;

constexpr Row kRows[] = {
    {11, 0, 0, 0, 0, 8.60266308f},   {11, 0, 1, 1, 1, 10.5620649f},
    {11, 0, 2, 2, 0, 4.88959069f},   {11, 0, 3, 3, 1, 11.7941803f},
    {11, 1, 0, 3, 1, 0.0844442659f}, {11, 1, 1, 2, 0, 0.0636893478f},
    {11, 1, 2, 1, 1, 0.0566040633f}, {11, 1, 3, 0, 0, 0.0638181254f},
    {17, 0, 0, 0, 0, 13.3059414f},   {17, 0, 1, 1, 1, 9.32703995f},
    {17, 0, 2, 2, 0, 3.46204571f},   {17, 0, 3, 3, 1, 12.7864128f},
    {17, 1, 0, 3, 1, 0.0627100034f}, {17, 1, 1, 2, 0, 0.0674447921f},
    {17, 1, 2, 1, 1, 0.0261461352f}, {17, 1, 3, 0, 0, 0.157443792f},
};

class PierFroude : public PierCall {
 protected:
  // The armouring factor and Froude number of the last "ak4=" record.
  std::pair<float, float> ak4() {
    for (const std::string& l : lines(kEchoLog)) {
      if (l.rfind(" ak4=", 0) != 0) continue;
      const std::size_t f = l.find("fr1=");
      return {std::stof(l.substr(5, f - 5)), std::stof(l.substr(f + 4))};
    }
    ADD_FAILURE() << "no ak4= record";
    return {0.0f, 0.0f};
  }
};

TEST_F(PierFroude, DepthsAgainstIndependentValues) {
  for (const Row& r : kRows) {
    Model& m = call(r.deck, r.tube, r.pier, r.bed);
    run(m, r.code);
    expect_depth(m.YSE(kI), r.yse,
                 "code " + std::to_string(r.code) + " deck " + std::to_string(r.deck) + " tube " +
                     std::to_string(r.tube));
    EXPECT_EQ(count("Dp="), 1);
    EXPECT_EQ(count("ak4="), r.code == 17 ? 1 : 0);
    if (r.code == 17) {
      // Armouring only on a coarse bed (the gravel, as its sizes are held); always in [0.4, 1].
      const float K4 = ak4().first;
      EXPECT_GE(K4, 0.4f);
      EXPECT_LE(K4, 1.0f);
      if (r.bed == 0) {
        EXPECT_EQ(K4, 1.0f);
      }
      if (r.bed == 1) {
        EXPECT_LT(K4, 1.0f);
      }
    }
    SetUp();
  }
}

TEST_F(PierFroude, CapByFroudeNumber) {
  // English deck, a 1 ft square pier head on in 20 ft of water: both methods exceed three
  // pier widths, so the cap decides: 2.4 Dp up to Fr = 0.8 exactly, 3 Dp above.
  for (const int32_t code : {11, 17}) {
    Model& m = call(1, 0, 0, 2);
    m.NSCDIV = 1;
    m.WIDTH_BRIDGE(kRecord) = 1.0;
    m.WBRI(kRecord) = 1.0;
    m.ANG11(kRecord) = 0.0;
    m.HYDRAST(kI, kJ) = 20.0f;
    const float root = std::sqrt(9.81f / 0.3048f * 20.0f);  // gravity in ft/s2
    float V = 0.8f * root;
    while (V / root > 0.8f) V = std::nextafter(V, 0.0f);
    while (V / root < 0.8f) V = std::nextafter(V, 100.0f);
    ASSERT_EQ(V / root, 0.8f);
    m.VELST(kI, kJ) = V;
    run(m, code);
    EXPECT_FLOAT_EQ(m.YSE(kI), 2.4f) << code;
    m.VELST(kI, kJ) = std::nextafter(V, 100.0f);
    run(m, code);
    EXPECT_FLOAT_EQ(m.YSE(kI), 3.0f) << code;
    SetUp();
  }
}

TEST_F(PierFroude, ModifiedCsuAgainstThePublishedRelation) {
  // The published relation ys = 2 y K1 K2 K3 (a/y)^0.65 Fr^0.43 with K2 = (cos t + L/a
  // sin t)^0.65, for a 2 m by 8 m pier in 4 m of water at 2.5 m/s, K1 = K3 = 1.1, on sand
  // (no armouring). Head on the kept form is the published one; at an angle it takes the
  // projected width and the full angle factor, and lies 47 % (15 deg) and 56 % (30 deg) above.
  struct Case {
    float theta, published, modelled;
  };
  const Case cases[] = {
      {0.0f, 4.155931f, 4.155931f},
      {15.0f, 6.523902f, 9.605769f},
      {30.0f, 8.23949f, 12.88537f},
  };
  for (const Case& c : cases) {
    Model& m = call(0, 0, 0, 0);
    m.HYDRAST(kI, kJ) = 4.0f / 0.3048f;
    m.VELST(kI, kJ) = 2.5f / 0.3048f;
    m.WIDTH_BRIDGE(kRecord) = 2.0;
    m.WBRI(kRecord) = 8.0;
    m.ANG11(kRecord) = c.theta;
    m.FKS11(kRecord) = 1.1;
    run(m, 17);
    const float ys = m.UFAC * m.YSE(kI);
    EXPECT_NEAR(ys, c.modelled, 2e-5f * c.modelled) << c.theta;
    if (c.theta == 0.0f) {
      EXPECT_NEAR(ys, c.published, 2e-5f * c.published);
    }
    if (c.theta > 0.0f) {
      EXPECT_GT(ys / c.published, 1.4f) << c.theta;
    }
  }
}

TEST_F(PierFroude, FroehlichAgainstThePublishedRelation) {
  // Published: 0.32 phi a'^0.62 y^0.47 Fr^0.22 d50^-0.09 + a, homogeneous in its units.
  // The kept form raises 0.32 to the power K1: with phi = K1 = 1 it is the published
  // relation on both decks (d50 and gravity in the deck's unit); with K1 = 1.3 the
  // coefficient is 0.32^1.3 instead of 0.416.
  struct Case {
    float K1;
    int32_t metric;
    float published, modelled;
  };
  const Case cases[] = {
      {1.0f, 1, 3.509617f, 3.509617f},
      {1.0f, 0, 11.51449f, 11.51449f},
      {1.3f, 1, 3.962502f, 3.072536f},
      {1.3f, 0, 13.00034f, 10.0805f},
  };
  for (const Case& c : cases) {
    Model& m = call(c.metric ? 0 : 1, 0, 0, 0);
    m.NSCDIV = 1;
    const float u = c.metric ? 1.0f : 0.3048f;
    m.HYDRAST(kI, kJ) = 4.0f / 0.3048f;
    m.VELST(kI, kJ) = 2.5f / 0.3048f;
    m.WIDTH_BRIDGE(kRecord) = 2.0 / u;
    m.WBRI(kRecord) = 8.0 / u;
    m.ANG11(kRecord) = 0.0;
    m.FKS11(kRecord) = c.K1;
    run(m, 11);
    const float ys = m.UFAC * m.YSE(kI);
    EXPECT_NEAR(ys, c.modelled, 2e-5f * c.modelled) << c.K1 << " " << c.metric;
    if (c.K1 == 1.0f) {
      EXPECT_NEAR(ys, c.published, 2e-5f * c.published);
    }
  }
}

}  // namespace
}  // namespace corvala
