// What every transport formula shares: the table from code to routine, the common tail
// (clip, rating cap, total) in every member, the table on the sediment listing, and dry or
// stagnant tubes.
#include "sediment/formulas/transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "sediment/formulas/formula_fixture.h"
#include "sediment/formulas/fvel.h"
#include "sediment/formulas/laursen1958.h"
#include "sediment/formulas/yang1973_1984.h"
#include "state/file_units.h"
#include "state/model.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

using testing::reference_tubes::kReferenceStates;
using testing::reference_tubes::Tube;

// The members whose shared behaviour these tests hold to.
constexpr int32_t kCodes[] = {9, 26, 1, 14, 22};

class TransportFrame : public testing::reference_tubes::TubeFixture {};

class TableFallVelocities : public testing::SharedModel {};

// The table velocities are kept between calls and taken again when the formula temperature or
// a class size changes: every call gives exactly the table lookup of its own inputs.
TEST_F(TableFallVelocities, KeptValuesFollowTemperatureAndSizes) {
  Model& m = fresh(Release::v38);
  m.NFRAC = 3;
  const float sizes[] = {0.1f, 0.5f, 2.0f};
  for (int32_t k = 1; k <= 3; ++k) m.DX(k) = sizes[k - 1];
  struct Step {
    float tempw, d2;
  };
  const Step steps[] = {{68.0f, 0.5f}, {68.0f, 0.5f}, {50.0f, 0.5f}, {50.0f, 0.9f}, {68.0f, 0.5f}};
  for (const Step& s : steps) {
    m.TEMPW = s.tempw;
    m.DX(2) = s.d2;
    for (int32_t k = 1; k <= 3; ++k) m.FV(k) = -1.0f;
    transport::table_fall_velocities(m);
    const float tc = transport::celsius(m);
    for (int32_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(m.FV(k), FVEL(m.DX(k), tc, FVTAB) / transport::kCmPerFoot)
          << s.tempw << " F, class " << k;
    }
  }
}

TEST(TransportDispatch, OneRoutinePerCode) {
  EXPECT_EQ(transport_formula(1), &YANG1973_1984);
  EXPECT_EQ(transport_formula(9), &LAURSEN1958);
  EXPECT_EQ(transport_formula(14), &YANG1979_1984);
  EXPECT_EQ(transport_formula(22), &YELLOW1996);
  EXPECT_EQ(transport_formula(26), &LAURSEN_MADDEN1993);
  for (const int32_t code : {0, -1, 27, 1000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(transport_formula(code), nullptr) << code;
  }
}

TEST_F(TransportFrame, StagnantAndDryTubesCarryNothing) {
  const Tube sand = kReferenceStates[0];
  struct Case {
    const char* what;
    Tube t;
  };
  const Case cases[] = {
      {"no discharge",
       {0.0f, sand.V, sand.R, sand.W, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"still water",
       {sand.Q1, 0.0f, sand.R, sand.W, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"no slope",
       {sand.Q1, sand.V, sand.R, sand.W, sand.A, 0.0f, sand.TEMPW, sand.VISCW, sand.D50}},
      {"no radius",
       {sand.Q1, sand.V, 0.0f, sand.W, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"no width",
       {sand.Q1, sand.V, sand.R, 0.0f, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"dry", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, sand.TEMPW, sand.VISCW, sand.D50}},
      // Madden's hiding exponent is 0/0 here; the classes carry nothing rather than NaN.
      {"no slope, no median size",
       {sand.Q1, sand.V, sand.R, sand.W, sand.A, 0.0f, sand.TEMPW, sand.VISCW, 0.0f}},
  };
  for (const Case& c : cases) {
    for (const int32_t code : kCodes) {
      // The width enters the Madden form only; the others keep their capacities without it.
      if (std::string(c.what) == "no width" && code != 26) continue;
      Model& m = tube(c.t);
      run(m, code);
      for (int32_t k = 1; k <= m.NFRAC; ++k) {
        EXPECT_EQ(m.QTI(k), 0.0f) << c.what << ", code " << code << ", class " << k;
      }
      EXPECT_EQ(m.QTISUM, 0.0f) << c.what << ", code " << code;
    }
  }
}

TEST_F(TransportFrame, CapacityTailClipsCapsAndTotals) {
  struct Case {
    Release release;
    float AC, BC, Q1;
    int32_t NFRAC;
    float in, out;
  };
  // With BC = 0 the rating load QR is AC whatever the discharge.
  const Case cases[] = {
      {Release::v38, 5.0f, 0.0f, 10.0f, 2, -3.0f, 0.0f},      // negative clipped
      {Release::v38, 5.0f, 0.0f, 10.0f, 2, 250.0f, 250.0f},   // at 100 QR/NFRAC: kept
      {Release::v38, 5.0f, 0.0f, 10.0f, 2, 250.0002f, 2.5f},  // above: QR/NFRAC
      {Release::v38, 5.0f, 0.0f, 10.0f, 1, 500.0f, 500.0f},   // one class: limit 100 QR
      {Release::v38, 5.0f, 0.0f, 10.0f, 1, 500.1f, 5.0f},     // ... and the share is QR
      {Release::v38, 0.0f, 0.0f, 10.0f, 2, 7.0f, 0.0f},       // AC = 0: nothing passes
      {Release::v38, 2.0f, 1.0f, -100.0f, 4, 1e4f, 2.0f * 100.0f / 4.0f},
      {Release::v36, 0.0f, 0.0f, 10.0f, 2, 7.0f, 7.0f},  // 3.6: no cap
      {Release::v36, 5.0f, 0.0f, 10.0f, 2, 1e6f, 1e6f},
      {Release::v36, 5.0f, 0.0f, 10.0f, 2, -1.0f, 0.0f},  // but the clip stays
  };
  for (const Case& c : cases) {
    Model& m = fresh(c.release);
    m.CURLINK = kLink;
    m.AC(kLink) = c.AC;
    m.BC(kLink) = c.BC;
    m.Q1(kSection) = c.Q1;
    m.NFRAC = c.NFRAC;
    m.QTISUM = 123.0f;
    transport::CapacityTail tail(m, kSection);
    EXPECT_EQ(m.QTISUM, 0.0f);
    m.QTI(1) = c.in;
    tail(1);
    EXPECT_FLOAT_EQ(m.QTI(1), c.out) << "in " << c.in << " AC " << c.AC;
    EXPECT_EQ(m.QTISUM, m.QTI(1));
  }
}

// The rating power is kept per section between tubes: each call in a run of calls on one
// section, with the discharge, the exponent or the link changing in between, caps at the share
// its own inputs give.
TEST_F(TransportFrame, RatingCapFollowsDischargeExponentAndLink) {
  struct Call {
    int32_t L;
    float AC, BC, Q1;
    float deck_q;  // the discharge the rating reads: Q1 (cfs) in the deck's unit
  };
  constexpr float kM3s = 0.028316848f;  // m3/s per cfs
  const Call calls[] = {
      {kLink, 2.0f, 1.0f, 100.0f, 100.0f},
      {kLink, 2.0f, 1.0f, 100.0f, 100.0f},  // the next tube
      {kLink, 2.0f, 1.0f, -200.0f, 200.0f},
      {kLink, 2.0f, 0.5f, -200.0f, 200.0f},  // new discharge, exponent
      {kLink, 3.0f, 0.5f, -200.0f, 200.0f},
      {kLink + 1, 3.0f, 1.5f, -200.0f, 200.0f},  // AC; another link
      {kLink, 2.0f, 1.0f, 100.0f, 100.0f},
      {kLink, 2.0f, 1.0f, 0.0f, 0.0f},               // back; no discharge
      {kLink, 2.0f, 1.5f, 1000.0f, 1000.0f * kM3s},  // a metric deck: Q in m3/s
      {kLink, 2.0f, 1.5f, -1000.0f, 1000.0f * kM3s},
  };
  Model& m = fresh(Release::v38);
  m.NFRAC = 2;
  for (const Call& c : calls) {
    const bool metric = c.deck_q != std::fabs(c.Q1);
    m.IUNIT = metric ? 1 : 0;
    m.QFAC = metric ? kM3s : 1.0f;
    m.CURLINK = c.L;
    m.AC(c.L) = c.AC;
    m.BC(c.L) = c.BC;
    m.Q1(kSection) = c.Q1;
    transport::CapacityTail tail(m, kSection);
    m.QTI(1) = 1e30f;
    tail(1);
    const float share = c.AC * std::pow(c.deck_q, c.BC) / 2.0f;
    EXPECT_EQ(m.QTI(1), share) << "link " << c.L << " BC " << c.BC << " Q1 " << c.Q1;
  }
}

TEST_F(TransportFrame, RatingCapIn38OnlyInEveryMember) {
  // QR = 0.025 x 600 (cfs) = 15, share 2.5 per class, limit 250.
  const float share = 0.025f * 600.0f / 6.0f;
  for (const int32_t code : kCodes) {
    Model& free_tube = tube(kReferenceStates[0]);  // the cap out of effect
    run(free_tube, code);
    float raw[6];
    for (int32_t k = 1; k <= 6; ++k) raw[k - 1] = free_tube.QTI(k);
    ASSERT_GT(*std::max_element(raw, raw + 6), 100.0f * share) << "code " << code;
    for (const Release release : {Release::v38, Release::v36}) {
      Model& m = tube(kReferenceStates[0], release);
      m.AC(kLink) = 0.025f;
      m.BC(kLink) = 1.0f;
      run(m, code);
      for (int32_t k = 1; k <= 6; ++k) {
        const float want =
            release == Release::v38 && raw[k - 1] > 100.0f * share ? share : raw[k - 1];
        EXPECT_NEAR(m.QTI(k), want, 1e-6f * want)
            << "code " << code << " class " << k << (release == Release::v36 ? " 3.6" : " 3.8");
      }
      EXPECT_EQ(m.QTISUM, class_sum(m));
    }
  }
}

// A metric deck's table: the class bounds in mm as the deck gives them, the diameter in metres.
TEST_F(TransportFrame, TableOnTheSedimentListing) {
  textio::UnitTable io;
  io.open_memory(18);
  io.open_memory(kMainListing);
  std::ostringstream console;
  io.set_console(console);
  const testing::reference_tubes::SizeClass classes[] = {{0.25f, 0.3f}, {1.0f, 0.25f}};
  Model& m = tube(kReferenceStates[0], classes);
  m.io = &io;
  m.ISEDPR = 1;
  m.UFAC = 0.3048f;
  m.DRL(1) = 0.125f;
  m.DRU(1) = 0.5f;
  m.DRL(2) = 0.5f;
  m.DRU(2) = 2.0f;
  m.DD(1) = 0.00082021f;
  m.DD(2) = 0.0032808f;
  m.AC(kLink) = 3.0f;  // QR = 3: both capacities (410 and 190) exceed 150 and become 1.5
  run(m, &YANG1973_1984);
  const std::string heading =
      "       I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD" +
      std::string(26, ' ');
  EXPECT_EQ(io.output(18),
            heading +
                "\n\n\n"
                "       1   0.1250000   0.5000000   0.0002500       0.300        1.50\n"
                "       2   0.5000000   2.0000000   0.0010000       0.250        1.50\n"
                "     YANGS1973_1984 TOTAL BED MATERIAL LOAD =          0.30000000E+01TONS/DAY\n");
  // Both classes are held at one place: warning 14 is listed once, with the first capacity,
  // and the console names the share taken.
  const std::string listing = io.output(kMainListing);
  EXPECT_EQ(listing.find("WARNING NO. 14 "), listing.rfind("WARNING NO. 14 ")) << listing;
  EXPECT_NE(listing.find("WARNING NO. 14 "), std::string::npos) << listing;
  EXPECT_NE(console.str().find("size class 1: capacity "), std::string::npos) << console.str();
  EXPECT_NE(console.str().find("rating-curve share 1.5 tons/day"), std::string::npos)
      << console.str();
}

TEST_F(TransportFrame, TablesByPrintSwitchAndRelease) {
  struct Case {
    Release release;
    int32_t ISEDPR, IPRT;
    bool printed;
  };
  const Case cases[] = {
      {Release::v38, 0, 5, false}, {Release::v38, 1, 0, true},  {Release::v36, 1, 1, false},
      {Release::v36, 1, 2, true},  {Release::v36, 0, 2, false},
  };
  for (const Case& c : cases) {
    for (const int32_t code : kCodes) {
      textio::UnitTable io;
      io.open_memory(18);
      Model& m = tube(kReferenceStates[0], c.release);
      m.io = &io;
      m.ISEDPR = c.ISEDPR;
      m.IPRT = c.IPRT;
      run(m, code);
      const std::string out = io.output(18);
      // Heading, two empty records, six classes and the total.
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.printed ? 10 : 0)
          << "code " << code << " ISEDPR " << c.ISEDPR << " IPRT " << c.IPRT;
    }
  }
}

}  // namespace
}  // namespace corvala
