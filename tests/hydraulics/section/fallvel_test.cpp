// Water viscosity and Rubey's fall velocities at the temperature of the latest record.
#include "hydraulics/section/fallvel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala {
namespace {

// Rubey's settling velocity (ft/s) of a grain of d ft in water of viscosity nu (ft2/s).
double rubey(double d, double nu) {
  return (std::sqrt(35.387 * d * d * d + 36 * nu * nu) - 6 * nu) / d;
}

constexpr float kDiameterFt[] = {0.0002f, 0.001f, 0.005f, 0.03f};

class Fallvel : public testing::SharedModel {
 protected:
  static Model& at(float tempf, float viscw = 1.0f) {
    Model& m = fresh(Release::v38);
    m.TEMPF = tempf;
    m.TEMPW = -1.0f;
    m.VISCW = viscw;
    m.NFRAC = 4;
    for (int32_t k = 1; k <= 4; ++k) {
      m.DD(k) = kDiameterFt[k - 1];
      m.FV(k) = -1.0f;
    }
    return m;
  }
};

TEST_F(Fallvel, ViscosityPiecesAndFallVelocities) {
  struct Case {
    float tempf;
    double viscw;
  };
  const Case cases[] = {
      {41.0f, 1.93e-5 * std::exp(-0.03 * 5)},            // 5 C
      {68.0f, 1.41e-5 * std::exp(0.02666 * (10 - 20))},  // 20 C
      {95.0f, 9.6e-6 * std::exp(0.0207 * (25 - 35))},    // 35 C
      {32.0f, 1.93e-5},                                  // 0 C
      {50.0f, 1.93e-5 * std::exp(-0.3)},                 // 10 C: the first piece
      {77.0f, 1.41e-5 * std::exp(0.02666 * (10 - 25))},  // 25 C: the second
      {104.0f, 9.6e-6 * std::exp(0.0207 * (25 - 40))},   // 40 C: the third
      {14.0f, 1.93e-5 * std::exp(0.3)},                  // -10 C: no lower limit
  };
  for (const Case& c : cases) {
    Model& m = at(c.tempf);
    FALLVEL(m);
    EXPECT_EQ(m.TEMPW, c.tempf);
    EXPECT_NEAR(m.VISCW, c.viscw, 1e-6 * c.viscw) << c.tempf;
    // Single precision: the fine grains lose digits to the difference of two close terms.
    for (int32_t k = 1; k <= 4; ++k) {
      const double want = rubey(kDiameterFt[k - 1], c.viscw);
      EXPECT_NEAR(m.FV(k), want, 1e-4 * want) << c.tempf << " F, class " << k;
    }
  }
}

TEST_F(Fallvel, AboveFortyDegreesKeepsTheViscosity) {
  Model& m = at(110.0f, 8.0e-6f);
  FALLVEL(m);
  EXPECT_EQ(m.VISCW, 8.0e-6f);
  EXPECT_EQ(m.TEMPW, 110.0f);
  EXPECT_NEAR(m.FV(2), rubey(0.001, 8.0e-6), 1e-5 * rubey(0.001, 8.0e-6));
}

TEST_F(Fallvel, NoClassesAndZeroDiameter) {
  Model& m = at(68.0f);
  m.NFRAC = 0;
  FALLVEL(m);
  EXPECT_EQ(m.FV(1), -1.0f);  // untouched
  EXPECT_EQ(m.TEMPW, 68.0f);
  m.NFRAC = 2;
  m.DD(1) = 0.0f;
  FALLVEL(m);
  EXPECT_EQ(m.FV(1), 0.0f);  // the limit of the formula, not 0/0
  EXPECT_GT(m.FV(2), 0.0f);
}

// The viscosity and velocities are kept between calls: one model taken through a run of
// changes (temperature, a class size, the viscosity written by another routine above 40 C)
// gives at every call exactly what a fresh model gives.
TEST_F(Fallvel, KeptValuesFollowEveryChangeOfTheInputs) {
  struct Step {
    float tempf, viscw, d3;
  };
  const Step steps[] = {{68.0f, 1.0f, 0.005f},  {68.0f, 1.0f, 0.005f},   {95.0f, 1.0f, 0.005f},
                        {95.0f, 1.0f, 0.012f},  {110.0f, 8e-6f, 0.012f}, {110.0f, 9e-6f, 0.012f},
                        {68.0f, 9e-6f, 0.005f}, {50.0f, 1.0f, 0.005f}};
  struct Result {
    float viscw, fv[4];
  };
  std::vector<Result> fresh_results;
  for (const Step& s : steps) {
    Model& m = at(s.tempf, s.viscw);
    m.DD(3) = s.d3;
    FALLVEL(m);
    fresh_results.push_back({m.VISCW, {m.FV(1), m.FV(2), m.FV(3), m.FV(4)}});
  }
  Model& m = at(steps[0].tempf);
  for (size_t i = 0; i < std::size(steps); ++i) {
    m.TEMPF = steps[i].tempf;
    m.VISCW = steps[i].viscw;
    m.DD(3) = steps[i].d3;
    FALLVEL(m);
    EXPECT_EQ(m.VISCW, fresh_results[i].viscw) << "step " << i;
    for (int32_t k = 1; k <= 4; ++k) EXPECT_EQ(m.FV(k), fresh_results[i].fv[k - 1]) << "step " << i;
  }
}

}  // namespace
}  // namespace corvala
