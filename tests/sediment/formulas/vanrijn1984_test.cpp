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

// The mountain torrent's bed-form stage is far past 25: the unbounded forms make the roughness
// exceed twelve depths, and the tube carries nothing.
constexpr Reference kReference[] = {
    {6, 0, {24.1844f, 48.3688f, 72.55321f, 72.55321f, 96.73761f, 72.55321f, 58.04256f, 38.69504f}},
    {6,
     1,
     {0.3647681f, 0.7295362f, 1.094304f, 1.094304f, 1.459072f, 1.094304f, 0.8754434f, 0.5836289f}},
    {6, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {6,
     3,
     {14.92448f, 29.84895f, 44.77343f, 44.77343f, 59.69791f, 44.77343f, 35.81874f, 23.87916f}},
    {5,
     0,
     {49.60089f, 99.20178f, 148.8027f, 148.8027f, 198.4036f, 148.8027f, 119.0421f, 79.36142f}},
    {5,
     1,
     {0.5367486f, 1.073497f, 1.610246f, 1.610246f, 2.146994f, 1.610246f, 1.288196f, 0.8587977f}},
    {5, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {5, 3, {22.96654f, 45.93308f, 68.89963f, 68.89963f, 91.86617f, 68.89963f, 55.1197f, 36.74647f}},
};

// A sand bed in the three finest classes (median 0.375 mm): D* between 10 and 20, suspended
// grains between 0.1 and 1 mm, classes absent from the bed carry nothing.
constexpr float kSand[kClasses] = {0.3f, 0.4f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
constexpr Reference kSandReference[] = {
    {6, 1, {21.44232f, 28.58976f, 21.44232f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {6, 3, {1576.279f, 2101.706f, 1576.279f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {5, 1, {56.26229f, 75.01638f, 56.26229f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {5, 3, {1909.861f, 2546.481f, 1909.861f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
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
      {"no Chezy number", 2, 9.0f, 2e-2f, 2.65f},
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

// Still water: the grain shear velocity is 0, the stage 1, and the bed load is not zero.
// Without shear velocity nothing is suspended: the total is the bed load.
TEST_F(VanRijn, StillWaterAndNoShearVelocity) {
  Model& m = tube(kTubes[0]);
  m.VTUBE = 0.0f;
  run(m, 6);
  float D90 = 0.0f;
  DIST(m, D90, kSection);
  const double D50 = double(m.D50(kSection)) * 0.3048;
  const double nu = double(m.VISCW) * 0.092903;
  const double Dg = 1.65 * 9.81;
  const double Dstar = D50 * std::cbrt(Dg / nu / nu);
  const double unit = 0.053 * std::sqrt(Dg) * std::pow(D50, 1.5) / std::pow(Dstar, 0.3);
  for (int32_t k = 1; k <= kClasses; ++k) {
    const double want = 20.0 * 0.3048 * 86400.0 * 2.65 * kFractions[k - 1] * unit * 1.1023113;
    EXPECT_NEAR(m.QTI(k), want, 1e-4 * want) << k;
  }
  float bed[kClasses];
  tube(kTubes[0]);
  m.SFTUBE = 0.0f;
  run(m, 6);
  for (int32_t k = 1; k <= kClasses; ++k) bed[k - 1] = m.QTI(k);
  ASSERT_GT(bed[0], 0.0f);
  tube(kTubes[0]);
  m.SFTUBE = 0.0f;
  run(m, 5);
  for (int32_t k = 1; k <= kClasses; ++k) EXPECT_EQ(m.QTI(k), bed[k - 1]) << k;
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

// The bed forms vanish at stages 0 and 25 and leave the grain roughness; near them the form
// roughness goes to 0 continuously. Past 25 height and steepness are both negative and the
// roughness still positive.
TEST(VanRijnRelations, BedFormRoughness) {
  const float h = 2.0f, D50 = 0.0005f, D90 = 0.002f;
  float Db = -1.0f;
  for (const float T1 : {0.0f, 25.0f}) {
    EXPECT_EQ(vanrijn_roughness(T1, h, D50, D90, Db), 3.0f * D90) << T1;
    EXPECT_EQ(Db, 0.0f);
    for (const float dT : {-1e-3f, 1e-3f}) {
      if (T1 + dT < 0.0f) continue;
      EXPECT_NEAR(vanrijn_roughness(T1 + dT, h, D50, D90, Db), 3.0f * D90, 1e-5f) << T1 + dT;
    }
  }
  // A stage of 10: the published form.
  const double rel = std::pow(0.00025, 0.3), grow = 1 - std::exp(-5.0);
  const double height = 0.11 * 15 * 2 * rel * grow, steep = 0.015 * 15 * rel * grow;
  EXPECT_NEAR(vanrijn_roughness(10.0f, h, D50, D90, Db),
              3 * 0.002 + 1.1 * height * (1 - std::exp(-25 * steep)), 1e-6);
  EXPECT_NEAR(Db, height, 1e-6);
  EXPECT_GT(vanrijn_roughness(40.0f, h, D50, D90, Db), 3.0f * D90);
  EXPECT_LT(Db, 0.0f);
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
