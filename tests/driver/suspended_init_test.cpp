#include "driver/suspended_init.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "driver/prep_fixture.h"
#include "hydraulics/section/fallvel.h"

namespace corvala {
namespace {

class PrepSuspended : public testing::PrepFixture {
 protected:
  // One link of two sections, three size classes (bed fractions 0.2, 0.5, 0.3), initial
  // concentration 0.001, three stream tubes; water at 0 F as before any boundary record.
  Model& setup_section() {
    Model& m = setup();
    m.LINKS = 1;
    m.II(1) = 2;
    m.NFRAC = 3;
    m.nstube = 3;
    m.iso = 1;
    m.TEMPF = 0.0f;
    m.DD(1) = 0.0002f;
    m.DD(2) = 0.0008f;
    m.DD(3) = 0.005f;
    for (int32_t I = 1; I <= 2; ++I) {
      m.CBOD(I, 1) = 0.001f;
      m.PTPT(I, 1, 1) = 0.2f;
      m.PTPT(I, 2, 1) = 0.5f;
      m.PTPT(I, 3, 1) = 0.3f;
      m.RH(I, 1) = 1.0f;
    }
    FALLVEL(m);
    return m;
  }
  // Shear velocity for which class k has the ratio fall velocity / 0.4 / u* = r, as SF.
  static float slope_for_ratio(const Model& m, int32_t k, float r) {
    const float ustar = m.FV(k) / 0.4f / r;
    return ustar * ustar / 32.2f;
  }
  static void fill(Model& m, float v) {
    for (int32_t I = 1; I <= 2; ++I)
      for (int32_t k = 1; k <= 3; ++k)
        for (int32_t t = 1; t <= 4; ++t)
          m.CON(I, 1, k, t) = m.CONP(I, 1, k, t) = m.CONX(I, 1, k, t) = m.CONXP(I, 1, k, t) = v;
  }
};

// The classes finer than the first one that settles share CBOD by their bed fractions;
// that class and the coarser ones get nothing. Without one that settles the coarsest still
// gets nothing and the others keep CBOD * fraction; SUSALL gives that in any case.
TEST_F(PrepSuspended, SplitAmongTheClassesThatStaySuspended) {
  struct Case {
    const char* what;
    int32_t k;    // class whose ratio is set
    float ratio;  // its ratio
    float susall;
    std::vector<float> con;
  };
  const std::vector<Case> cases = {
      {"coarsest settles", 3, 8.0f, 0.0f, {0.001f * 0.2f / 0.7f, 0.001f * 0.5f / 0.7f, 0.0f}},
      {"none settles", 3, 3.0f, 0.0f, {0.0002f, 0.0005f, 0.0f}},
      {"all suspended", 3, 8.0f, 1.0f, {0.0002f, 0.0005f, 0.0f}},
      {"middle settles", 2, 6.0f, 0.0f, {0.001f, 0.0f, 0.0f}},
      {"finest settles", 1, 6.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
      {"no flow", 1, 0.0f, 0.0f, {0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = setup_section();
    m.SUSALL = c.susall;
    const float sf = c.ratio > 0.0f ? slope_for_ratio(m, c.k, c.ratio) : 0.0f;
    m.SF(1, 1) = m.SF(2, 1) = sf;
    fill(m, 9.0f);
    initial_suspended_state(m);
    for (int32_t I = 1; I <= 2; ++I)
      for (int32_t k = 1; k <= 3; ++k)
        for (int32_t t = 1; t <= 3; ++t) {
          EXPECT_NEAR(m.CON(I, 1, k, t), c.con[k - 1], 1e-9f) << I << " " << k << " " << t;
          EXPECT_EQ(m.CONP(I, 1, k, t), m.CON(I, 1, k, t));
          EXPECT_EQ(m.CONX(I, 1, k, t), 0.0f);
          EXPECT_EQ(m.CONXP(I, 1, k, t), 0.0f);
        }
    EXPECT_EQ(m.CON(1, 1, 1, 4), 9.0f);  // beyond the tube count: untouched
  }
}

// The fall velocities are those of water at 0 F (the viscosity of that temperature).
TEST_F(PrepSuspended, WaterAtZeroFahrenheit) {
  Model& m = setup_section();
  m.SF(1, 1) = m.SF(2, 1) = 1.0e-4f;
  m.FV(1) = 0.0f;
  initial_suspended_state(m);
  EXPECT_NEAR(m.VISCW, 1.93e-5 * std::exp(0.03 * 17.7778), 2e-8);
  EXPECT_GT(m.FV(1), 0.0f);
}

// Without suspended transport the field is 0 in every tube in use.
TEST_F(PrepSuspended, SwitchedOffClearsTheField) {
  Model& m = setup_section();
  m.iso = 0;
  m.SF(1, 1) = m.SF(2, 1) = 1.0e-4f;
  fill(m, 9.0f);
  initial_suspended_state(m);
  for (int32_t I = 1; I <= 2; ++I)
    for (int32_t k = 1; k <= 3; ++k)
      for (int32_t t = 1; t <= 3; ++t) {
        EXPECT_EQ(m.CON(I, 1, k, t), 0.0f);
        EXPECT_EQ(m.CONP(I, 1, k, t), 0.0f);
        EXPECT_EQ(m.CONX(I, 1, k, t), 0.0f);
        EXPECT_EQ(m.CONXP(I, 1, k, t), 0.0f);
      }
}

}  // namespace
}  // namespace corvala
