// Routing of one stream tube through a link: capacity volumes and their signs, equilibrium,
// aggradation and degradation of the first section against a hand computation (Exner),
// conservation of every size fraction over many sub-steps, armouring, and the faults mended
// in the hand-over of the load between sections.
#include "sediment/routing/sedlod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "routing_fixture.h"
#include "sediment/routing/continuity.h"

namespace corvala::testing {
namespace {

class Sedlod : public RoutingLink {};

TEST_F(Sedlod, HundredTonsPerDayOverOneDayIsItsVolume) {
  Model& m = link(1);
  m.DTSED = 1.0f;
  EXPECT_NEAR(sediment_volume(m, 100.0f), 1209.0566038f, 1e-3);
  EXPECT_NEAR(sediment_rate(m, sediment_volume(m, 100.0f)), 100.0f, 1e-4);
}

// The capacity step of one section: reference capacities, signed by the flow.
TEST_F(Sedlod, CapacityVolumesFollowTheFlowDirection) {
  struct Case {
    float q;
    float sign;
  };
  for (const Case c : {Case{600.0f, 1.0f}, Case{-600.0f, -1.0f}}) {
    Model& m = link(3);
    m.Q1(2) = c.q;
    sedlod_capacity(m, 2, 1);
    for (int32_t k = 1; k <= 2; ++k) {
      EXPECT_NEAR(m.QTI(k), c.sign * kCapacity[k - 1], 1e-4 * kCapacity[k - 1]) << c.q;
      EXPECT_NEAR(m.QBN(2, k), c.sign * kCapacityVolume[k - 1], 1e-4 * kCapacityVolume[k - 1]);
    }
  }
}

// A code outside the table carries nothing, never the capacities of the section before it,
// and says so once in the first sediment step.
TEST_F(Sedlod, CodeOutsideTheTableGivesZeroCapacity) {
  for (int32_t code : {0, 27}) {
    Model& m = link(3);
    m.ITM1 = 1;
    m.ISEDL(kLink) = code;
    m.QTI(1) = 55.0f;
    m.QTI(2) = 66.0f;
    for (int32_t k = 1; k <= 2; ++k)
      m.SEDIN(1, k, kLink) = static_cast<float>(kCapacityVolume[k - 1]);
    SEDLOD(m, 1);
    for (int32_t k = 1; k <= 2; ++k) EXPECT_EQ(m.QTI(k), 0.0f);
    for (int32_t j = 1; j <= 3; ++j) EXPECT_EQ(m.QBN(j, 1) + m.QBN(j, 2), 0.0f) << j;
    // Everything arriving settles on the first section; nothing leaves the link.
    EXPECT_NEAR(m.BE(1), (kCapacityVolume[0] + kCapacityVolume[1]) / kBedArea, 1e-6);
    EXPECT_EQ(m.SEDOUT(1, 1, kLink), 0.0f);
    EXPECT_EQ(m.NWARN, 1);
    EXPECT_NE(listing(kMainListing).find("WARNING NO. 16"), std::string::npos)
        << listing(kMainListing);
  }
}

// Inflow at capacity over identical sections: no section changes over many sub-steps.
TEST_F(Sedlod, EquilibriumLeavesTheBedUnchanged) {
  Model& m = link(5);
  sedlod_capacity(m, 1, 1);
  for (int32_t k = 1; k <= 2; ++k) m.SEDIN(1, k, kLink) = m.QBN(1, k);
  // Only the round-off of the layer fractions, recomputed from their thicknesses, remains.
  double moved = 0.0;
  for (int32_t step = 0; step < 50; ++step) {
    SEDLOD(m, 1);
    for (int32_t j = 1; j <= 5; ++j) moved += std::fabs(m.BE(j));
  }
  EXPECT_LT(moved, 1e-7);
  for (int32_t k = 1; k <= 2; ++k) {
    EXPECT_NEAR(m.PN(3, k), kFrac[k - 1], 1e-6);
    EXPECT_NEAR(m.SEDOUT(1, k, kLink), m.SEDIN(1, k, kLink), 1e-3);
  }
}

// Twice the capacity enters: the surplus settles on the first section by fraction (Exner),
// the sections below stay in equilibrium. Clear water takes the capacity from the first bed.
TEST_F(Sedlod, FirstSectionAggradesAndDegradesByExner) {
  struct Case {
    float load_factor;  // inflow in units of the capacity
    double dz[2];       // ft, data/exner_reference.py
  };
  for (const Case c : {Case{2.0f, {0.016163554858049642, 0.001452535298325623}},
                       Case{0.0f, {-0.016163554858049642, -0.001452535298325623}}}) {
    Model& m = link(4);
    for (int32_t k = 1; k <= 2; ++k) {
      m.SEDIN(1, k, kLink) = c.load_factor * static_cast<float>(kCapacityVolume[k - 1]);
    }
    SEDLOD(m, 1);
    for (int32_t k = 1; k <= 2; ++k) {
      const double layers = m.TKA(1, k) + m.TKI(1, k) - (kAlthk + 5.0f) * kFrac[k - 1];
      EXPECT_NEAR(layers, c.dz[k - 1], 2e-6) << c.load_factor << " fraction " << k;
    }
    EXPECT_NEAR(m.BE(1), c.dz[0] + c.dz[1], 2e-6);
    for (int32_t j = 2; j <= 4; ++j) EXPECT_EQ(m.BE(j), 0.0f) << j;
  }
}

// A graded bed under clear water loses its fines first: the active layer coarsens.
TEST_F(Sedlod, ClearWaterArmoursTheActiveLayer) {
  Model& m = link(3);
  float coarse = m.PN(1, 2);
  for (int32_t step = 0; step < 20; ++step) {
    SEDLOD(m, 1);
    EXPECT_GT(m.PN(1, 2), coarse) << step;
    coarse = m.PN(1, 2);
  }
  EXPECT_GT(coarse, 0.5f);
  EXPECT_LT(m.PN(1, 1), kFrac[0]);
}

}  // namespace
}  // namespace corvala::testing

namespace corvala::testing {
namespace {

class SedimentBalance : public RoutingLink {};

// Bed area of tube 1 at working section j, computed from the tube state by hand.
// Solids per ft of bed change at section j: the 40 ft of bed the fixture's channel moves,
// over half the reach to each neighbour.
double bed_area(const Model& m, int32_t j) {
  const int32_t n = m.NSECW;
  auto sta = [&](int32_t i) { return double(m.STA(i)); };
  const double dx1 = j == n ? std::fabs(sta(j) - sta(j - 1)) : std::fabs(sta(j + 1) - sta(j));
  const double dx2 = j == 1 ? std::fabs(sta(2) - sta(1)) : std::fabs(sta(j) - sta(j - 1));
  return (1.0 - m.POROS) * 0.5 * (dx1 + dx2) * 40.0;
}

// Over many sub-steps of a link whose sections carry different capacities, with a thin
// supply of fines in the active layer (the scour limit acts), the deposition cap on and an
// exchange with the suspended load billed to every section (pick-up and deposit in turn): what
// enters minus what leaves equals the change of the bed by fraction plus the part of the
// bills paid, to round-off.
TEST_F(SedimentBalance, EveryFractionIsConservedOverManySubSteps) {
  constexpr int32_t n = 6;
  Model& m = link(n);
  m.iso = 1;
  m.IDEPCAP = 0;
  m.DTSED = 0.2f;
  const float v[n] = {3.0f, 2.2f, 3.6f, 2.8f, 3.1f, 5.0f};
  m.IPROC = 7;  // bed exchange; the concentrations below bill the bed nothing
  for (int32_t j = 1; j <= n; ++j) {
    set_tube(m, j, 600.0f, v[j - 1], 5.0f - 0.3f * j, 40.0f + 2.0f * j, 200.0f, 1e-3f);
    m.STA(j) = static_cast<float>(n - j) * kDx + (j % 2) * 150.0f;
    m.TKA(j, 1) = 0.005f;
    m.TKA(j, 2) = kAlthk - 0.005f;
    m.TKI(j, 1) = 1.8f;
    m.TKI(j, 2) = 1.2f;
    for (int32_t k = 1; k <= 2; ++k) {
      m.PN(j, k) = m.TKA(j, k) / kAlthk;
      m.CON(n - j + 1, kLink, k, 1) = 1e-5f * static_cast<float>(j + k);
    }
  }
  double start[n + 1][3];
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t k = 1; k <= 2; ++k) start[j][k] = double(m.TKA(j, k)) + m.TKI(j, k);
  }
  const float inflow[2] = {3000.0f, 600.0f};
  double entered[3] = {0, 0, 0};
  double left[3] = {0, 0, 0};
  double paid[3] = {0, 0, 0};  // taken from the bed by the bills
  bool limited = false;
  for (int32_t step = 0; step < 30; ++step) {
    double owed[3] = {0, 0, 0};
    for (int32_t k = 1; k <= 2; ++k) {
      m.SEDIN(1, k, kLink) = inflow[k - 1];
      for (int32_t N = 1; N <= n; ++N) {
        m.exchange_taken(N, kLink, k, 1) += (step + N + k) % 2 == 0 ? 40.0 : -25.0;
        owed[k] += m.exchange_taken(N, kLink, k, 1);
      }
    }
    SEDLOD(m, 1);
    for (int32_t k = 1; k <= 2; ++k) {
      entered[k] += m.SEDIN(1, k, kLink);
      left[k] += m.SEDOUT(1, k, kLink);
      for (int32_t N = 1; N <= n; ++N) owed[k] -= m.exchange_taken(N, kLink, k, 1);
      paid[k] += owed[k];
    }
    // The last section passes on less than its capacity when its scour was cut short.
    limited = limited || std::fabs(m.QBN(n, 1) - sediment_volume(m, m.QTI(1))) > 1e-2f;
  }
  EXPECT_TRUE(limited) << "the fines never ran short: the scour limit was not exercised";
  for (int32_t k = 1; k <= 2; ++k) {
    double bed = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      bed += bed_area(m, j) * (double(m.TKA(j, k)) + m.TKI(j, k) - start[j][k]);
    }
    const double balance = entered[k] - left[k] - paid[k];
    EXPECT_NEAR(bed, balance, 2e-4 * (entered[k] + std::fabs(balance))) << "fraction " << k;
  }
}

}  // namespace
}  // namespace corvala::testing
