// The gradient of the bed exchange follows the exchange rates per unit volume (coefficient over
// tube area), not the coefficients themselves, which grow with the tube's width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/suspended/disper_fixture.h"
#include "sediment/suspended/react.h"

namespace corvala {
namespace {

class ReactRates : public testing::SuspendedFixture {};

// A link whose tubes widen downstream (areas 100 to 1000 ft2) with the same deposition rate per
// second everywhere (BCOF in proportion to the area) and a uniform concentration without
// gradient: the exchange takes the same share of every section and leaves the profile flat, in
// both releases, whether the sections go one by one or side by side. Coefficients whose
// difference is that of the area would give the gradient DT dBCOF / reach C, 0.16 of C per
// mile here.
TEST_F(ReactRates, UniformRateOverAWideningTubeKeepsTheProfileFlat) {
  constexpr int32_t n = 11;
  for (Release r : {Release::v38, Release::v36}) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(std::to_string(whole) + (r == Release::v36 ? " 3.6" : " 3.8"));
      Model& m = one_link(n, 1, 1, r);
      m.DTSUB = 3600.0f;
      const float rate = 2e-5f;  // deposition per second
      for (int32_t I = 1; I <= n; ++I) {
        m.AREA4(I, 1, 1) = 1000.0f - 90.0f * static_cast<float>(I - 1);
        m.BCOF(I, 1, 1, 1) = rate * m.AREA4(I, 1, 1);
        m.ACOF(I, 1, 1, 1) = 0.0f;
        m.CON(I, 1, 1, 1) = m.CONP(I, 1, 1, 1) = 1e-3f;
        m.CONX(I, 1, 1, 1) = m.CONXP(I, 1, 1, 1) = 0.0f;
      }
      if (whole) {
        react_link(m, 1, 1, 1);
      } else {
        for (int32_t I = n; I >= 1; --I) REACT(m, I, 1, 1, 1);
      }
      const float expected = 1e-3f / (1.0f + 3600.0f * rate);
      for (int32_t I = 1; I <= n; ++I) {
        EXPECT_NEAR(m.CON(I, 1, 1, 1), expected, 1e-9f) << I;
        EXPECT_NEAR(m.CONX(I, 1, 1, 1), 0.0f, 1e-12f) << I;
      }
    }
  }
}

}  // namespace
}  // namespace corvala
