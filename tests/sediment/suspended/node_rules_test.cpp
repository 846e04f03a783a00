#include "sediment/suspended/node_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/suspended/disper_fixture.h"

namespace corvala {
namespace {

class NodeRules : public testing::SuspendedFixture {
 protected:
  // One link of four sections, fraction 2 of two, tube 1: end concentrations 40 (upstream,
  // section 4) and 10 (section 1), gradients 0.3 and -0.2, boundary series 2 giving 50 for
  // fraction 2; u = 2 and up = 3 ft/s everywhere; DT = 60 s.
  Model& link4(int32_t ninc_up, int32_t ninc_down, int32_t isusbc) {
    Model& m = one_link(4, 2, 1);
    m.NINC(2) = ninc_up;
    m.NINC(1) = ninc_down;
    m.ISUSBC = isusbc;
    m.QTRNPS(2, 2) = 50.0f;
    m.QTRNPS(2, 1) = -1.0f;  // another fraction's value, never taken
    m.DTSUB = 60.0f;
    for (int32_t I = 1; I <= 4; ++I) {
      m.VEL4P(I, 1, 1) = 3.0f;
      m.CON(I, 1, 2, 1) = 10.0f * static_cast<float>(I == 4 ? 4 : 1);
      m.CONX(I, 1, 2, 1) = I == 4 ? 0.3f : -0.2f;
    }
    m.CONTE(4, 1) = m.CONXTE(4, 1) = m.CONTE(1, 1) = m.CONXTE(1, 1) = -9.0f;
    save_field(m, 2, 1);
    return m;
  }
};

// Advection form: every boundary option at both ends, with the end values and what is left
// for the advection operator (worked by hand: u + up = 5, DT = 60).
TEST_F(NodeRules, AdvectionForm) {
  struct Case {
    const char* what;
    int32_t ninc_up, ninc_down, isusbc;
    float c4, cx4, c1, cx1;  // CON/CONX after the rules; CONTE/CONXTE the same where set
    bool te4, te1;           // CONTE/CONXTE written at the end
  };
  const float carried = -2.0f * (50.0f - 40.0f) / (5.0f * 60.0f);
  const Case cases[] = {
      {"upstream concentration given", -2, 0, 3, 50, carried, 10, -0.2f, true, true},
      {"upstream gradient given", 2, 0, 3, 40 - 2 * 60 * 50.0f, 50, 10, -0.2f, true, true},
      {"nothing given upstream", 0, 0, 3, 40, 0.3f, 10, -0.2f, false, true},
      {"outlet 0, concentration given", 0, -2, 0, 40, 0.3f, 50, -2.0f * (50.0f - 10.0f) / 300.0f,
       false, true},
      {"outlet 0 with a gradient: nothing", 0, 2, 0, 40, 0.3f, 10, -0.2f, false, false},
      {"outlet 1: zero gradient", 0, 0, 1, 40, 0.3f, 10, 0.0f, false, true},
      {"outlet 2, gradient given", 0, 2, 2, 40, 0.3f, 10 - 2 * 60 * 50.0f, 50, false, true},
      {"outlet 2 with a concentration: nothing", 0, -2, 2, 40, 0.3f, 10, -0.2f, false, false},
      {"outlet 3: unchanged", 0, 0, 3, 40, 0.3f, 10, -0.2f, false, true},
      {"outlet 4: empties the first reach", 0, 0, 4, 40, 0.3f, 10, -10.0f / 500.0f, false, true},
  };
  for (const Case& c : cases) {
    Model& m = link4(c.ninc_up, c.ninc_down, c.isusbc);
    boundary_rules_advection(m, 2, 1);
    EXPECT_FLOAT_EQ(m.CON(4, 1, 2, 1), c.c4) << c.what;
    EXPECT_FLOAT_EQ(m.CONX(4, 1, 2, 1), c.cx4) << c.what;
    EXPECT_FLOAT_EQ(m.CON(1, 1, 2, 1), c.c1) << c.what;
    EXPECT_FLOAT_EQ(m.CONX(1, 1, 2, 1), c.cx1) << c.what;
    EXPECT_FLOAT_EQ(m.CONTE(4, 1), c.te4 ? c.c4 : -9.0f) << c.what;
    EXPECT_FLOAT_EQ(m.CONXTE(4, 1), c.te4 ? c.cx4 : -9.0f) << c.what;
    EXPECT_FLOAT_EQ(m.CONTE(1, 1), c.te1 ? c.c1 : -9.0f) << c.what;
    EXPECT_FLOAT_EQ(m.CONXTE(1, 1), c.te1 ? c.cx1 : -9.0f) << c.what;
    EXPECT_FLOAT_EQ(m.CON(2, 1, 2, 1), 10.0f) << c.what;  // inner sections untouched
  }
}

// A link entering an upstream boundary node or leaving a downstream one gets no rule.
TEST_F(NodeRules, OnlyInflowAndOutletEnds) {
  Model& m = link4(-2, -2, 0);
  m.NUSDS(2) = 2;  // the link's upstream node now named an outlet,
  m.NUSDS(1) = 0;  // its downstream node an inflow end
  boundary_rules_advection(m, 2, 1);
  EXPECT_EQ(m.CON(4, 1, 2, 1), 40.0f);
  EXPECT_EQ(m.CON(1, 1, 2, 1), 10.0f);
}

// A still tube at a given concentration: the end gradient is 0, not infinite, and the
// condition is reported once in the step however often it is met.
TEST_F(NodeRules, StillTubeAtBoundary) {
  Model& m = link4(-2, -2, 0);
  for (int32_t I = 1; I <= 4; ++I) m.VEL4(I, 1, 1) = m.VEL4P(I, 1, 1) = 0.0f;
  boundary_rules_advection(m, 2, 1);
  boundary_rules_advection(m, 2, 1);
  EXPECT_EQ(m.CON(4, 1, 2, 1), 50.0f);
  EXPECT_EQ(m.CONX(4, 1, 2, 1), 0.0f);
  EXPECT_EQ(m.CONX(1, 1, 2, 1), 0.0f);
  EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 23"), 1) << listing();
  m.IT = 3;
  boundary_rules_advection(m, 2, 1);
  EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 23"), 2);
}

// Dispersion form: the flux A FX CONX of a given-concentration end equals its neighbour's,
// a given gradient moves the end by the flux difference over the end reach.
TEST_F(NodeRules, DispersionForm) {
  {
    Model& m = link4(-2, -2, 0);
    m.AREA4(4, 1, 1) = 50.0f;  // half the neighbour's area: twice its gradient
    m.FX(1, 1) = 20.0f;        // twice the neighbour's coefficient: half its gradient
    boundary_rules_dispersion(m, 2, 1);
    EXPECT_FLOAT_EQ(m.CONX(4, 1, 2, 1), -0.4f);
    EXPECT_FLOAT_EQ(m.CONX(1, 1, 2, 1), -0.1f);
    EXPECT_EQ(m.CON(4, 1, 2, 1), 40.0f);
  }
  {
    Model& m = link4(2, 2, 2);
    boundary_rules_dispersion(m, 2, 1);
    // DT / R / A (A F CX(E) - A F CXP(E')) = 60 / 500 / 100 * 1000 (0.3 + 0.2)
    EXPECT_FLOAT_EQ(m.CON(4, 1, 2, 1), 40.0f + 0.6f);
    // downstream: DT / R / A (A F CXP(2) - A F CX(1)) = 0: equal gradients
    EXPECT_FLOAT_EQ(m.CON(1, 1, 2, 1), 10.0f);
  }
  {
    Model& m = link4(0, 0, 4);
    m.REACH(1, 1) = 0.0f;  // two sections at one station: no gradient rather than infinity
    boundary_rules_dispersion(m, 2, 1);
    EXPECT_EQ(m.CONX(1, 1, 2, 1), 0.0f);
    EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 24"), 1);
  }
}

// Junction mixing at the Y node: the three ends take their mean weighted by the water each
// holds (tube area over the length it stands for; the plain mean where none holds any), so
// the sediment they hold is kept; gradients stay; the boundary nodes with one link keep their
// values.
TEST_F(NodeRules, JunctionMixingAtY) {
  const struct {
    float a1, a2, a3, reach3, mixed;
  } cases[] = {{0.0f, 0.0f, 0.0f, 500.0f, 30.0f},
               // 600 x 10 + 400 x 20 + 1000 x 60 over 2000
               {600.0f, 400.0f, 1000.0f, 500.0f, 37.0f},
               // link 3's end stands for twice the length: 6000 + 8000 + 120000 over 3000
               {600.0f, 400.0f, 1000.0f, 1000.0f, 134000.0f / 3000.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mixed);
    Model& m = y_network(3);
    m.CON(1, 1, 1, 1) = 10.0f;  // link 1 enters node 2 at its section 1
    m.CON(1, 2, 1, 1) = 20.0f;  // link 2 likewise
    m.CON(3, 3, 1, 1) = 60.0f;  // link 3 leaves node 2 at its section 3
    m.CON(3, 1, 1, 1) = 7.0f;   // inflow end of link 1 at node 3
    m.CONX(1, 1, 1, 1) = 0.5f;
    m.AREA4(1, 1, 1) = c.a1;
    m.AREA4(1, 2, 1) = c.a2;
    m.AREA4(3, 3, 1) = c.a3;
    m.REACH(2, 3) = c.reach3;
    junction_averaging(m, 1, 1);
    EXPECT_FLOAT_EQ(m.CON(1, 1, 1, 1), c.mixed);
    EXPECT_FLOAT_EQ(m.CON(1, 2, 1, 1), c.mixed);
    EXPECT_FLOAT_EQ(m.CON(3, 3, 1, 1), c.mixed);
    EXPECT_EQ(m.CON(3, 1, 1, 1), 7.0f);
    EXPECT_EQ(m.CONX(1, 1, 1, 1), 0.5f);
  }
}

// The flux balance at the Y node makes the signed dispersive fluxes add up to zero, each
// end corrected in proportion to its own flux; a boundary node is not balanced.
TEST_F(NodeRules, JunctionFluxBalance) {
  Model& m = y_network(3);
  m.CONX(1, 1, 1, 1) = 0.02f;   // entering: flux -FX A CONX = -20
  m.CONX(1, 2, 1, 1) = -0.01f;  // entering: +10
  m.CONX(3, 3, 1, 1) = 0.04f;   // leaving: +40
  m.CONX(1, 3, 1, 1) = 0.7f;    // outlet end, untouched
  junction_flux_balance(m, 1, 1);
  const double f1 = -1000.0 * m.CONX(1, 1, 1, 1);
  const double f2 = -1000.0 * m.CONX(1, 2, 1, 1);
  const double f3 = 1000.0 * m.CONX(3, 3, 1, 1);
  EXPECT_NEAR(f1 + f2 + f3, 0.0, 1e-4);
  // sum 30, magnitudes 20, 10, 40 of 70: corrections -30 x 2/7, 1/7, 4/7
  EXPECT_NEAR(f1, -20.0 - 30.0 * 20.0 / 70.0, 1e-4);
  EXPECT_NEAR(f2, 10.0 - 30.0 * 10.0 / 70.0, 1e-4);
  EXPECT_NEAR(f3, 40.0 - 30.0 * 40.0 / 70.0, 1e-4);
  EXPECT_EQ(m.CONX(1, 3, 1, 1), 0.7f);

  // An end without dispersion carries no flux and needs no correction.
  m.FX(1, 1) = 0.0f;
  m.CONX(1, 1, 1, 1) = 0.5f;
  junction_flux_balance(m, 1, 1);
  EXPECT_EQ(m.CONX(1, 1, 1, 1), 0.5f);
  EXPECT_TRUE(std::isfinite(m.CONX(1, 2, 1, 1)));
}

// Which link ends the dispersion holds by their gradient: those where a boundary gives a
// concentration or a gradient; interior nodes, boundaries without a series and outlet
// option 1 close the link.
TEST_F(NodeRules, DispersionEndsGivenByTheBoundary) {
  const struct {
    int32_t ninc_up, ninc_down, isusbc;
    bool up, down;
  } cases[] = {{-2, -2, 0, true, true},  {2, 2, 0, true, false},  {0, 2, 2, false, true},
               {0, -2, 2, false, false}, {0, 0, 1, false, false}, {0, 0, 3, false, true},
               {0, 0, 4, false, true}};
  for (const auto& c : cases) {
    Model& m = link4(c.ninc_up, c.ninc_down, c.isusbc);
    EXPECT_EQ(dispersion_end_given(m, 1, true), c.up) << c.ninc_up << " " << c.isusbc;
    EXPECT_EQ(dispersion_end_given(m, 1, false), c.down) << c.ninc_down << " " << c.isusbc;
  }
  Model& y = y_network(3);
  y.NINC(3) = y.NINC(4) = -1;
  y.ISUSBC = 3;
  for (int32_t L = 1; L <= 2; ++L) {
    EXPECT_TRUE(dispersion_end_given(y, L, true));
    EXPECT_FALSE(dispersion_end_given(y, L, false));  // the junction
  }
  EXPECT_FALSE(dispersion_end_given(y, 3, true));
  EXPECT_TRUE(dispersion_end_given(y, 3, false));
}

}  // namespace
}  // namespace corvala
