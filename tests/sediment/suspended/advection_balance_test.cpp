#include "sediment/suspended/advection_balance.h"

#include <gtest/gtest.h>

#include "sediment/suspended/disper_fixture.h"

namespace corvala {
namespace {

class AdvectionBalanceTest : public testing::SuspendedFixture {
 protected:
  // One link of six sections at 2 ft/s over 500-ft reaches (100 ft2 a tube), the advection on,
  // a sub-step of 100 s.
  Model& link6() {
    Model& m = one_link(6);
    m.IPROC = 1;
    m.DTSUB = 100.0f;
    return m;
  }
  // What the link's water holds (the held inflow end, section 6, is the inflow's): each
  // section's concentration over half the reach to each neighbour.
  static double water(const float* con) {
    double w = 0.0;
    for (int32_t I = 1; I <= 5; ++I) w += (I == 1 ? 250.0 : 500.0) * kArea * con[I - 1];
    return w;
  }
};

// What the advection made beyond what passed the link's ends (each at the mean of its values at
// the sub-step's start and end, times the discharge) is taken from the inner sections where it
// moved the concentration, in proportion to the change it made there; the ends and the sections
// it did not move keep their values, and the ends' fluxes go to the run's books.
TEST_F(AdvectionBalanceTest, TakesWhatTheAdvectionMadeWhereItMovedTheConcentration) {
  Model& m = link6();
  const float before[] = {1.0f, 1.0f, 2.0f, 2.0f, 2.0f, 3.0f};
  for (int32_t I = 1; I <= 6; ++I) m.CON(I, 1, 1, 1) = before[I - 1];
  AdvectionBalance balance;
  balance.lay_out(m);
  balance.before(m);
  // An advection that moved sections 3 and 4 by 0.4 and 0.2 and the outlet end to 1.2: the
  // water gained 350 A where 100 s x 2 ft/s x A brought 3 in (600 A) and took the mean 1.1 out
  // (220 A): it lost 30 A, given back 2:1 to sections 3 and 4.
  m.CON(3, 1, 1, 1) = 2.4f;
  m.CON(4, 1, 1, 1) = 2.2f;
  m.CON(1, 1, 1, 1) = 1.2f;
  const double gained = (0.4 * 500.0 + 0.2 * 500.0 + 0.2 * 250.0) * kArea;
  const double in = 100.0 * 2.0 * kArea * 3.0, out = 100.0 * 2.0 * kArea * 1.1;
  const double made = gained - (in - out);
  balance.after(m);
  EXPECT_NEAR(water(&m.CON(1, 1, 1, 1)) - water(before), in - out, 1e-2);
  // made split 2:1 over sections 3 and 4 (their changes, each over the same 500 ft)
  EXPECT_NEAR(m.CON(3, 1, 1, 1), 2.4 - made * 2.0 / 3.0 / (500.0 * kArea), 1e-5);
  EXPECT_NEAR(m.CON(4, 1, 1, 1), 2.2 - made / 3.0 / (500.0 * kArea), 1e-5);
  for (int32_t I : {1, 2, 5, 6}) EXPECT_EQ(m.CON(I, 1, 1, 1), I == 1 ? 1.2f : before[I - 1]) << I;
  EXPECT_NEAR(m.books_entered, in, 1e-6 * in);
  EXPECT_NEAR(m.books_left, out, 1e-6 * out);
}

// Where the advection moved only the link's end (a junction's mix flushed out of a link whose
// water is clear), the end takes what it made; where it moved nothing at all, what it made is
// owed and taken at the next sub-step that moves the water.
TEST_F(AdvectionBalanceTest, WhatTheInnerWaterCannotTakeGoesToTheEndsOrIsOwed) {
  Model& m = link6();
  for (int32_t I = 1; I <= 6; ++I) m.CON(I, 1, 1, 1) = 1.0f;
  AdvectionBalance balance;
  balance.lay_out(m);
  balance.before(m);
  m.CON(1, 1, 1, 1) = 1.5f;  // only the outlet end moved: it gained 125 A, 50 A went out net
  balance.after(m);
  EXPECT_NEAR(m.CON(1, 1, 1, 1), 1.5 - 175.0 / 250.0, 1e-5);
  EXPECT_NEAR(m.advection_owed(1, 1, 1), 0.0, 1e-3);
  for (int32_t I = 2; I <= 5; ++I) EXPECT_EQ(m.CON(I, 1, 1, 1), 1.0f);

  m.CON(1, 1, 1, 1) = 1.0f;
  m.CON(6, 1, 1, 1) = 2.0f;  // the inflow's value, held: 400 A in, 200 A out, nothing moved
  balance.before(m);
  balance.after(m);
  const double owed = m.advection_owed(1, 1, 1);
  EXPECT_NEAR(owed, -200.0 * kArea, 1e-3);
  balance.before(m);
  m.CON(3, 1, 1, 1) = 1.1f;  // the next sub-step moves section 3
  balance.after(m);
  EXPECT_NEAR(m.CON(3, 1, 1, 1),
              1.1 - (owed + 0.1 * 500.0 * kArea - 200.0 * kArea) / (500.0 * kArea), 1e-5);
  EXPECT_NEAR(m.advection_owed(1, 1, 1), 0.0, 1e-6 * std::fabs(owed));
}

}  // namespace
}  // namespace corvala
