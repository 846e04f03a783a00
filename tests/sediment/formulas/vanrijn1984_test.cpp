// van Rijn's bed load and total load against values worked out independently
// (data/vanrijn1984_reference.py), the tube values left in English units on every path out,
// the bands and limits of the relations, and tubes the relations leave without a load.
#include "sediment/formulas/vanrijn1984.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "hydraulics/section/dist.h"
#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// The mountain torrent's stages are far past 25: no bed forms, and the grain roughness alone
// sets the transport stage.
constexpr Reference kReference[] = {
    {6,
     0,
     {21.65069f, 43.30138f, 64.95208f, 64.95208f, 86.60277f, 64.95208f, 51.96166f, 34.64111f}},
    {6,
     1,
     {0.03082386f, 0.06164773f, 0.09247159f, 0.09247159f, 0.1232955f, 0.09247159f, 0.07397727f,
      0.04931818f}},
    {6,
     2,
     {149.9482f, 299.8964f, 449.8447f, 449.8447f, 599.7929f, 449.8447f, 359.8757f, 239.9171f}},
    {6, 3, {1.33103f, 2.66206f, 3.993091f, 3.993091f, 5.324121f, 3.993091f, 3.194472f, 2.129648f}},
    {5, 0, {45.87468f, 91.74935f, 137.624f, 137.624f, 183.4987f, 137.624f, 110.0992f, 73.39948f}},
    {5,
     1,
     {0.06212946f, 0.1242589f, 0.1863884f, 0.1863884f, 0.2485178f, 0.1863884f, 0.1491107f,
      0.09940713f}},
    {5, 2, {542.7232f, 1085.446f, 1628.17f, 1628.17f, 2170.893f, 1628.17f, 1302.536f, 868.3571f}},
    {5, 3, {2.9093f, 5.818599f, 8.727899f, 8.727899f, 11.6372f, 8.727899f, 6.982319f, 4.654879f}},
};

// A sand bed in the three finest classes (median 0.375 mm): D* between 10 and 20, suspended
// grains between 0.1 and 1 mm, classes absent from the bed carry nothing.
constexpr float kSand[kClasses] = {0.3f, 0.4f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr Reference kSandReference[] = {
    {6, 1, {4.951343f, 6.60179f, 4.951343f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {6, 3, {43.60094f, 58.13459f, 43.60094f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {5, 1, {18.87016f, 25.16021f, 18.87016f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {5, 3, {120.3591f, 160.4787f, 120.3591f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
};

class VanRijn : public BedLoadTube {
 protected:
  static Model& sand_tube(int32_t state) {
    Model& m = tube(kTubes[state]);
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.FB(k) = kSand[k - 1];
      m.PN(kSection, k) = kSand[k - 1];
    }
    return m;
  }
};

TEST_F(VanRijn, CapacitiesAgainstIndependentValues) {
  expect_table(kReference, 2e-5f);
  SCOPED_TRACE("sand");
  FormulaTube::expect_table(
      kSandReference, [](int32_t state) -> Model& { return sand_tube(state); }, 2e-5f, 1e-6f);
}

// The relations run in SI units; the tube values, the viscosity and the median size are in
// English units again after the call, whichever way it ends.
TEST_F(VanRijn, TubeValuesInEnglishUnitsOnEveryPathOut) {
  struct Case {
    const char* what;
    int32_t state;
    float V, S, SGRAV;
  };
  const Case cases[] = {
      {"loads", 0, 5.0f, 4e-3f, 2.65f},
      {"below the threshold", 2, 0.01f, 1e-5f, 2.65f},
      {"still water", 0, 0.0f, 4e-3f, 2.65f},
      {"no slope", 0, 5.0f, 0.0f, 2.65f},
      {"no submerged weight", 0, 5.0f, 4e-3f, 1.0f},
  };
  for (const Case& c : cases) {
    for (const int32_t code : {5, 6}) {
      Model& m = tube(kTubes[c.state]);
      m.VTUBE = c.V;
      m.SFTUBE = c.S;
      m.SGRAV = c.SGRAV;
      const float A = m.ATUBE, R = m.RTUBE, V = m.VTUBE, W = m.WTUBE, S = m.SFTUBE;
      const float nu = m.VISCW;  // FALLVEL's, for the temperature of the tube
      float D90 = 0.0f;
      DIST(m, D90, kSection);
      const float D50 = m.D50(kSection), D16 = m.D16S, D84 = m.D84S;
      m.D50(kSection) = 1.0f;  // stale: the routine takes the bed's own
      run(m, code);
      EXPECT_EQ(m.ATUBE, A) << c.what;
      EXPECT_EQ(m.RTUBE, R) << c.what;
      EXPECT_EQ(m.VTUBE, V) << c.what;
      EXPECT_EQ(m.WTUBE, W) << c.what;
      EXPECT_EQ(m.SFTUBE, S) << c.what;
      EXPECT_EQ(m.VISCW, nu) << c.what;
      EXPECT_EQ(m.D50(kSection), D50) << c.what;
      EXPECT_EQ(m.D16S, D16) << c.what;
      EXPECT_EQ(m.D84S, D84) << c.what;
      for (int32_t k = 1; k <= kClasses; ++k) {
        EXPECT_TRUE(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f) << c.what << " class " << k;
      }
    }
  }
}

// A radius that is not positive is taken as 0.1 m and left so, in ft.
TEST_F(VanRijn, RadiusReplacedByATenthOfAMetre) {
  for (const float R : {0.0f, -3.0f}) {
    for (const int32_t code : {5, 6}) {
      Model& m = tube(kTubes[1]);
      m.RTUBE = R;
      run(m, code);
      EXPECT_FLOAT_EQ(m.RTUBE, 0.1f / 0.3048f) << R;
      for (int32_t k = 1; k <= kClasses; ++k) {
        EXPECT_TRUE(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f) << R << " class " << k;
      }
    }
  }
}

// Still water and flows at or below the threshold of motion carry nothing, bed load or
// suspended; just above it both members carry a load.
TEST_F(VanRijn, NothingAtOrBelowTheThreshold) {
  struct Case {
    const char* what;
    float V, S;
    bool moves;
  };
  const Case cases[] = {
      {"still water", 0.0f, 4e-3f, false},
      {"no slope", 0.0f, 0.0f, false},
      {"sluggish", 0.05f, 1e-5f, false},
      {"steep and slow", 0.2f, 4e-3f, false},  // the shear of the slope is no grain's
      {"sand river", 3.0f, 1e-3f, true},
  };
  for (const Case& c : cases) {
    for (const int32_t code : {5, 6}) {
      Model& m = sand_tube(0);
      m.VTUBE = c.V;
      m.SFTUBE = c.S;
      run(m, code);
      for (int32_t k = 1; k <= 3; ++k) {
        if (c.moves) {
          EXPECT_GT(m.QTI(k), 0.0f) << c.what << " code " << code << " class " << k;
        } else {
          EXPECT_EQ(m.QTI(k), 0.0f) << c.what << " code " << code << " class " << k;
        }
      }
    }
  }
}

TEST(VanRijnRelations, CriticalShieldsBands) {
  struct Case {
    float Dstar;
    double want;
  };
  const Case cases[] = {
      {2.0f, 0.12},
      {4.0f, 0.06},  // each bound belongs to the lower band
      {std::nextafter(4.0f, 5.0f), 0.14 * std::pow(4.0, -0.64)},
      {10.0f, 0.14 * std::pow(10.0, -0.64)},
      {std::nextafter(10.0f, 11.0f), 0.04 * std::pow(10.0, -0.1)},
      {20.0f, 0.04 * std::pow(20.0, -0.1)},
      {std::nextafter(20.0f, 21.0f), 0.013 * std::pow(20.0, 0.29)},
      {150.0f, 0.013 * std::pow(150.0, 0.29)},
      {std::nextafter(150.0f, 151.0f), 0.055},
      {1000.0f, 0.055},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(vanrijn_critical_shields(c.Dstar), c.want, 1e-5 * c.want) << c.Dstar;
}

// The bed forms grow from the threshold and are washed out from a stage of 25: the published
// height between, none outside.
TEST(VanRijnRelations, BedFormHeight) {
  const float h = 2.0f, D50 = 0.0005f;
  for (const float T1 : {-3.0f, 0.0f, 25.0f, 25.001f, 40.0f, 300.0f})
    EXPECT_EQ(vanrijn_bedform_height(T1, h, D50), 0.0f) << T1;
  for (const float T1 : {0.5f, 10.0f, 24.9f}) {
    const double want =
        0.11 * h * (25.0 - T1) * std::pow(double(D50) / h, 0.3) * (1 - std::exp(-0.5 * T1));
    EXPECT_NEAR(vanrijn_bedform_height(T1, h, D50), want, 1e-5 * want) << T1;
  }
}

TEST(VanRijnRelations, ShapeFactor) {
  auto published = [](double x, double Z) {
    return (std::pow(x, Z) - std::pow(x, 1.2)) / (std::pow(std::fabs(1 - x), Z) * (1.2 - Z));
  };
  for (const float x : {0.01f, 0.05f, 0.3f}) {
    for (const float Z : {0.3f, 1.0f, 2.5f}) {
      EXPECT_NEAR(vanrijn_shape_factor(x, Z), published(x, Z), 1e-5 * std::fabs(published(x, Z)));
    }
    // At Z = 1.2 its limit, which its neighbours approach.
    const double limit = -std::pow(double(x), 1.2) * std::log(double(x)) / std::pow(1.0 - x, 1.2);
    EXPECT_NEAR(vanrijn_shape_factor(x, 1.2f), limit, 1e-5 * limit) << x;
    EXPECT_NEAR(published(x, 1.2001), limit, 1e-3 * limit) << x;
    EXPECT_NEAR(published(x, 1.1999), limit, 1e-3 * limit) << x;
  }
  // The reference level at or above the surface: nothing in suspension.
  for (const float x : {1.0f, 1.5f, 3.0f}) {
    for (const float Z : {0.8f, 1.2f, 500.0f}) EXPECT_EQ(vanrijn_shape_factor(x, Z), 0.0f) << x;
  }
}

}  // namespace
}  // namespace corvala::testing
