// Meyer-Peter Mueller 1948 and the Wong-Parker recalibration against values worked out
// independently (data/myptmu1948_reference.py), the bands of the log-law constant, what the
// routine writes back into the tube values, and tubes that move nothing.
#include "sediment/formulas/myptmu1948.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "hydraulics/section/dist.h"
#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

constexpr Reference kReference[] = {
    {4, 0, {38.26342f, 74.99533f, 107.9452f, 99.03945f, 109.3521f, 51.36343f, 5.693138f, 0.0f}},
    {4, 1, {1.229254f, 2.157285f, 2.39363f, 0.9889968f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {4, 2, {178.4127f, 354.9504f, 526.8155f, 515.6549f, 658.0989f, 450.391f, 294.4674f, 117.9383f}},
    {4, 3, {8.434088f, 15.80259f, 20.61339f, 14.88232f, 7.330873f, 0.0f, 0.0f, 0.0f}},
    {25,
     0,
     {196.4394f, 391.1301f, 581.4611f, 571.0399f, 733.8491f, 509.8495f, 345.556f, 154.5124f}},
    {25, 1, {1.907591f, 3.582426f, 4.69775f, 3.440493f, 1.812476f, 0.0f, 0.0f, 0.0f}},
    {25,
     2,
     {3898.048f, 7792.632f, 11678.56f, 11657.8f, 15488.41f, 11533.48f, 9094.722f, 5888.345f}},
    {25, 3, {19.55257f, 38.16786f, 54.47432f, 49.05946f, 51.75221f, 20.90446f, 0.0f, 0.0f}},
};

class MeyerPeterMueller : public BedLoadTube {};

TEST_F(MeyerPeterMueller, CapacitiesAgainstIndependentValues) {
  // The excess stress of the 16 mm class is a tenth of the stress: 1e-4 covers its rounding.
  expect_table(kReference, 1e-4f);
}

// The gravel river with viscosities that put the grain Reynolds number of its d90 in the
// three lower bands of B (the river itself lies above 70).
TEST_F(MeyerPeterMueller, GrainReynoldsBands) {
  struct Case {
    float VISCW;
    float qti[kClasses];
  };
  const Case cases[] = {
      {0.01f, {37.83071f, 74.13574f, 106.6735f, 97.80388f, 107.8055f, 50.37188f, 5.286347f, 0.0f}},
      {0.004f, {34.05838f, 66.64395f, 95.59609f, 87.05422f, 94.38923f, 41.84953f, 2.154912f, 0.0f}},
      {0.001f, {36.24699f, 70.99005f, 102.0209f, 93.28596f, 102.1579f, 46.76639f, 3.874423f, 0.0f}},
  };
  for (const Case& c : cases) {
    Model& m = tube(kTubes[0]);
    m.VISCW = c.VISCW;
    run(m, 4);
    for (int32_t k = 1; k <= kClasses; ++k) {
      EXPECT_NEAR(m.QTI(k), c.qti[k - 1], 1e-4f * c.qti[k - 1])
          << "nu " << c.VISCW << " class " << k;
    }
  }
}

TEST(MeyerPeterMuellerLogLaw, BandsBelongToTheLowerSideAndMeet) {
  const double at5 = 5.5 + 2.5 * std::log(5.0);
  EXPECT_NEAR(myptmu_log_constant(5.0f), at5, 1e-5);
  EXPECT_NEAR(at5, 9.5236, 1e-4);  // meets the constant band
  EXPECT_EQ(myptmu_log_constant(std::nextafter(5.0f, 6.0f)), 9.5236f);
  EXPECT_EQ(myptmu_log_constant(15.0f), 9.5236f);
  EXPECT_NEAR(myptmu_log_constant(std::nextafter(15.0f, 16.0f)), 9.5236, 1e-5);
  const double at70 = 9.5236 - 0.6645 * std::log(70.0 / 15.0);
  EXPECT_NEAR(myptmu_log_constant(70.0f), at70, 1e-5);
  EXPECT_NEAR(at70, 8.5, 1e-3);  // meets the rough band
  EXPECT_EQ(myptmu_log_constant(std::nextafter(70.0f, 71.0f)), 8.5f);
  EXPECT_NEAR(myptmu_log_constant(1.0f), 5.5, 1e-6);
  EXPECT_NEAR(myptmu_log_constant(40.0f), 9.5236 - 0.6645 * std::log(40.0 / 15.0), 1e-5);
}

// A radius or slope that is not positive is computed as 0.001 and left so for the caller.
TEST_F(MeyerPeterMueller, WritesBackTheRadiusAndSlopeItComputedWith) {
  struct Case {
    float R, S;
    float R_after, S_after;
  };
  const Case cases[] = {
      {0.0f, 4e-3f, 0.001f, 4e-3f}, {-2.0f, 4e-3f, 0.001f, 4e-3f}, {4.0f, 0.0f, 4.0f, 0.001f},
      {4.0f, -1e-3f, 4.0f, 0.001f}, {4.0f, 4e-3f, 4.0f, 4e-3f},
  };
  for (const Case& c : cases) {
    Model& m = tube(kTubes[0]);
    m.RTUBE = c.R;
    m.SFTUBE = c.S;
    run(m, 4);
    EXPECT_EQ(m.RTUBE, c.R_after) << c.R << " " << c.S;
    EXPECT_EQ(m.SFTUBE, c.S_after) << c.R << " " << c.S;
    for (int32_t k = 1; k <= kClasses; ++k) {
      EXPECT_TRUE(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f) << c.R << " " << c.S << " " << k;
    }
  }
  // A tube without slope carries what a slope of 0.001 carries.
  float at_floor[kClasses];
  Model& m = tube(kTubes[0]);
  m.SFTUBE = 0.001f;
  run(m, 4);
  for (int32_t k = 1; k <= kClasses; ++k) at_floor[k - 1] = m.QTI(k);
  ASSERT_GT(at_floor[0], 0.0f);
  tube(kTubes[0]);
  m.SFTUBE = 0.0f;
  run(m, 4);
  for (int32_t k = 1; k <= kClasses; ++k) EXPECT_EQ(m.QTI(k), at_floor[k - 1]) << k;
}

TEST_F(MeyerPeterMueller, TubesThatMoveNothing) {
  struct Case {
    const char* what;
    int32_t code;
    float V, R, A, S;
  };
  const Case cases[] = {
      {"still water", 4, 0.0f, 4.0f, 80.0f, 4e-3f},
      // 0.001 ft of radius over a 15 mm d90: the grain log law gives no positive Chezy number.
      {"no radius", 4, 5.0f, 0.0f, 80.0f, 4e-3f},
      {"radius far below d90", 4, 5.0f, 1e-3f, 80.0f, 4e-3f},
      {"no slope", 25, 5.0f, 4.0f, 80.0f, 0.0f},
      {"no radius", 25, 5.0f, 0.0f, 80.0f, 4e-3f},
      {"slope reversed", 25, 5.0f, 4.0f, 80.0f, -4e-3f},
  };
  for (const Case& c : cases) {
    Model& m = tube(kTubes[0]);
    m.VTUBE = c.V;
    m.RTUBE = c.R;
    m.ATUBE = c.A;
    m.SFTUBE = c.S;
    run(m, c.code);
    expect_nothing(m, c.what);
  }
}

// Wong-Parker at theta exactly 0.0495 carries nothing; just above it carries.
TEST_F(MeyerPeterMueller, WongParkerThreshold) {
  Model& m = tube(kTubes[0]);
  m.NFRAC = 1;
  m.DD(1) = 1.0f;  // ft
  m.SFTUBE = 1.0f;
  m.RTUBE = 1.65f * 0.0495f;  // R S / (1.65 x 1 ft) - 0.0495 = 0 in single precision
  ASSERT_EQ(m.RTUBE * m.SFTUBE / (1.65f * 1.0f) - 0.0495f, 0.0f);
  run(m, 25);
  EXPECT_EQ(m.QTI(1), 0.0f);
  m.RTUBE = 2.0f * 1.65f * 0.0495f;  // theta = 0.099: q* = 3.97 x 0.0495^1.5
  run(m, 25);
  const double qb = 20.0 * 3.97 * std::pow(0.0495, 1.5) * std::sqrt(53.088753);  // ft3/s
  EXPECT_NEAR(m.QTI(1), m.FB(1) * 86400.0 * 2.65 * 62.4 / 2000.0 * qb, 1e-4 * m.QTI(1));
}

// Where the roughness ratio is 1 (the velocity equal to u* times the grain Chezy number) the
// routine is the textbook relation q* = 8 (theta - 0.047)^1.5 as a dry-weight rate,
// gamma_s q* sqrt((s - 1) g d^3), to single-precision rounding.
TEST_F(MeyerPeterMueller, TextbookFormWithoutBedForms) {
  Model& m = tube(kTubes[2]);
  float D90 = 0.0f;
  DIST(m, D90, kSection);
  const double R = 8.0, S = double(2e-2f);
  const double ustar = std::sqrt(32.175 * R * S);
  const double Cg = 2.5 * std::log(R / D90) + 8.5;  // rough band: Re far above 70
  m.VTUBE = static_cast<float>(ustar * Cg);
  run(m, 4);
  for (int32_t k = 1; k <= kClasses; ++k) {
    const double d = m.DD(k);
    const double theta = R * S / (1.65 * d);
    const double qstar = theta > 0.047 ? 8.0 * std::pow(theta - 0.047, 1.5) : 0.0;
    const double dry = 2.65 * 62.4 * qstar * std::sqrt(1.65 * 32.175 * d * d * d);  // lb/s/ft
    const double want = 12.5 * 86400.0 / 2000.0 * kFractions[k - 1] * dry;
    EXPECT_NEAR(m.QTI(k), want, 1e-4 * want + 1e-6) << k;
  }
}

// Wong-Parker's textbook relation: theta = R S / ((s - 1) d) and Einstein's scale with d in
// ft, the volume of grains weighed at 2.65 x 62.4 lb/ft3. The tube's area does not enter: two
// tubes of one radius and different areas carry the same.
TEST_F(MeyerPeterMueller, WongParkerAgainstTheTextbookForm) {
  int32_t compared = 0;
  for (const float A : {80.0f, 304.8f * 0.25f, 10.0f}) {
    Model& m = tube(kTubes[0]);
    m.RTUBE = 0.5f;
    m.ATUBE = A;
    m.SFTUBE = 0.002f;
    run(m, 25);
    for (int32_t k = 1; k <= kClasses; ++k) {
      const double d_ft = m.DX(k) / 304.8;
      const double theta = 0.5 * 0.002 / (1.65 * d_ft);
      if (theta <= 0.0495) continue;
      const double qs =
          3.97 * std::pow(theta - 0.0495, 1.5) * std::sqrt(1.65 * 32.174 * d_ft * d_ft * d_ft);
      const double textbook = kFractions[k - 1] * 86400.0 * 2.65 * 62.4 / 2000.0 * 20.0 * qs;
      EXPECT_NEAR(m.QTI(k) / textbook, 1.0, 1e-3) << "A " << A << " class " << k;
      ++compared;
    }
  }
  EXPECT_GE(compared, 9);
}

}  // namespace
}  // namespace corvala::testing
