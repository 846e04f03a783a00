// Advection through the network: pulses and fronts against the exactly translated profile,
// the Courant-one shift, reversed flow, junction mixing by tube discharge, the defined
// outcomes of still and dry links, and the clipping of the copy-back.
#include "sediment/suspended/advect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sediment/suspended/suspended_fixture.h"

namespace corvala::testing {
namespace {

using namespace suspended_net;

class Advect : public SharedModel {};

// A Gaussian along the flow, x measured from the inflow end of the link.
struct Pulse {
  double x0, sigma;
  double c(double x) const { return std::exp(-(x - x0) * (x - x0) / (2.0 * sigma * sigma)); }
  double g(double x) const { return -(x - x0) / (sigma * sigma) * c(x); }
};

// Distance along the flow of section I: from section II downward, or from section 1 upward
// when the flow is reversed.
double along(const Model& m, int32_t I, float u, double dx) {
  return u > 0.0f ? (m.II(1) - I) * dx : (I - 1) * dx;
}

TEST_F(Advect, GaussianPulseArrivesAtUTWithItsShapeAndMass) {
  struct Case {
    float u, T;
    int32_t steps;
  };
  // Courant 0.5 (space interpolation) and 1.5 (time interpolation), both directions.
  const Case cases[] = {
      {2.0f, 25.0f, 200}, {2.0f, 75.0f, 67}, {-2.0f, 25.0f, 200}, {-2.0f, 75.0f, 67}};
  const double dx = 100.0;
  const Pulse p{4000.0, 400.0};
  for (const Case& c : cases) {
    Model& m = fresh(Release::v38);
    one_link(m, 200, 100.0f, c.u);
    m.DTSUB = c.T;
    for (int32_t I = 1; I <= 200; ++I) {
      m.CON(I, 1, 1, 1) = static_cast<float>(p.c(along(m, I, c.u, dx)));
      m.CONX(I, 1, 1, 1) = static_cast<float>(p.g(along(m, I, c.u, dx)));
    }
    const double mass0 = link_sum(m, 1);
    for (int32_t n = 0; n < c.steps; ++n) ADVECT(m, 1, 1);
    const Pulse moved{p.x0 + std::fabs(c.u) * c.T * c.steps, p.sigma};
    double worst = 0.0;
    for (int32_t I = 1; I <= 200; ++I) {
      worst = std::max(worst, std::fabs(m.CON(I, 1, 1, 1) - moved.c(along(m, I, c.u, dx))));
    }
    EXPECT_LT(worst, 0.02) << c.u << " " << c.T;
    EXPECT_NEAR(link_sum(m, 1), mass0, 2e-3 * mass0) << c.u << " " << c.T;
  }
}

TEST_F(Advect, StepFrontArrivesWithinACellWithoutOvershoot) {
  Model& m = fresh(Release::v38);
  one_link(m, 200, 100.0f, 2.0f);
  m.conmax = 1.0f;  // the clipping bounds the front from above
  m.DTSUB = 25.0f;
  const double x0 = 3000.0;
  for (int32_t I = 1; I <= 200; ++I) m.CON(I, 1, 1, 1) = (200 - I) * 100.0 < x0 ? 1.0f : 0.0f;
  for (int32_t n = 0; n < 100; ++n) ADVECT(m, 1, 1);
  // Where the profile crosses 0.5, from upstream.
  double front = -1.0;
  for (int32_t I = 199; I >= 1 && front < 0.0; --I) {
    const double a = m.CON(I + 1, 1, 1, 1), b = m.CON(I, 1, 1, 1);
    if (a >= 0.5 && b < 0.5) front = (200 - I - 1) * 100.0 + (a - 0.5) / (a - b) * 100.0;
  }
  EXPECT_NEAR(front, x0 - 50.0 + 2.0 * 25.0 * 100, 100.0);
  for (int32_t I = 1; I <= 200; ++I) {
    EXPECT_GE(m.CON(I, 1, 1, 1), 0.0f);
    EXPECT_LE(m.CON(I, 1, 1, 1), 1.0f);
  }
  EXPECT_EQ(m.CON(200, 1, 1, 1), 1.0f);  // the inflow end keeps its boundary value
}

TEST_F(Advect, CourantOneShiftsTheProfileBySectionInEitherDirection) {
  for (float u : {2.0f, -2.0f}) {
    Model& m = fresh(Release::v38);
    one_link(m, 6, 100.0f, u);
    m.DTSUB = 50.0f;
    const float c[] = {0.0f, 3.0f, 1.0f, 4.0f, 1.0f, 5.0f, 9.0f};
    for (int32_t I = 1; I <= 6; ++I) m.CON(I, 1, 1, 1) = c[I];
    ADVECT(m, 1, 1);
    for (int32_t I = 1; I <= 6; ++I) {
      const int32_t from = u > 0.0f ? (I < 6 ? I + 1 : I) : (I > 1 ? I - 1 : I);
      EXPECT_EQ(m.CON(I, 1, 1, 1), c[from]) << u << " " << I;
    }
  }
}

// Flow converging on the middle of a link at Courant number 1.5: the downward sweep stops
// where the flow turns toward the upstream end, and the upward sweep from section 1 carries
// that end's value up. The two halves mirror each other; the section next to an inflow end
// takes its value, the next one the cubic in time at eta = 2/3: (1 - 20/27) of it.
TEST_F(Advect, ConvergingFlowIsSweptFromBothEnds) {
  Model& m = fresh(Release::v38);
  one_link(m, 6, 100.0f, 2.0f);
  for (int32_t I = 1; I <= 3; ++I) {
    m.VEL4(I, 1, 1) = -2.0f;
    m.VEL4P(I, 1, 1) = -2.0f;
  }
  m.DTSUB = 75.0f;
  m.CON(6, 1, 1, 1) = 4.0f;
  m.CON(1, 1, 1, 1) = 7.0f;
  ADVECT(m, 1, 1);
  const float far = 7.0f / 27.0f;
  EXPECT_NEAR(m.CON(5, 1, 1, 1), 4.0f, 1e-6f);
  EXPECT_NEAR(m.CON(4, 1, 1, 1), 4.0f * far, 1e-6f);
  EXPECT_NEAR(m.CON(2, 1, 1, 1), 7.0f, 1e-6f);
  EXPECT_NEAR(m.CON(3, 1, 1, 1), 7.0f * far, 1e-6f);
  EXPECT_EQ(m.CON(1, 1, 1, 1), 7.0f);
  EXPECT_EQ(m.CON(6, 1, 1, 1), 4.0f);
}

// Flow diverging from the middle: neither sweep can start the link, the restart rule sweeps
// it, and a uniform field stays uniform.
TEST_F(Advect, DivergingFlowIsSweptUnderTheRestartRule) {
  Model& m = fresh(Release::v38);
  one_link(m, 6, 100.0f, 2.0f);
  for (int32_t I = 4; I <= 6; ++I) {
    m.VEL4(I, 1, 1) = -2.0f;
    m.VEL4P(I, 1, 1) = -2.0f;
  }
  m.DTSUB = 75.0f;
  for (int32_t I = 1; I <= 6; ++I) m.CON(I, 1, 1, 1) = 3.0f;
  ADVECT(m, 1, 1);
  for (int32_t I = 1; I <= 6; ++I) EXPECT_NEAR(m.CON(I, 1, 1, 1), 3.0f, 1e-6f) << I;
}

// Two links join at a node and a third leaves it; Courant 1, so after five calls the whole
// outflowing link holds the value mixed at the junction: the inflowing tube flux over the
// outflowing tube discharge.
TEST_F(Advect, JunctionMixesTheInflowsByTubeDischarge) {
  struct Case {
    float A2, A3;  // tube areas of link 2 and link 3 (link 1: 1.5, all velocities 2)
    float mixed;
  };
  const Case cases[] = {{0.5f, 2.0f, 8.0f},    // (3*10 + 1*2)/4
                        {0.5f, 2.5f, 6.4f},    // (3*10 + 1*2)/5
                        {0.0f, 1.5f, 10.0f}};  // link 2 carries nothing: no link there
  for (const Case& c : cases) {
    Model& m = fresh(Release::v38);
    y_junction(m, 5, 100.0f, 2.0f, 1.5f, c.A2, c.A3);
    if (c.A2 == 0.0f) {
      for (int32_t I = 1; I <= 5; ++I) m.VEL4(I, 2, 1) = 0.0f;
    }
    m.DTSUB = 50.0f;
    for (int32_t I = 1; I <= 5; ++I) {
      m.CON(I, 1, 1, 1) = 10.0f;
      m.CON(I, 2, 1, 1) = 2.0f;
    }
    ADVECT(m, 1, 1);
    EXPECT_NEAR(m.CON(5, 3, 1, 1), c.mixed, 1e-5f);
    EXPECT_EQ(m.CON(4, 3, 1, 1), 0.0f);
    for (int32_t n = 0; n < 4; ++n) ADVECT(m, 1, 1);
    for (int32_t I = 1; I <= 5; ++I) EXPECT_NEAR(m.CON(I, 3, 1, 1), c.mixed, 1e-5f) << I;
    // The shared node lists are left holding the last node mixed: the outlet, node 1.
    EXPECT_EQ(m.NLKIN, 1);
    EXPECT_EQ(m.LKIN(1), 3);
    EXPECT_EQ(m.NLKOUT, 0);
  }
}

// A linear profile (gradient -0.01 per ft) runs at 2 ft/s into a junction whose outflowing
// link, of twice the area, runs at 1 ft/s: the same discharge, so the profile passes on at
// half the speed and twice as steep, as the mixed flux changes in time.
TEST_F(Advect, JunctionHandsOnTheGradientOfTheMixedFlux) {
  Model& m = fresh(Release::v38);
  y_junction(m, 5, 100.0f, 2.0f, 1.5f, 0.0f, 3.0f);
  for (int32_t I = 1; I <= 5; ++I) {
    m.VEL4(I, 2, 1) = m.VEL4P(I, 2, 1) = 0.0f;  // link 2 carries nothing
    m.VEL4(I, 3, 1) = m.VEL4P(I, 3, 1) = 1.0f;
    m.Q4(I, 3, 1) = 3.0f;
    m.CON(I, 1, 1, 1) = 10.0f - 0.01f * 100.0f * static_cast<float>(5 - I);
    m.CONX(I, 1, 1, 1) = -0.01f;
  }
  m.DTSUB = 10.0f;
  ADVECT(m, 1, 1);
  EXPECT_NEAR(m.CONX(5, 3, 1, 1), -0.02f, 1e-6f);
  EXPECT_NEAR(m.CON(5, 3, 1, 1), m.CON(1, 1, 1, 1), 1e-5f);
}

TEST_F(Advect, EndWithoutJunctionValueKeepsItsOwnOldValue) {
  Model& m = fresh(Release::v38);
  y_junction(m, 5, 100.0f, 2.0f, 1.5f, 0.5f, 0.0f);  // link 3 carries no discharge
  m.DTSUB = 50.0f;
  for (int32_t I = 1; I <= 5; ++I) m.CON(I, 3, 1, 1) = 5.0f;
  m.CONTE(5, 3) = 99.0f;  // left there by another fraction or tube
  m.CONXTE(5, 3) = 99.0f;
  ADVECT(m, 1, 1);
  EXPECT_EQ(m.CON(5, 3, 1, 1), 5.0f);
  EXPECT_EQ(m.CONX(5, 3, 1, 1), 0.0f);
}

// A link standing still: the first section takes the direction of the link's end discharge
// (downstream without any), every still velocity becomes 0.001 ft/s that way, and the call
// ends with defined values.
TEST_F(Advect, StillLinkTakesTheDirectionOfItsEnds) {
  for (float qend : {0.0f, -1.0f}) {
    Model& m = fresh(Release::v38);
    one_link(m, 4, 100.0f, 0.0f);
    m.Q4(1, 1, 1) = qend;
    m.DTSUB = 60.0f;
    for (int32_t I = 1; I <= 4; ++I) m.CON(I, 1, 1, 1) = static_cast<float>(I);
    ADVECT(m, 1, 1);
    const float expected = qend < 0.0f ? -0.001f : 0.001f;
    for (int32_t I = 1; I <= 4; ++I) {
      EXPECT_EQ(m.VEL4(I, 1, 1), expected) << I;
      EXPECT_TRUE(std::isfinite(m.CON(I, 1, 1, 1)));
      EXPECT_NEAR(m.CON(I, 1, 1, 1), static_cast<float>(I), 0.01f);
    }
  }
}

// Copy-back: a negative concentration becomes 0 always, and the mass that adds is taken from
// the section beside it (section 1, -5 over 50 ft3 per unit, takes 250 from section 2's 50
// over 100: 47.5); the upper limits hold unless clipping is off (release 3.8 only); release
// 3.6 leaves the scratch values of the limits as they were.
TEST_F(Advect, CopyBackClipsNegativeAndOverLimitValues) {
  struct Case {
    Release r;
    int32_t noclip;
    float C1, C2, CX1, CX2, TE1, TE2, TXE2;
  };
  const Case cases[] = {{Release::v38, 0, 0.0f, 20.0f, -1.0f, 1.0f, 0.0f, 20.0f, 1.0f},
                        {Release::v38, 1, 0.0f, 47.5f, -3.0f, 3.0f, 0.0f, 47.5f, 3.0f},
                        {Release::v36, 1, 0.0f, 20.0f, -1.0f, 1.0f, 0.0f, 47.5f, 3.0f}};
  for (const Case& c : cases) {
    Model& m = fresh(c.r);
    one_link(m, 4, 100.0f, 2.0f);
    m.DTSUB = 50.0f;  // Courant 1: each section takes its upstream neighbour
    m.conmax = 20.0f;
    m.conxmax = 1.0f;
    m.NOCLIP = c.noclip;
    m.CON(2, 1, 1, 1) = -5.0f;
    m.CON(3, 1, 1, 1) = 50.0f;
    m.CONX(2, 1, 1, 1) = -3.0f;
    m.CONX(3, 1, 1, 1) = 3.0f;
    ADVECT(m, 1, 1);
    EXPECT_EQ(m.CON(1, 1, 1, 1), c.C1);
    EXPECT_EQ(m.CON(2, 1, 1, 1), c.C2);
    EXPECT_EQ(m.CONX(1, 1, 1, 1), c.CX1);
    EXPECT_EQ(m.CONX(2, 1, 1, 1), c.CX2);
    EXPECT_EQ(m.CONTE(1, 1), c.TE1);
    EXPECT_EQ(m.CONTE(2, 1), c.TE2);
    EXPECT_EQ(m.CONXTE(2, 1), c.TXE2);
  }
}

// The departures and crossings kept for a sub-step, and the steps a tube's call recorded and
// the next fractions repeat, give every fraction and tube the field the sweeps give without
// them, bit for bit: with velocities that vary along the links and in time, both Courant
// regimes, junction mixing, still sections whose replaced velocity changes what later
// fractions see, or what a crossing formed before the replacement saw, and sub-steps of
// another length that must not repeat the steps of the one before.
TEST_F(Advect, SubStepMemoGivesTheSameFieldForEveryFraction) {
  struct Case {
    float sign, T;
    int32_t still;  // a further still section of tube 1, 0 for none
    float T2;       // a second sub-step of T2 seconds, 0 for none
  };
  // Flow down the y-junction, and up a reversed link whose sweeps meet the still sections
  // from both sides. With Courant numbers above 1 the downward sweep of the reversed link
  // forms the crossing at section 6 from the still section 5 before the upward sweep
  // replaces its velocity: the memo must form it again.
  const Case cases[] = {{1.0f, 60.0f, 0, 0.0f},    {-1.0f, 60.0f, 0, 0.0f},
                        {-1.0f, 150.0f, 5, 0.0f},  {1.0f, 60.0f, 0, 150.0f},
                        {-1.0f, 150.0f, 5, 40.0f}, {1.0f, 150.0f, 0, 150.0f}};
  constexpr int32_t kFractions = 4;
  for (const Case& c : cases) {
    const float sign = c.sign;
    const int32_t links = sign > 0.0f ? 3 : 1;
    auto build = [&]() -> Model& {
      Model& m = fresh(Release::v38);
      if (sign > 0.0f)
        y_junction(m, 6, 100.0f, 2.0f, 1.5f, 0.5f, 2.0f);
      else
        one_link(m, 6, 100.0f, -2.0f);
      m.NFRAC = kFractions;
      m.nstube = 2;
      m.DTSUB = c.T;
      for (int32_t L = 1; L <= links; ++L)
        for (int32_t I = 1; I <= 6; ++I)
          for (int32_t t = 1; t <= 2; ++t) {
            const float x = static_cast<float>(I + 2 * L + 3 * t);
            m.VEL4(I, L, t) = sign * (1.0f + 0.37f * std::sin(x));
            m.VEL4P(I, L, t) = sign * (1.2f + 0.29f * std::cos(x));
            for (int32_t k = 1; k <= kFractions; ++k) {
              m.CON(I, L, k, t) = 1.0f + 0.5f * std::sin(x + static_cast<float>(k));
              m.CONX(I, L, k, t) = 0.001f * std::cos(x * static_cast<float>(k));
            }
          }
      // Still sections: replaced during the first fraction.
      m.VEL4(3, 1, 1) = 0.0f;
      m.VEL4(2, 1, 2) = 0.0f;
      m.VEL4(4, links, 2) = 0.0f;
      if (c.still > 0) m.VEL4(c.still, 1, 1) = 0.0f;
      return m;
    };
    auto field = [&](const Model& m) {
      std::vector<float> v;
      for (int32_t L = 1; L <= links; ++L)
        for (int32_t I = 1; I <= 6; ++I)
          for (int32_t t = 1; t <= 2; ++t)
            for (int32_t k = 1; k <= kFractions; ++k) {
              v.push_back(m.CON(I, L, k, t));
              v.push_back(m.CONX(I, L, k, t));
            }
      return v;
    };
    const std::vector<float> lengths =
        c.T2 > 0.0f ? std::vector<float>{c.T, c.T2} : std::vector<float>{c.T};
    std::vector<float> plain;
    {
      Model& m = build();
      for (float T : lengths) {
        m.DTSUB = T;
        for (int32_t K = 1; K <= kFractions; ++K)
          for (int32_t M = 1; M <= 2; ++M) ADVECT(m, K, M);
      }
      plain = field(m);
    }
    Model& m = build();
    CipMemo memo(m);
    for (float T : lengths) {
      m.DTSUB = T;
      memo.new_sub_step();
      for (int32_t K = 1; K <= kFractions; ++K)
        for (int32_t M = 1; M <= 2; ++M) ADVECT(m, K, M, memo);
      // The last fractions of every tube repeated the recorded steps.
      EXPECT_NE(memo.steps(1), nullptr);
      EXPECT_NE(memo.steps(2), nullptr);
    }
    const std::vector<float> kept = field(m);
    for (size_t n = 0; n < plain.size(); ++n)
      EXPECT_EQ(kept[n], plain[n]) << sign << " " << c.T << " " << c.T2 << " " << n;
  }
}

// The departures are kept in the model from step to step: the memo of the next step, after
// the velocities have changed (and some sections changed direction), must form them afresh
// and give the field of the sweeps without a memo, bit for bit.
TEST_F(Advect, MemoOfTheNextStepFormsItsDeparturesAgain) {
  const int32_t n = 11;
  auto velocities = [&](Model& m, int32_t step) {
    for (int32_t I = 1; I <= n; ++I)
      for (int32_t t = 1; t <= 2; ++t) {
        const float x = static_cast<float>(I + 3 * t + 5 * step);
        // Section 6 of the second step flows the other way.
        const float sign = step == 2 && I == 6 ? -1.0f : 1.0f;
        m.VEL4(I, 1, t) = sign * (1.5f + 0.4f * std::sin(x));
        m.VEL4P(I, 1, t) = 1.4f + 0.3f * std::cos(x);
      }
  };
  auto build = [&]() -> Model& {
    Model& m = fresh(Release::v38);
    one_link(m, n, 100.0f, 1.0f);
    m.NFRAC = 2;
    m.nstube = 2;
    m.DTSUB = 40.0f;
    for (int32_t I = 1; I <= n; ++I)
      for (int32_t t = 1; t <= 2; ++t)
        for (int32_t k = 1; k <= 2; ++k) {
          m.CON(I, 1, k, t) = 1.0f + 0.5f * std::sin(static_cast<float>(I * k + t));
          m.CONX(I, 1, k, t) = 0.002f * std::cos(static_cast<float>(I + k * t));
        }
    return m;
  };
  auto field = [&](const Model& m) {
    std::vector<float> v;
    for (int32_t I = 1; I <= n; ++I)
      for (int32_t t = 1; t <= 2; ++t)
        for (int32_t k = 1; k <= 2; ++k) {
          v.push_back(m.CON(I, 1, k, t));
          v.push_back(m.CONX(I, 1, k, t));
        }
    return v;
  };
  std::vector<float> plain;
  {
    Model& m = build();
    for (int32_t step = 1; step <= 2; ++step) {
      velocities(m, step);
      for (int32_t K = 1; K <= 2; ++K)
        for (int32_t M = 1; M <= 2; ++M) ADVECT(m, K, M);
    }
    plain = field(m);
  }
  Model& m = build();
  for (int32_t step = 1; step <= 2; ++step) {
    velocities(m, step);
    CipMemo memo(m);
    memo.new_sub_step();
    for (int32_t K = 1; K <= 2; ++K)
      for (int32_t M = 1; M <= 2; ++M) ADVECT(m, K, M, memo);
  }
  const std::vector<float> kept = field(m);
  for (size_t k = 0; k < plain.size(); ++k) EXPECT_EQ(kept[k], plain[k]) << k;
}

// The remaining fractions of each tube advected side by side, in groups of four and a last
// shorter group, give the field, the clipping and the scratch values of the calls made
// fraction by fraction, bit for bit: junction mixing and reversed flow, space and time
// updates, negative and over-limit values in both releases.
TEST_F(Advect, FractionsSideBySideGiveTheFieldOfOneCallEach) {
  struct Case {
    float sign, T;
    int32_t fractions;
    Release release;
    float conmax;  // 0 for limits out of reach
  };
  const Case cases[] = {{1.0f, 60.0f, 6, Release::v38, 0.0f},
                        {-1.0f, 150.0f, 5, Release::v38, 1.3f},
                        {1.0f, 150.0f, 9, Release::v36, 1.3f},
                        {1.0f, 150.0f, 2, Release::v38, 0.0f}};
  for (const Case& c : cases) {
    const int32_t links = c.sign > 0.0f ? 3 : 1;
    auto build = [&]() -> Model& {
      Model& m = fresh(c.release);
      if (c.sign > 0.0f)
        y_junction(m, 7, 100.0f, 2.0f, 1.5f, 0.5f, 2.0f);
      else
        one_link(m, 7, 100.0f, -2.0f);
      m.NFRAC = c.fractions;
      m.nstube = 2;
      m.DTSUB = c.T;
      if (c.conmax > 0.0f) {
        m.conmax = c.conmax;
        m.conxmax = 0.004f;
      }
      for (int32_t L = 1; L <= links; ++L)
        for (int32_t I = 1; I <= 7; ++I)
          for (int32_t t = 1; t <= 2; ++t) {
            const float x = static_cast<float>(I + 2 * L + 3 * t);
            m.VEL4(I, L, t) = c.sign * (1.0f + 0.37f * std::sin(x));
            m.VEL4P(I, L, t) = c.sign * (1.2f + 0.29f * std::cos(x));
            for (int32_t k = 1; k <= c.fractions; ++k) {
              const float y = x + static_cast<float>(k);
              m.CON(I, L, k, t) = 0.6f + 0.9f * std::sin(y);
              m.CONX(I, L, k, t) = 0.005f * std::cos(x * static_cast<float>(k));
            }
          }
      return m;
    };
    auto state = [&](const Model& m) {
      std::vector<float> v;
      for (int32_t L = 1; L <= links; ++L)
        for (int32_t I = 1; I <= 7; ++I) {
          v.push_back(m.CONTE(I, L));
          v.push_back(m.CONXTE(I, L));
          for (int32_t t = 1; t <= 2; ++t)
            for (int32_t k = 1; k <= c.fractions; ++k) {
              v.push_back(m.CON(I, L, k, t));
              v.push_back(m.CONX(I, L, k, t));
            }
        }
      return v;
    };
    std::vector<float> each;
    {
      Model& m = build();
      CipMemo memo(m);
      memo.new_sub_step();
      for (int32_t K = 1; K <= c.fractions; ++K)
        for (int32_t M = 1; M <= 2; ++M) ADVECT(m, K, M, memo);
      each = state(m);
    }
    Model& m = build();
    CipMemo memo(m);
    memo.new_sub_step();
    for (int32_t M = 1; M <= 2; ++M) ADVECT(m, 1, M, memo);
    for (int32_t M = 1; M <= 2; ++M) {
      ASSERT_TRUE(memo.replays_quietly(M));
      advect_fractions(m, 2, c.fractions, M, memo);
    }
    const std::vector<float> side = state(m);
    for (size_t n = 0; n < each.size(); ++n)
      EXPECT_EQ(side[n], each[n]) << c.sign << " " << c.T << " " << c.fractions << " " << n;
  }
}

}  // namespace
}  // namespace corvala::testing
