// Sediment continuity of one section: the layer rules against hand-worked numbers, the load
// passed on where the scour limit or the deposition cap acts, the fixed bed, the suspended
// load's bill, the bed area at the ends of a link, the zero-area stop and the path choice.
#include "sediment/routing/continuity.h"

#include <gtest/gtest.h>

#include "routing_fixture.h"
#include "sediment/routing/sedlod.h"
#include "textio/stop.h"

namespace corvala::testing {
namespace {

class Continuity : public RoutingLink {
 protected:
  // Section 2 of a three-section link, capacity 3000 ft3 in each fraction, with `dz` (ft) of
  // each fraction wanted by the imbalance (bed area 24000 ft2).
  Model& section(float dz1, float dz2) {
    Model& m = link(3);
    m.QBN(1, 1) = 3000.0f + dz1 * 24000.0f;
    m.QBN(1, 2) = 3000.0f + dz2 * 24000.0f;
    m.QBN(2, 1) = 3000.0f;
    m.QBN(2, 2) = 3000.0f;
    m.TKI(2, 1) = 3.0f;
    m.TKI(2, 2) = 2.0f;
    return m;
  }
  static void run(Model& m) {
    sediment_continuity(m, 2, 1, m.TKI(2, 1) + m.TKI(2, 2));
    end_of_section(m, 2, 1);
  }
};

struct LayerCase {
  const char* name;
  float dz1, dz2;    // wanted bed change of each fraction, ft
  float tki1, tki2;  // inactive layer before, ft (negative: as the fixture has it)
  float p1, p2;      // bed below
  int32_t fixbed, iso;
  float tka_1, tka_2, tki_1, tki_2, be;  // expected after
  float passed1;                         // QBN(2,1) passed on, ft3
};

TEST_F(Continuity, LayerRulesByHand) {
  const LayerCase cases[] = {
      // A thin deposit of the fines enters the active layer; the old mixture passes down.
      {"thin deposit", 0.02f, 0, -1, -1, 0.6f, 0.4f, 0, 0, 0.068f, 0.032f, 3.012f, 2.008f, 0.02f,
       3000.0f},
      // A deposit thicker than the active layer: pure coarse on top, the rest below.
      {"thick deposit", 0, 0.25f, -1, -1, 0.6f, 0.4f, 0, 0, 0.0f, 0.1f, 3.06f, 2.19f, 0.25f,
       3000.0f},
      // Scour of more fines than the active layer holds: cut to 0.06 ft, refilled from the
      // inactive layer; the 0.04 ft held back travel on.
      {"scour limited", -0.1f, 0, -1, -1, 0.6f, 0.4f, 0, 0, 0.036f, 0.064f, 2.964f, 1.976f, -0.06f,
       3000.0f - 960.0f},
      // The refill needs more than the whole inactive layer: the rest comes from below.
      {"inactive exhausted", -0.05f, 0, 0.006f, 0.004f, 0.2f, 0.8f, 0, 0, 0.024f, 0.076f, 0.0f,
       0.0f, -0.05f, 3000.0f},
      // Scour of the fines, then a deposit of the coarse, which passes down the mixture the
      // scour left (0.48 and 0.52), not the one the section started with.
      {"scour then deposit", -0.03f, 0.02f, -1, -1, 0.6f, 0.4f, 0, 0, 0.0384f, 0.0616f, 2.9916f,
       1.9984f, -0.01f, 3000.0f},
      // A fixed bed: the change is computed, the layers stay.
      {"fixed bed", -0.1f, 0, -1, -1, 0.6f, 0.4f, 1, 0, 0.06f, 0.04f, 3.0f, 2.0f, -0.06f,
       3000.0f - 960.0f},
  };
  for (const LayerCase& c : cases) {
    Model& m = section(c.dz1, c.dz2);
    if (c.tki1 >= 0.0f) {
      m.TKI(2, 1) = c.tki1;
      m.TKI(2, 2) = c.tki2;
    }
    m.P(2, 1) = c.p1;
    m.P(2, 2) = c.p2;
    m.FIXBED = c.fixbed;
    m.iso = c.iso;
    run(m);
    EXPECT_NEAR(m.TKA(2, 1), c.tka_1, 2e-6) << c.name;
    EXPECT_NEAR(m.TKA(2, 2), c.tka_2, 2e-6) << c.name;
    EXPECT_NEAR(m.TKI(2, 1), c.tki_1, 4e-6) << c.name;
    EXPECT_NEAR(m.TKI(2, 2), c.tki_2, 4e-6) << c.name;
    EXPECT_NEAR(m.PN(2, 1), c.tka_1 / kAlthk, 2e-5) << c.name;
    EXPECT_NEAR(m.BE(2), c.be, 2e-6) << c.name;
    EXPECT_NEAR(m.QBN(2, 1), c.passed1, 0.05) << c.name;
    EXPECT_NEAR(m.QBN(2, 2), 3000.0f, 1e-3) << c.name;
    const float total = m.QBN(2, 1) + m.QBN(2, 2);
    EXPECT_NEAR(m.QBT(2), sediment_rate(m, total), 1e-3) << c.name;
    EXPECT_EQ(m.QSTUBE(2, kLink, 1), m.QBT(2)) << c.name;
    EXPECT_EQ(m.BETUBE(2, kLink, 1), m.BE(2)) << c.name;
  }
}

// With the suspended load on and no deposition cap switch, a fraction absent from the
// active layer cannot settle: it travels on instead of being lost.
TEST_F(Continuity, CappedDepositTravelsOn) {
  Model& m = section(0.02f, 0.0f);
  m.iso = 1;
  m.IDEPCAP = 0;
  m.TKA(2, 1) = 0.0f;
  m.TKA(2, 2) = kAlthk;
  m.PN(2, 1) = 0.0f;
  m.PN(2, 2) = 1.0f;
  run(m);
  EXPECT_EQ(m.BE(2), 0.0f);
  EXPECT_NEAR(m.QBN(2, 1), 3000.0f + 480.0f, 0.05);
  // The switch set: the fines settle.
  Model& m2 = section(0.02f, 0.0f);
  m2.iso = 1;
  m2.IDEPCAP = 1;
  m2.TKA(2, 1) = 0.0f;
  m2.TKA(2, 2) = kAlthk;
  m2.PN(2, 1) = 0.0f;
  m2.PN(2, 2) = 1.0f;
  run(m2);
  EXPECT_NEAR(m2.BE(2), 0.02f, 1e-6);
}

// The suspended load's bill under both storage forms (hand numbers): the bed pays what the
// exchange took (0.864 ft3 picked up, 0.5 ft3 deposited), whatever the coefficients and the
// concentrations, and the bill is settled; a pick-up beyond the class's active layer takes the
// layer and leaves the rest on the bill, none of it on the load. The rise of the suspended
// flux across the section (600 cfs, 2e-5 against 1e-5 upstream) is billed nothing.
TEST_F(Continuity, SuspendedStorage) {
  const struct {
    double taken;  // ft3, or -1 for ten times what the active layer holds
  } bills[] = {{0.864}, {-0.5}, {-1.0}};
  for (int32_t form : {0, 1}) {
    for (const auto& b : bills) {
      Model& m = section(0.0f, 0.0f);
      m.ICONFRM = form;
      m.IPROC = 7;
      for (int32_t N : {2, 3}) m.ACOF(N, kLink, 1, 1) = 1e-6f;
      m.CON(2, kLink, 1, 1) = 2e-5f;  // section 2
      m.CON(3, kLink, 1, 1) = 1e-5f;  // its upstream neighbour
      const double held = static_cast<double>(m.TKA(2, 1)) * 24000.0;
      const double taken = b.taken == -1.0 ? 10.0 * held : b.taken;
      m.exchange_taken(2, kLink, 1, 1) = taken;
      run(m);
      const double paid = std::min(taken, held);
      SCOPED_TRACE(::testing::Message() << "ICONFRM " << form << " taken " << taken);
      EXPECT_NEAR(m.BE(2), -paid / 24000.0, 1e-8);
      EXPECT_NEAR(m.exchange_taken(2, kLink, 1, 1), taken - paid, 1e-3 * held);
      EXPECT_GE(m.QBN(2, 1), 0.0f);
      EXPECT_NEAR(m.exchange_room(2, kLink, 1, 1), m.TKA(2, 1) * 24000.0, 1e-3 * held);
    }
  }
  {
    Model& m = link(3);
    m.CON(3, kLink, 1, 1) = 1e-3f;
    m.SEDIN(1, 1, kLink) = m.QBN(1, 1) = 10.0f;
    sediment_continuity(m, 1, 1, 0.0f);
    EXPECT_EQ(m.BE(1), 0.0f);
  }
}

// A deposit billed to a section whose active layer was never formed (its thicknesses all
// zero, its fractions those of the section): the deposit becomes the layer's content and no
// class goes below zero (a negative thickness would be scoured by the deposition cap and dig
// the bed deeper each step).
TEST_F(Continuity, BilledDepositIntoALayerNeverFormed) {
  for (int32_t form : {0, 1}) {
    Model& m = section(0.0f, 0.0f);
    m.ICONFRM = form;
    m.iso = 1;
    m.IDEPCAP = 0;
    m.TKA(2, 1) = m.TKA(2, 2) = 0.0f;
    m.PN(2, 1) = 0.6f;
    m.PN(2, 2) = 0.4f;
    m.exchange_taken(2, kLink, 1, 1) = -0.024;  // 1e-6 ft of fines
    run(m);
    SCOPED_TRACE(form);
    EXPECT_NEAR(m.TKA(2, 1), 1e-6f, 1e-9f);
    EXPECT_EQ(m.TKA(2, 2), 0.0f);
    EXPECT_NEAR(m.BE(2), 1e-6f, 1e-9f);
    EXPECT_NEAR(m.exchange_taken(2, kLink, 1, 1), 0.0, 1e-9);
  }
}

// Bed areas: interior, both ends, and a one-section link on its own reach. The area is the
// 40 ft of bed the section's own points move over half the reach to each neighbour: the
// neighbour's perimeter and the vertical walls count nothing.
TEST_F(Continuity, BedAreaAtTheEndsOfALink) {
  Model& m = link(3);
  m.STA(1) = 2500.0f;      // 500 ft above section 2
  m.HYDRAST(1, 1) = 4.0f;  // wetted perimeter 50
  EXPECT_NEAR(continuity_bed_area(m, 1, 1), 0.6 * 0.5 * 3000.0 * 40.0, 1e-2);
  EXPECT_NEAR(continuity_bed_area(m, 2, 1), 0.6 * 0.5 * 2500.0 * 40.0, 1e-2);
  EXPECT_NEAR(continuity_bed_area(m, 3, 1), 0.6 * 0.5 * 2000.0 * 40.0, 1e-2);
  Model& one = link(1);
  one.REACH(1, kLink) = 800.0f;
  EXPECT_NEAR(continuity_bed_area(one, 1, 1), 0.6 * 0.5 * 1600.0 * 40.0, 1e-2);
}

// No bed to spread the change over: the run stops before any layer changes, in both
// releases.
TEST_F(Continuity, ZeroBedAreaStops1999) {
  for (Release r : {Release::v38, Release::v36}) {
    Model& m = link(3, r);
    m.POROS = 1.0f;
    m.QBN(1, 1) = 500.0f;
    try {
      sediment_continuity(m, 2, 1, 5.0f);
      ADD_FAILURE() << "no stop";
    } catch (const textio::StopRun& s) {
      EXPECT_EQ(s.code, 1999);
    }
    EXPECT_EQ(m.TKA(2, 1), kAlthk * kFrac[0]);
    EXPECT_EQ(m.BE(2), 0.0f);
  }
}

// A flagged section compares the load arriving from upstream with its own capacity.
TEST_F(Continuity, PathChoiceComparesWithTheSectionsCapacity) {
  struct Case {
    int32_t narrow, widen;
    float arriving, capacity;
    bool vertical;
  };
  const Case cases[] = {
      {0, 0, 5.0f, 1.0f, true}, {1, 0, 1.0f, 5.0f, true},  {1, 0, 5.0f, 1.0f, false},
      {0, 1, 5.0f, 1.0f, true}, {0, 1, 1.0f, 5.0f, false}, {1, 0, 3.0f, 3.0f, false},
  };
  for (const Case& c : cases) {
    Model& m = link(3);
    m.ISWCN(2, 1) = c.narrow;
    m.ISWCW(2, 1) = c.widen;
    m.QBT(1) = c.arriving;
    m.QBT(2) = 0.0f;  // cleared by the capacity step
    EXPECT_EQ(vertical_path_due(m, 2, 1, c.capacity), c.vertical)
        << c.narrow << c.widen << " " << c.arriving << " " << c.capacity;
  }
}

// A narrowing-flagged section whose arriving load is not below its capacity takes the bank
// path: each fraction's imbalance over the bank face (0.6 x 0.125 x 2000 ft x 4 x 5 ft =
// 3000 ft2) advances the bank, without limit; the layers stay as they are and the section
// passes on its capacity, where the vertical path would have cut the scour of the fines.
TEST_F(Continuity, BankPathMovesTheBankNotTheBed) {
  Model& m = section(-0.1f, 0.15f);  // -2400 and +3600 ft3
  m.ISWCN(2, 1) = 1;
  m.QBT(1) = sediment_rate(m, m.QBN(1, 1) + m.QBN(1, 2));
  run(m);
  EXPECT_NEAR(m.DBE(1), -0.8f, 1e-5);
  EXPECT_NEAR(m.DBE(2), 1.2f, 1e-5);
  EXPECT_NEAR(m.BE(2), 0.4f, 1e-5);
  EXPECT_EQ(m.TKA(2, 1), kAlthk * kFrac[0]);
  EXPECT_EQ(m.TKA(2, 2), kAlthk * kFrac[1]);
  EXPECT_EQ(m.TKI(2, 1), 3.0f);
  EXPECT_EQ(m.PN(2, 1), kFrac[0]);
  EXPECT_EQ(m.QBN(2, 1), 3000.0f);
  EXPECT_EQ(m.QBN(2, 2), 3000.0f);
  EXPECT_EQ(m.QBT(2), sediment_rate(m, 6000.0f));
  EXPECT_EQ(m.QSTUBE(2, kLink, 1), m.QBT(2));
  EXPECT_EQ(m.BETUBE(2, kLink, 1), m.BE(2));
}

}  // namespace
}  // namespace corvala::testing

namespace corvala::testing {
namespace {

class ContinuityGuards : public RoutingLink {};

// A tube without depth has no wetted perimeter (reported once, for its own section); the
// bed area is the width of bed its points move, whatever the perimeters.
TEST_F(ContinuityGuards, TubeWithoutDepthHasNoPerimeter) {
  Model& m = link(3);
  m.HYDRAST(2, 1) = 0.0f;
  EXPECT_NEAR(continuity_bed_area(m, 2, 1), 0.6 * 0.5 * 2000.0 * 40.0, 1e-2);
  EXPECT_NEAR(continuity_bed_area(m, 3, 1), 0.6 * 0.5 * 2000.0 * 40.0, 1e-2);
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_NE(listing(kMainListing).find("WARNING NO. 17"), std::string::npos);
}

// Scour held at the lower bed limit: the wetted points of the tube (lowest 98.0 ft) can only
// go down to the limit, so the bed change stops there and the load the cut would have taken
// passes on with what arrived (in - out = bed change x bed area, 24000 ft2). The fractions are
// taken in order: a deposit of the second comes after the first was held, and stays.
// Reported once a run with warning 43.
TEST_F(ContinuityGuards, ScourStopsAtTheLowerBedLimit) {
  struct Case {
    const char* name;
    float limit, dz2;  // lower limit (0: none), wanted change of fraction 2
    float be, passed1;
  };
  const Case cases[] = {
      {"no limit: the active layer holds it to 0.06 ft", 0.0f, 0.0f, -0.06f, 3000.0f - 960.0f},
      {"0.05 ft of room", 97.95f, 0.0f, -0.05f, 3000.0f - 1200.0f},
      {"at the limit", 98.0f, 0.0f, 0.0f, 600.0f},
      {"a later deposit", 98.0f, 0.02f, 0.02f, 600.0f},
  };
  for (const Case& c : cases) {
    Model& m = link(3);
    set_points(m, 2);
    m.CBLI(2) = c.limit;
    m.QBN(1, 1) = 3000.0f - 0.1f * 24000.0f;
    m.QBN(1, 2) = 3000.0f + c.dz2 * 24000.0f;
    m.QBN(2, 1) = 3000.0f;
    m.QBN(2, 2) = 3000.0f;
    sediment_continuity(m, 2, 1, 0.0f);
    EXPECT_NEAR(m.BE(2), c.be, 1e-5) << c.name;
    EXPECT_NEAR(m.QBN(2, 1), c.passed1, 0.1) << c.name;
    const float in = m.QBN(1, 1) + m.QBN(1, 2), out = m.QBN(2, 1) + m.QBN(2, 2);
    EXPECT_NEAR(in - out, m.BE(2) * 24000.0f, 0.1) << c.name;
    EXPECT_EQ(m.NWARN, c.limit == 0.0f ? 0 : 1) << c.name;
  }
  EXPECT_NE(listing(kMainListing).find("WARNING NO. 43 IT="), std::string::npos);
}

// Without an active layer the layers cannot be sorted: the run stops before any change.
TEST_F(ContinuityGuards, ActiveLayerOfZeroThicknessStops) {
  Model& m = link(3);
  m.ALTHK = 0.0f;
  try {
    SEDLOD(m, 1);
    ADD_FAILURE() << "no stop";
  } catch (const textio::StopRun& s) {
    EXPECT_EQ(s.code, 1002);
  }
  EXPECT_NE(listing(kMainListing).find("ERROR NO. 58"), std::string::npos) << listing(kMainListing);
  EXPECT_EQ(m.TKA(1, 1), kAlthk * kFrac[0]);
}

}  // namespace
}  // namespace corvala::testing
