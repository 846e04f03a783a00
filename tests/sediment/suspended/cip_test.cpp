// The CIP update of one section against closed forms: the departure point and the crossing
// time of a characteristic, exact advection of a linear profile in space and in time, and
// the defined outcomes where the gradient cannot be formed.
#include "sediment/suspended/cip.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "input/error_numbers.h"
#include "sediment/suspended/suspended_fixture.h"

namespace corvala::testing {
namespace {

using namespace suspended_net;

class CipUpdate : public SharedModel {
 protected:
  // Link 1 of three sections 100 ft apart; section 2 is updated from its upwind neighbour 3.
  Model& link(float u, float T) {
    Model& m = fresh(Release::v38);
    one_link(m, 3, 100.0f, u);
    m.DTSUB = T;
    return m;
  }
  static constexpr CipPoint kDown{2, 3, 1, 1, 1, 1.0f, 100.0f};
};

TEST_F(CipUpdate, DeparturePointOfTheTrapezoidalCharacteristic) {
  struct Case {
    float uU, uI, unI, T;
  };
  // Uniform flow, accelerating and decelerating reaches; the old velocity varies linearly
  // along the reach, so the fixed point D = dx - (unI + uU + D (uI - uU)/dx) T/2 is linear.
  const Case cases[] = {{2.0f, 2.0f, 2.0f, 25.0f},
                        {1.0f, 3.0f, 2.5f, 20.0f},
                        {3.0f, 1.0f, 1.5f, 30.0f},
                        {2.0f, 2.0f, 2.0f, 0.0f}};
  for (const Case& c : cases) {
    Model& m = link(0.0f, c.T);
    m.VEL4P(3, 1, 1) = c.uU;
    m.VEL4P(2, 1, 1) = c.uI;
    m.VEL4(2, 1, 1) = c.unI;
    const double dx = 100.0;
    const double D = (dx - (c.unI + c.uU) * c.T / 2.0) / (1.0 + (c.uI - c.uU) * c.T / (2.0 * dx));
    EXPECT_NEAR(cip_departure(m, kDown, false), (dx - D) / dx, 2e-6) << c.uU << " " << c.uI;
  }
}

TEST_F(CipUpdate, UpstreamCharacteristicGivesNegativeFractionUnlessClamped) {
  Model& m = link(-1.0f, 10.0f);  // flow toward the upstream end: ξ = -u T / dx
  EXPECT_NEAR(cip_departure(m, kDown, false), -0.1f, 1e-6f);
  EXPECT_EQ(cip_departure(m, kDown, true), 0.0f);
}

TEST_F(CipUpdate, ZeroReachComesFromBeyondTheNeighbour) {
  Model& m = link(2.0f, 10.0f);
  CipPoint p = kDown;
  p.dx = 0.0f;
  EXPECT_TRUE(std::isinf(cip_departure(m, p, false)));
}

// Four points side by side give each the departure it gets alone, bit for bit: the closed
// form in either direction, a reach without length or not a number, and reaches whose
// contraction is too slow for the closed form (the iteration).
TEST_F(CipUpdate, DeparturesSideBySideAreThoseOfEachPoint) {
  struct Case {
    float uU, uI, unI, dx, s;
  };
  const Case cases[][lanes::kWidth] = {{{2.0f, 2.0f, 2.0f, 100.0f, 1.0f},
                                        {1.0f, 3.0f, 2.5f, 100.0f, 1.0f},
                                        {3.0f, 1.0f, 1.5f, 60.0f, 1.0f},
                                        {-1.0f, -1.0f, -1.0f, 100.0f, -1.0f}},
                                       {{2.0f, 2.0f, 2.0f, 0.0f, 1.0f},
                                        {1.0f, 9.0f, 4.0f, 100.0f, 1.0f},
                                        {2.0f, 2.0f, 2.0f, std::nanf(""), 1.0f},
                                        {-9.0f, -0.5f, -3.0f, 80.0f, -1.0f}},
                                       {{0.5f, 12.0f, 6.0f, 40.0f, 1.0f},
                                        {0.0f, 0.0f, 0.0f, 100.0f, 1.0f},
                                        {-4.0f, -4.0f, -4.0f, 100.0f, 1.0f},
                                        {1.0f, 1.5f, 1.2f, 100.0f, -1.0f}}};
  for (const auto& group : cases) {
    Model& m = link(0.0f, 25.0f);
    CipPoint p[lanes::kWidth];
    for (int32_t j = 0; j < lanes::kWidth; ++j) {
      const Case& c = group[j];
      const int32_t I = 2 * j + 1;
      p[j] = {I, I + 1, 1, 1, 1, c.s, c.dx};
      m.VEL4P(I + 1, 1, 1) = c.s * c.uU;
      m.VEL4P(I, 1, 1) = c.s * c.uI;
      m.VEL4(I, 1, 1) = c.s * c.unI;
    }
    const lanes::Vec xi = cip_departures(m, p);
    for (int32_t j = 0; j < lanes::kWidth; ++j) {
      const float alone = cip_departure(m, p[j], false);
      EXPECT_EQ(std::bit_cast<uint32_t>(xi[j]), std::bit_cast<uint32_t>(alone))
          << j << ": " << xi[j] << " " << alone;
    }
  }
}

TEST_F(CipUpdate, CrossingTimeAtUniformVelocity) {
  // Courant number c = u T / dx > 1: the characteristic passes U at T - dx/u, eta = 1/c.
  for (float c : {1.25f, 2.0f, 4.0f}) {
    Model& m = link(2.0f, 50.0f * c);
    const CipCrossing x = cip_crossing(m, kDown);
    EXPECT_NEAR(x.eta, 1.0f / c, 1e-6f);
    EXPECT_EQ(x.uc, 2.0f);
  }
  // The velocity at U changing over the step: uc is the velocity at the crossing time.
  Model& m = link(2.0f, 100.0f);
  m.VEL4(3, 1, 1) = 4.0f;  // un(U) = 4, uo(U) = 2: uc = 2 + 2 t/T, t = T - 2 dx/(2 + uc)
  const CipCrossing x = cip_crossing(m, kDown);
  // s = t/T solves s = 1 - 2/(4 + 2 s) (T = dx): s^2 + s - 1 = 0.
  const double s = (std::sqrt(5.0) - 1.0) / 2.0;
  EXPECT_NEAR(x.eta, 1.0 - s, 1e-5);
  EXPECT_NEAR(x.uc, 2.0 + 2.0 * s, 1e-4);
  // A velocity at U falling fast: s = 1 - 2/(4 - 3 s) has the roots 1/3 and 2; the crossing
  // is the one the iteration approaches (contraction 2/3), not the repelling one.
  m.VEL4(3, 1, 1) = -1.0f;
  const CipCrossing y = cip_crossing(m, kDown);
  EXPECT_NEAR(y.eta, 2.0 / 3.0, 1e-4);  // to what 21 passes reach
  EXPECT_NEAR(y.uc, 1.0, 1e-3);
}

// A linear profile C = c0 + G x (x along the flow from U) translated at u: C(x, T) =
// c0 + G (x - u T); the gradient stays G.
TEST_F(CipUpdate, LinearProfileAdvectedExactlyInSpaceAndTime) {
  const float c0 = 5.0f, G = 0.02f, u = 2.0f;
  for (float T : {0.0f, 20.0f, 50.0f, 75.0f, 150.0f}) {
    Model& m = link(u, T);
    m.CON(3, 1, 1, 1) = c0;
    m.CON(2, 1, 1, 1) = c0 + G * 100.0f;
    m.CONX(3, 1, 1, 1) = G;
    m.CONX(2, 1, 1, 1) = G;
    m.CONTE(3, 1) = c0 - G * u * T;  // the new value at U, as the sweep has it
    m.CONXTE(3, 1) = G;
    const float xi = cip_departure(m, kDown, false);
    if (xi <= 1.0f) {
      cip_space_update(m, kDown, xi);
    } else {
      cip_time_update(m, kDown, cip_crossing(m, kDown), false);
    }
    EXPECT_NEAR(m.CONTE(2, 1), c0 + G * (100.0f - u * T), 1e-5f) << T;
    EXPECT_NEAR(m.CONXTE(2, 1), G, 1e-6f) << T;
  }
}

TEST_F(CipUpdate, TimeInterpolationEndsAreTheOldAndNewValuesAtTheNeighbour) {
  Model& m = link(2.0f, 100.0f);
  m.CON(3, 1, 1, 1) = 7.0f;
  m.CONX(3, 1, 1, 1) = 0.3f;
  m.CONTE(3, 1) = 4.0f;
  m.CONXTE(3, 1) = -0.1f;
  cip_time_update(m, kDown, {1.0f, 2.0f}, false);
  EXPECT_EQ(m.CONTE(2, 1), 7.0f);
  cip_time_update(m, kDown, {0.0f, 2.0f}, false);
  EXPECT_EQ(m.CONTE(2, 1), 4.0f);
}

TEST_F(CipUpdate, CourantOneTakesTheNeighbourValueExactly) {
  Model& m = link(2.0f, 50.0f);
  m.CON(3, 1, 1, 1) = 3.0f;
  m.CONX(3, 1, 1, 1) = -0.5f;
  m.CON(2, 1, 1, 1) = 9.0f;
  const float xi = cip_departure(m, kDown, false);
  ASSERT_EQ(xi, 1.0f);
  cip_space_update(m, kDown, xi);
  EXPECT_EQ(m.CONTE(2, 1), 3.0f);
  EXPECT_EQ(m.CONXTE(2, 1), -0.5f);
}

// A still neighbour at the crossing time, and a vanishing stretching denominator: the
// section keeps its gradient; only the armed trap writes its record and warning 33.
TEST_F(CipUpdate, UndefinedGradientKeepsThePreviousOne) {
  struct Case {
    bool still_neighbour, armed;
    const char* console;
    int32_t warnings;
  };
  const Case cases[] = {
      {true, true, " u_tau=0.", 0}, {false, true, " 0 0.5 0 2", 1}, {false, false, "", 0}};
  for (const Case& c : cases) {
    Model& m = link(2.0f, 100.0f);
    MemoryUnits io;
    io.io.open_memory(kMainListing);
    m.io = &io.io;
    m.VEL4(2, 1, 1) = 0.0f;  // un(I) = uo(I) = 0: the denominator un(I) - f aI is zero
    m.VEL4P(2, 1, 1) = 0.0f;
    m.CONXTE(2, 1) = 0.125f;
    cip_time_update(m, kDown, {0.5f, c.still_neighbour ? 0.0f : 2.0f}, c.armed);
    EXPECT_EQ(m.CONXTE(2, 1), 0.125f);
    EXPECT_EQ(io.console.str().substr(0, std::string(c.console).size()), c.console);
    EXPECT_EQ(m.NWARN, c.warnings);
    if (c.warnings > 0) {
      EXPECT_NE(io.io.output(kMainListing).find("WARNING NO. 33"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace corvala::testing
