#include "sediment/suspended/disper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/section/section_fixture.h"
#include "sediment/suspended/disper_fixture.h"

namespace corvala {
namespace {

class Disper : public testing::SuspendedFixture {
 protected:
  void sub_steps(Model& m) { suspended_sub_steps(m, work1.data(), wora.data(), worb.data()); }

  // Suspended mass of fraction K: concentration times tube area times the length each
  // section stands for in the dispersion scheme, whose end rows give an end section the
  // whole end reach (the trapezoid with half reaches at the ends when `trapezoid`).
  static double mass(const Model& m, int32_t K, bool trapezoid = false) {
    double s = 0.0;
    for (int32_t L = 1; L <= m.LINKS; ++L) {
      const int32_t N = m.II(L);
      for (int32_t I = 1; I <= N; ++I) {
        const double below = I > 1 ? m.REACH(I - 1, L) : (trapezoid ? 0.0 : m.REACH(1, L));
        const double above = I < N ? m.REACH(I, L) : (trapezoid ? 0.0 : m.REACH(N - 1, L));
        for (int32_t M = 1; M <= m.nstube; ++M)
          s += static_cast<double>(m.CON(I, L, K, M)) * m.AREA4(I, L, M) * 0.5 * (below + above);
      }
    }
    return s;
  }
};

// Equal sub-steps that cover the step, each at most an hour and, where the flow crosses its
// reaches at `rate` per second, passing at most one reach; never shorter than a second.
TEST_F(Disper, SubStepPlan) {
  struct Case {
    float delt_days;
    double rate;  // reaches a second
    int32_t count;
    float length;
    bool capped;
  };
  const Case cases[] = {
      {1.0f, 0.0, 24, 3600.0f, false},                       // a day: the hours
      {1.0f / 24.0f, 0.0, 1, 3600.0f, false},                // an hour
      {1.5f / 24.0f, 0.0, 2, 2700.0f, false},                // an hour and a half: two equal halves
      {0.5f / 24.0f, 0.0, 1, 1800.0f, false},                // half an hour
      {1.0f, 1.0 / 128.0, 675, 128.0f, false},               // a reach in 128 s
      {1.0f / 24.0f, 1.0 / 130.0, 28, 3600.0f / 28, false},  // 27.7 reaches an hour
      {1.0f / 24.0f, 1.0 / 7200.0, 1, 3600.0f, false},       // slow flow: the hour stands
      {1.0f / 24.0f, 2.0, 3600, 1.0f, true},                 // half a second a reach: capped at 1 s
      {0.0f, 1.0, 0, 0.0f, false},
      {-1.0f, 0.0, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    const SubStepPlan p = sub_step_plan(c.delt_days, c.rate);
    EXPECT_EQ(p.count, c.count) << c.delt_days << " " << c.rate;
    EXPECT_NEAR(p.length, c.length, 1e-3f * c.length) << c.delt_days << " " << c.rate;
    EXPECT_EQ(p.capped, c.capped) << c.delt_days << " " << c.rate;
    // the sub-steps cover the step, none longer than an hour, none passing more than a reach
    EXPECT_NEAR(p.count * double(p.length), std::max(0.0, c.delt_days * 86400.0), 0.01);
    EXPECT_LE(p.length, 3600.0f * (1 + 1e-6f));
    if (!c.capped) {
      EXPECT_LE(p.length * c.rate, 1.0 + 1e-5);
    }
  }
}

// The blocks of every process option.
TEST_F(Disper, ProcessTable) {
  const char* rows[16] = {"",   "A",  "D",  "T",   "B",   "AD",  "AT",  "AB",
                          "DT", "DB", "TB", "ADT", "ADB", "ATB", "DTB", "ADTB"};
  for (int32_t p = 0; p <= 16; ++p) {
    std::string got;
    if (process_includes(p, ProcessBlock::advection)) got += "A";
    if (process_includes(p, ProcessBlock::dispersion)) got += "D";
    if (process_includes(p, ProcessBlock::transverse)) got += "T";
    if (process_includes(p, ProcessBlock::bed_exchange)) got += "B";
    EXPECT_EQ(got, p <= 15 ? rows[p] : "") << p;
  }
}

// Settling in still water: a uniform concentration over a day of 24 implicit sub-steps
// follows C0 / (1 + DT BCOF/A)^24, within 2% of the continuous C0 exp(-w t / h) for the
// settling rate k = BCOF / A per second; pick-up nil. DTSUB is the whole step afterwards.
TEST_F(Disper, SettlingOfUniformConcentration) {
  Model& m = one_link(5, 1, 2);
  const double k = 1.0e-5;  // 1/s: CD w / h
  for (int32_t I = 1; I <= 5; ++I)
    for (int32_t M = 1; M <= 2; ++M) {
      m.CON(I, 1, 1, M) = 200.0f;
      m.BCOF(I, 1, 1, M) = static_cast<float>(k * kArea);
    }
  sub_steps(m);
  const double discrete = 200.0 / std::pow(1.0 + 3600.0 * k, 24);
  const double continuous = 200.0 * std::exp(-k * 86400.0);
  // The inflow end (section 5) is the boundary's: the exchange leaves it alone.
  for (int32_t I = 1; I <= 5; ++I)
    for (int32_t M = 1; M <= 2; ++M) {
      if (I == 5) {
        EXPECT_EQ(m.CON(I, 1, 1, M), 200.0f) << M;
        continue;
      }
      EXPECT_NEAR(m.CON(I, 1, 1, M), discrete, discrete * 2e-6) << I << " " << M;
      EXPECT_NEAR(m.CON(I, 1, 1, M), continuous, continuous * 0.02);
      EXPECT_EQ(m.CONX(I, 1, 1, M), 0.0f);
    }
  EXPECT_EQ(m.DTSUB, 86400.0f);
}

// An hour and a half: two equal sub-steps of 45 minutes cover it.
TEST_F(Disper, SettlingOverAStepOfAnHourAndAHalf) {
  Model& m = one_link(2, 1, 1);
  m.DELT = 1.5f / 24.0f;
  m.DT = 1.5f;
  m.SPU = 3600.0f;
  const double k = 1.0e-4;
  for (int32_t I = 1; I <= 2; ++I) {
    m.CON(I, 1, 1, 1) = 10.0f;
    m.BCOF(I, 1, 1, 1) = static_cast<float>(k * kArea);
  }
  sub_steps(m);
  const double expected = 10.0 / (1.0 + 2700.0 * k) / (1.0 + 2700.0 * k);
  EXPECT_NEAR(m.CON(1, 1, 1, 1), expected, expected * 2e-6);
  EXPECT_EQ(m.DTSUB, 5400.0f);
}

// A reach so short that the flow passes it in under a second: the step is made of one-second
// sub-steps and warning 18 names the link once, with the Courant number left.
TEST_F(Disper, AReachPassedInUnderASecondIsListed) {
  Model& m = one_link(3, 1, 1);
  m.IPROC = 7;
  m.DELT = 0.01f / 24.0f;  // 36 s
  m.DT = 0.01f;
  m.SPU = 3600.0f;
  m.REACH(1, 1) = 0.5f;  // 2 ft/s over half a foot
  sub_steps(m);
  EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 18"), 1);
  const std::string l = listing();
  ASSERT_NE(l.find("PARAM="), std::string::npos);
  EXPECT_NEAR(std::stod(l.substr(l.find("PARAM=") + 6)), 4.0, 0.2);  // 2 ft/s over 0.5 ft
  m.IT = 3;
  sub_steps(m);
  EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 18"), 1);
}

// Pick-up balancing settling: at Ceq = ACOF / BCOF the concentration stays; from below it
// approaches Ceq as (C0 - Ceq) / (1 + DT BCOF/A)^n.
TEST_F(Disper, EquilibriumOfPickUpAndSettling) {
  Model& m = one_link(3, 2, 1);
  const double b = 2.0e-5 * kArea, ceq = 80.0;
  for (int32_t I = 1; I <= 3; ++I) {
    for (int32_t K = 1; K <= 2; ++K) {
      m.ACOF(I, 1, K, 1) = static_cast<float>(ceq * b);
      m.BCOF(I, 1, K, 1) = static_cast<float>(b);
    }
    m.CON(I, 1, 1, 1) = static_cast<float>(ceq);
    m.CON(I, 1, 2, 1) = 50.0f;
  }
  sub_steps(m);
  const double approach = ceq + (50.0 - ceq) / std::pow(1.0 + 3600.0 * b / kArea, 24);
  for (int32_t I = 1; I <= 3; ++I) {
    EXPECT_NEAR(m.CON(I, 1, 1, 1), ceq, ceq * 1e-5);
    // The inflow end (section 3) is the boundary's: the exchange leaves it alone.
    const double expected = I == 3 ? 50.0 : approach;
    EXPECT_NEAR(m.CON(I, 1, 2, 1), expected, expected * 1e-5);
    EXPECT_NEAR(m.CONX(I, 1, 1, 1), 0.0f, 1e-9);
  }
}

// A closed network in still water keeps its suspended mass under dispersion and
// transverse exchange (bed exchange without coefficients): one link, and a Y whose junction
// the dispersion block averages, no boundary value, outlet option 1. The gradients the
// advection leaves at the ends do not hold them: an end where nothing is given stays closed
// (warning 26), so no sediment enters or leaves through it.
TEST_F(Disper, ClosedNetworkConservesMass) {
  for (const bool y : {false, true}) {
    for (const int32_t iproc : {2, 3, 8, 14}) {
      Model& m = y ? y_network(5, 1, 2) : one_link(6, 1, 2);
      m.IPROC = iproc;
      m.ISUSBC = 1;
      for (int32_t L = 1; L <= m.LINKS; ++L)
        for (int32_t I = 1; I <= m.II(L); ++I) {
          m.CON(I, L, 1, 1) = static_cast<float>(I * I + 3 * L);
          m.CON(I, L, 1, 2) = static_cast<float>(10 - I + L);
          m.CONX(I, L, 1, 1) = 0.02f * static_cast<float>(I);  // as advection leaves them
          for (int32_t M = 1; M <= 2; ++M)
            m.VEL4(I, L, M) = m.VEL4P(I, L, M) = m.Q4(I, L, M) = 0.0f;
        }
      const double before = mass(m, 1);
      sub_steps(m);
      EXPECT_NEAR(mass(m, 1), before, before * 1e-5) << y << " " << iproc;
      if (iproc != 3) {
        EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 26"), 1) << iproc;
      }
    }
  }
}

// The sources the closed ends mended: dispersion alone keeps the mass of its own scheme but
// not the trapezoid's (the end sections stand for a whole reach); advection in still water
// creeps at 0.001 ft/s from the upstream end and changes it by the flux through the ends.
TEST_F(Disper, StillWaterAdvectionMovesOnlyTheEndFluxes) {
  Model& m = one_link(6, 1, 1);
  m.IPROC = 5;  // advection and dispersion
  m.ISUSBC = 1;
  for (int32_t I = 1; I <= 6; ++I) {
    m.CON(I, 1, 1, 1) = static_cast<float>(I * I);
    m.VEL4(I, 1, 1) = m.VEL4P(I, 1, 1) = m.Q4(I, 1, 1) = 0.0f;
  }
  const double before = mass(m, 1);
  sub_steps(m);
  // At most the inflow end's 36 against the outlet's 1 over a day at 0.001 ft/s.
  const double flux = 0.001 * 86400.0 * kArea * (36.0 - 1.0);
  EXPECT_LE(std::fabs(mass(m, 1) - before), flux);
  EXPECT_GT(std::fabs(mass(m, 1) - before), 0.0);
}

// A front advected through a link: the storage gained is the inflow less the outflow
// (given inflow concentration 50 over an initial 10, a day of 24 sub-steps at 0.1 ft/s,
// Courant number 0.72; the front stays inside the link) within 3 %, the CIP scheme not being
// written in conservation form; and the front stands at x = u t.
TEST_F(Disper, AdvectedFrontKeepsTheBoundaryFluxBalance) {
  Model& m = one_link(30, 1, 1);
  m.IPROC = 1;
  m.NINC(2) = -1;
  m.QTRNPS(1, 1) = 50.0f;
  for (int32_t I = 1; I <= 30; ++I) {
    m.CON(I, 1, 1, 1) = 10.0f;
    m.VEL4(I, 1, 1) = m.VEL4P(I, 1, 1) = 0.1f;
    m.Q4(I, 1, 1) = 0.1f * kArea;
  }
  const double before = mass(m, 1, true);
  sub_steps(m);
  const double inflow = 0.1 * kArea * 86400.0 * (50.0 - 10.0);  // outflow end still at 10
  EXPECT_NEAR(mass(m, 1, true) - before, inflow, inflow * 0.03);
  EXPECT_NEAR(m.CON(1, 1, 1, 1), 10.0f, 0.1f);
  // The front (30 on the way from 50 to 10) lies 8640 ft below the inflow end, within a cell.
  int32_t I = 30;
  while (I > 1 && m.CON(I - 1, 1, 1, 1) >= 30.0f) --I;
  const double x = (30 - I) * kReach + kReach * (m.CON(I, 1, 1, 1) - 30.0) /
                                           (m.CON(I, 1, 1, 1) - m.CON(I - 1, 1, 1, 1));
  EXPECT_NEAR(x, 8640.0, kReach);
}

// Option 4 applies no boundary rule: a given upstream concentration reaches the field only
// through the advection block.
TEST_F(Disper, BoundaryValuesOnlyWithAdvection) {
  for (const int32_t iproc : {4, 1}) {
    Model& m = one_link(3, 1, 1);
    m.IPROC = iproc;
    m.NINC(2) = -1;
    m.QTRNPS(1, 1) = 50.0f;
    m.CON(3, 1, 1, 1) = 5.0f;
    sub_steps(m);
    EXPECT_EQ(m.CON(3, 1, 1, 1), iproc == 1 ? 50.0f : 5.0f) << iproc;
  }
}

// Bed exchange joins the link ends at the Y node by their mean after the exchange.
TEST_F(Disper, BedExchangeAveragesTheJunction) {
  Model& m = y_network(2);
  m.DELT = 0.5f / 24.0f;  // one sub-step
  m.CON(1, 1, 1, 1) = 10.0f;
  m.CON(1, 2, 1, 1) = 20.0f;
  m.CON(2, 3, 1, 1) = 30.0f;
  sub_steps(m);
  EXPECT_FLOAT_EQ(m.CON(1, 1, 1, 1), 20.0f);
  EXPECT_FLOAT_EQ(m.CON(1, 2, 1, 1), 20.0f);
  EXPECT_FLOAT_EQ(m.CON(2, 3, 1, 1), 20.0f);
}

// Tube fields the routing left at zero (or -0) take their share of the section values;
// anything else stays.
TEST_F(Disper, TubeFieldsCompleted) {
  Model& m = one_link(2, 1, 4);
  for (int32_t I = 1; I <= 2; ++I)
    for (int32_t M = 1; M <= 4; ++M) {
      m.AREA4(I, 1, M) = 0.0f;
      m.VEL4(I, 1, M) = m.VEL4P(I, 1, M) = m.Q4(I, 1, M) = 0.0f;
    }
  m.AREA4(1, 1, 2) = -0.0f;
  m.AREA4(1, 1, 3) = 1.0e-30f;
  m.VELP4(2, 1, 1) = 0.25f;
  m.AREA(1, 1) = 400.0f, m.AREA(2, 1) = 800.0f;
  m.RH(1, 1) = 3.0f;
  m.Q(1, 1) = 1000.0f;
  m.VEL(1, 1) = 2.5f;
  m.WIDTH(1, 1) = 60.0f;
  fill_tube_fields(m, 1);
  EXPECT_EQ(m.AREA4(1, 1, 1), 100.0f);
  EXPECT_EQ(m.AREA4(1, 1, 2), 100.0f);
  EXPECT_EQ(m.AREA4(1, 1, 3), 1.0e-30f);
  EXPECT_EQ(m.AREA4(2, 1, 4), 200.0f);
  EXPECT_EQ(m.AREA4P(1, 1, 1), 100.0f);
  EXPECT_EQ(m.HYD4(1, 1, 1), 3.0f);
  EXPECT_EQ(m.Q4(1, 1, 4), 250.0f);
  EXPECT_EQ(m.Q4P(1, 1, 4), 250.0f);
  EXPECT_EQ(m.VEL4(1, 1, 1), 2.5f);
  EXPECT_EQ(m.VEL4P(1, 1, 1), 2.5f);
  EXPECT_EQ(m.VELP4P(2, 1, 1), 0.25f);
  EXPECT_EQ(m.WID4(1, 1, 3), 15.0f);
}

}  // namespace
}  // namespace corvala

namespace corvala {
namespace {

// The preparation loads every link and divides it into tubes: release 3.6 takes the tube
// hydraulics of the division (a rectangle 40 ft wide, 4 ft deep, 400 cfs in two tubes of
// equal discharge), release 3.8 shares the section values where the routing left nothing.
// DTSUB is the whole step.
TEST_F(Disper, PreparationFillsTubeFields) {
  for (const Release r : {Release::v36, Release::v38}) {
    Model& m = one_link(3, 1, 2, r);
    m.IFRLAW = 1;
    m.DT = 2.0f;
    m.SPU = 3600.0f;
    for (int32_t I = 1; I <= 3; ++I) {
      testing::set_net_section(m, I, 1, testing::rectangle(40.0f, 10.0f, 100.0f),
                               0.1f * static_cast<float>(I));
      m.FFACT(I, 1) = 0.03f;
      m.Y(I, 1) = 104.0f;
      m.Q(I, 1) = 400.0f;
      m.AREA(I, 1) = 160.0f;
      m.VEL(I, 1) = 2.5f;
      m.NDIV1(I, 1) = 1;
      m.DL1(I, 1, 1) = 41.0f;
      for (int32_t M = 1; M <= 2; ++M) m.AREA4(I, 1, M) = m.VEL4(I, 1, M) = m.Q4(I, 1, M) = 0.0f;
    }
    prepare_suspended_links(m);
    EXPECT_EQ(m.DTSUB, 7200.0f);
    for (int32_t I = 1; I <= 3; ++I) {
      // the tubes share the section's area and carry equal discharges
      EXPECT_NEAR(m.AREA4(I, 1, 1) + m.AREA4(I, 1, 2), 160.0f, 1e-2f) << I;
      for (int32_t M = 1; M <= 2; ++M) {
        if (r == Release::v38) {
          EXPECT_EQ(m.AREA4(I, 1, M), 80.0f);
        }
        EXPECT_NEAR(m.Q4(I, 1, M), 200.0f, 1e-3f) << I << M;
        EXPECT_NEAR(m.VEL4(I, 1, M) * m.AREA4(I, 1, M), 200.0f, 1e-2f) << I << M;
      }
    }
  }
}

}  // namespace
}  // namespace corvala
