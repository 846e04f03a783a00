#include "sediment/suspended/react.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/suspended/disper_fixture.h"

namespace corvala {
namespace {

class React : public testing::SuspendedFixture {
 protected:
  // Section 2 of a three-section link, DT = 1 s, A = 1 ft2, so DT rA = ACOF and DT rB = BCOF.
  Model& section(Release release = Release::v38) {
    Model& m = one_link(3, 1, 1, release);
    m.DTSUB = 1.0f;
    for (int32_t I = 1; I <= 3; ++I) m.AREA4(I, 1, 1) = 1.0f;
    return m;
  }
};

// The limiter, clipping and gradient cases: saved values, coefficients at sections 2 and 3,
// the result at section 2 (worked by hand from the implicit sink and the limits).
TEST_F(React, OneSection) {
  struct Case {
    const char* what;
    float conp, conxp, a2, b2, a3, b3;
    int32_t noclip;
    float conmax;
    float con, conx;
  };
  const Case cases[] = {
      {"no exchange leaves both", 4.0f, -0.5f, 0, 0, 0, 0, 0, 1e6f, 4.0f, -0.5f},
      {"pick-up 5 gives 6, held at 2x", 1.0f, 0.0f, 5, 0, 5, 0, 0, 1e6f, 2.0f, 0.0f},
      {"sink 9 gives 0.1, held at 1/2", 1.0f, 0.0f, 0, 9, 0, 9, 0, 1e6f, 0.5f, 0.0f},
      {"from zero pick-up cannot raise", 0.0f, 0.0f, 5, 0, 5, 0, 0, 1e6f, 0.0f, 0.0f},
      {"zero over zero stays", 0.0f, 0.0f, 0, 0, 0, 0, 0, 1e6f, 0.0f, 0.0f},
      // gradient: (CONXP + DT (dA - dB CON)) / (1 + DT rB), differences over 500 ft
      {"sink 3: both held at 1/R, the gradient keeps its sign", 2.0f, -4.0f, 0, 3, 0, 3, 0, 1e6f,
       1.0f, -2.0f},
      {"a zero gradient counts positive", 2.0f, -4.0f, 2000, 0, 0, 0, 0, 1e6f, 4.0f, 2.0f},
      {"clipped at conmax", 3.0f, 0.0f, 2, 0, 2, 0, 0, 4.0f, 4.0f, 0.0f},
      {"NOCLIP passes conmax", 3.0f, 0.0f, 2, 0, 2, 0, 1, 4.0f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Model& m = section();
    m.CONP(2, 1, 1, 1) = c.conp;
    m.CONXP(2, 1, 1, 1) = c.conxp;
    m.ACOF(2, 1, 1, 1) = c.a2;
    m.BCOF(2, 1, 1, 1) = c.b2;
    m.ACOF(3, 1, 1, 1) = c.a3;
    m.BCOF(3, 1, 1, 1) = c.b3;
    m.NOCLIP = c.noclip;
    m.conmax = c.conmax;
    REACT(m, 2, 1, 1, 1);
    EXPECT_FLOAT_EQ(m.CON(2, 1, 1, 1), c.con) << c.what;
    EXPECT_FLOAT_EQ(m.CONX(2, 1, 1, 1), c.conx) << c.what;
  }
}

// The gradient follows the change of the coefficients toward the section upstream.
TEST_F(React, GradientFromCoefficientDifferences) {
  Model& m = section();
  m.CONP(2, 1, 1, 1) = 1.0f;
  m.CONXP(2, 1, 1, 1) = 0.01f;
  m.ACOF(2, 1, 1, 1) = 0.3f, m.ACOF(3, 1, 1, 1) = 0.2f;
  m.BCOF(2, 1, 1, 1) = 0.2f, m.BCOF(3, 1, 1, 1) = 0.4f;
  REACT(m, 2, 1, 1, 1);
  const double con = (1.0 + 0.3) / 1.2;
  const double conx = (0.01 + (0.1 / 500.0 - (-0.2 / 500.0) * con)) / 1.2;
  EXPECT_NEAR(m.CON(2, 1, 1, 1), con, 1e-6);
  EXPECT_NEAR(m.CONX(2, 1, 1, 1), conx, 1e-8);

  // At the upstream end the differences are zero: the gradient only feels the sink.
  m.CONP(3, 1, 1, 1) = 1.0f;
  m.CONXP(3, 1, 1, 1) = 0.01f;
  REACT(m, 3, 1, 1, 1);
  EXPECT_NEAR(m.CONX(3, 1, 1, 1), 0.01 / 1.4, 1e-8);
}

// A section without tube area is left alone; a reach of zero length gives no gradient
// source instead of an infinite one, once reported.
TEST_F(React, ZeroAreaAndZeroReach) {
  Model& m = section();
  m.AREA4(2, 1, 1) = 0.0f;
  m.CON(2, 1, 1, 1) = 7.0f;
  m.CONP(2, 1, 1, 1) = 3.0f;
  m.ACOF(2, 1, 1, 1) = 5.0f;
  REACT(m, 2, 1, 1, 1);
  EXPECT_EQ(m.CON(2, 1, 1, 1), 7.0f);

  m.AREA4(2, 1, 1) = 1.0f;
  m.REACH(2, 1) = 0.0f;
  m.CONXP(2, 1, 1, 1) = 0.02f;
  m.ACOF(3, 1, 1, 1) = 4.0f;
  REACT(m, 2, 1, 1, 1);
  REACT(m, 2, 1, 1, 1);
  EXPECT_TRUE(std::isfinite(m.CONX(2, 1, 1, 1)));
  EXPECT_FLOAT_EQ(m.CONX(2, 1, 1, 1), 0.02f);
  EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 24"), 1) << listing();
}

// Release 3.6: no limiter; the concentration is clipped before the gradient uses it.
TEST_F(React, Release36) {
  Model& m = section(Release::v36);
  m.CONP(2, 1, 1, 1) = 1.0f;
  m.ACOF(2, 1, 1, 1) = 5.0f;  // 6 without the limiter
  m.BCOF(2, 1, 1, 1) = 0.5f;  // sink over the reach: dB = 0.5 / 500
  m.conmax = 3.0f;
  m.NOCLIP = 1;  // not a switch of release 3.6
  REACT(m, 2, 1, 1, 1);
  EXPECT_FLOAT_EQ(m.CON(2, 1, 1, 1), 3.0f);
  EXPECT_NEAR(m.CONX(2, 1, 1, 1), (5.0 / 500.0 - 0.001 * 3.0) / 1.5, 1e-7);
}

}  // namespace
}  // namespace corvala
