// The rules a bed point obeys after its shift: the scour ramps beside bridge piers (side
// slopes from nothing at the ramp's outer end to the pier depth at the pier face, worked out
// by hand), cut to the depth of the flow and no deeper at the same flow; and the rock floor,
// which a point never passes and erodes instead; with the record lookups they depend on.
#include "sediment/routing/point_floor.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "support/model_fixture.h"

namespace corvala {
namespace {

inline namespace point_floor_test {

constexpr int32_t kL = 2, kSecs = 6, kJ = 4, kI = 3, kT = 1;
constexpr int32_t kBridge = 3, kRockRec = 2;
constexpr float kBed = 10.0f, kWse = 20.0f;

// Stations (ft) of the section's points: one pier centred at 50 ft, 2 ft wide, with ramps two
// pier widths long: left ramp 45..49, pier 49..51, right ramp 51..55.
const std::vector<float> kStations = {40, 45, 46, 47, 49, 50, 51, 53, 54.5f, 55, 60};

class PointFloor : public testing::SharedModel {
 protected:
  void SetUp() override {
    io_ = std::make_unique<testing::MemoryUnits>();
    for (int u : {kMainListing, kEchoLog, kRockLine}) io_->io.open_memory(u);
  }

  // A section of link kL with the points above, all in tube 1, and a bridge record at it.
  Model& section(float ufac = 1.0f, double coef = 2.0, int32_t piers = 1,
                 Release release = Release::v38) {
    Model& m = fresh(release);
    m.io = &io_->io;
    m.UFAC = ufac;
    m.IT = 4;
    m.IPIER = 1;
    m.CURLINK = kL;
    m.II(kL) = kSecs;
    m.NSECW = kSecs;
    m.nstube = 1;
    m.YLOC(kJ, 1) = 0.0f;
    m.YLOC(kJ, 2) = 100.0f;
    m.WSE(kJ) = kWse;
    const int32_t n = static_cast<int32_t>(kStations.size());
    m.BOTTOM(kJ, 1) = static_cast<float>(n);
    for (int32_t p = 1; p <= n; ++p) {
      m.CROSLOC(kJ, p + 2) = kStations[static_cast<std::size_t>(p - 1)];
      m.BOTTOM(kJ, p + 2) = kBed;
    }
    m.NBRIDGE = 4;
    m.NO_I(1) = kI + 1;  // other sections and links
    m.NO_L(1) = kL;
    m.NO_I(2) = kI;
    m.NO_L(2) = kL + 1;
    for (int32_t k : {kBridge, kBridge + 1}) {  // the first one matching counts
      m.NO_I(k) = kI;
      m.NO_L(k) = kL;
    }
    m.NO_SEC(kBridge) = 25;
    m.NO_BRIDGE(kBridge) = piers;
    for (int32_t j = 1; j <= piers; ++j) {
      const double c = 50.0 + 6.0 * (j - 1), W = 2.0;
      m.STARTPT_L(kBridge, j) = (c - (coef + 0.5) * W) * ufac;
      m.ENDPT_L(kBridge, j) = (c - 0.5 * W) * ufac;
      m.STARTPT_R(kBridge, j) = (c + 0.5 * W) * ufac;
      m.ENDPT_R(kBridge, j) = (c + (coef + 0.5) * W) * ufac;
    }
    return m;
  }

  // The points of the tube shifted by dz as the bed-change routines do, with the rules.
  void move(Model& m, float dz, PointMove s = PointMove::deepen) {
    PointRules r = point_rules(m, kJ, s);
    for (int32_t p = 3; p <= static_cast<int32_t>(m.BOTTOM(kJ, 1)) + 2; ++p) {
      if (!(m.BOTTOM(kJ, p) < m.WSE(kJ))) continue;
      m.BOTTOM(kJ, p) = m.BOTTOM(kJ, p) + dz;
      floor_and_ramps(m, r, kJ, kT, p);
    }
  }

  // Depth of every point below the level `level`.
  static std::vector<float> depths(const Model& m, float level) {
    std::vector<float> d;
    for (std::size_t p = 0; p < kStations.size(); ++p)
      d.push_back(level - m.BOTTOM(kJ, static_cast<int32_t>(p) + 3));
    return d;
  }

  std::vector<std::string> lines(int unit) {
    std::vector<std::string> out;
    std::istringstream s(io_->io.output(unit));
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
  }

  std::unique_ptr<testing::MemoryUnits> io_;
};

void expect_depths(const std::vector<float>& got, const std::vector<float>& want,
                   const std::string& what) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t p = 0; p < got.size(); ++p)
    EXPECT_NEAR(got[p], want[p], 2e-6f) << what << " at " << kStations[p] << " ft";
}

TEST_F(PointFloor, RecordLookupsTakeTheFirstMatch) {
  Model& m = section();
  EXPECT_EQ(bridge_record_at(m, kI, kL), kBridge);
  EXPECT_EQ(bridge_record_at(m, kI + 2, kL), 0);
  m.NROCK = 3;
  m.IROCKIK(1) = kI, m.IROCKLK(1) = kL + 1;
  m.IROCKIK(2) = kI, m.IROCKLK(2) = kL;
  m.IROCKIK(3) = kI, m.IROCKLK(3) = kL;
  EXPECT_EQ(rock_record_at(m, kI, kL), 2);
  EXPECT_EQ(rock_record_at(m, kI, kL + 2), 0);

  point_rules(m, kJ, PointMove::raise);
  EXPECT_EQ(m.IBCUR, kBridge);
  m.II(kL) = kSecs + 2;  // working section kJ is now network section kI + 2
  point_rules(m, kJ, PointMove::raise);
  EXPECT_EQ(m.IBCUR, 0);
}

TEST_F(PointFloor, RampSideSlopes) {
  // Ramp depth x (X - start) / (end - start) on the left, mirrored on the right, nothing on
  // the pier and outside; neighbouring ramps that overlap add up.
  struct Case {
    const char* name;
    float ufac;
    int32_t piers;
    std::vector<float> depth;
  };
  const Case cases[] = {
      {"English deck", 1.0f, 1, {0, 0, 0.5f, 1.0f, 2.0f, 0, 2.0f, 1.0f, 0.25f, 0, 0}},
      {"metric deck: ramp stations in metres",
       0.3048f,
       1,
       {0, 0, 0.5f, 1.0f, 2.0f, 0, 2.0f, 1.0f, 0.25f, 0, 0}},
      // Second pier at 56 ft: its left ramp 51..55 lies on the first pier's right ramp; its
      // right ramp is 57..61.
      {"two piers", 1.0f, 2, {0, 0, 0.5f, 1.0f, 2.0f, 0, 2.0f, 2.0f, 2.0f, 2.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    Model& m = section(c.ufac, 2.0, c.piers);
    m.BRIBE(kI, kL, kT) = 2.0f;
    move(m, -0.5f);
    expect_depths(depths(m, kBed - 0.5f), c.depth, c.name);
    SetUp();
  }
}

TEST_F(PointFloor, RampLinesOnTheEchoLog) {
  Model& m = section(0.3048f);
  m.BRIBE(kI, kL, kT) = 2.0f;
  move(m, 0.0f, PointMove::deepen);
  const std::vector<std::string> want = {
      "Numsec=    25 ,point=     4 ,Deepen, ys_L(m)=  0.00000E+00",
      "Numsec=    25 ,point=     5 ,Deepen, ys_L(m)=  0.15240E+00",
      "Numsec=    25 ,point=     6 ,Deepen, ys_L(m)=  0.30480E+00",
      "Numsec=    25 ,point=     7 ,Deepen, ys_L(m)=  0.60960E+00",
      "Numsec=    25 ,point=     9 ,Deepen, ys_R(m)=  0.60960E+00",
      "Numsec=    25 ,point=    10 ,Deepen, ys_R(m)=  0.30480E+00",
      "Numsec=    25 ,point=    11 ,Deepen, ys_R(m)=  0.76200E-01",
      "Numsec=    25 ,point=    12 ,Deepen, ys_R(m)=  0.00000E+00",
  };
  EXPECT_EQ(lines(kEchoLog), want);

  SetUp();
  Model& r = section();
  r.BRIBE(kI, kL, kT) = 2.0f;
  move(r, 0.0f, PointMove::raise);
  ASSERT_EQ(lines(kEchoLog).size(), 8u);
  EXPECT_EQ(lines(kEchoLog)[2], "Numsec=    25 ,point=     6 ,Raise , ys_L(m)=  0.10000E+01");
  EXPECT_EQ(lines(kEchoLog)[5], "Numsec=    25 ,point=    10 ,Raise , ys_R(m)=  0.10000E+01");
}

TEST_F(PointFloor, HoleKeepsItsDepthAtTheSameFlow) {
  Model& m = section();
  m.BRIBE(kI, kL, kT) = 2.0f;
  const std::vector<float> hole = {0, 0, 0.5f, 1.0f, 2.0f, 0, 2.0f, 1.0f, 0.25f, 0, 0};
  move(m, 0.0f);
  move(m, 0.0f);  // another sub-step at the same flow: no deeper
  expect_depths(depths(m, kBed), hole, "same flow");
  move(m, 0.3f, PointMove::raise);  // a deposit lifts the hole with the bed around it
  expect_depths(depths(m, kBed + 0.3f), hole, "after a deposit");

  // A flood deepens the hole to its larger depth; a smaller flow leaves it as it is.
  m.BRIBE(kI, kL, kT) = 3.0f;
  move(m, 0.0f);
  const std::vector<float> deeper = {0, 0, 0.75f, 1.5f, 3.0f, 0, 3.0f, 1.5f, 0.375f, 0, 0};
  expect_depths(depths(m, kBed + 0.3f), deeper, "flood");
  m.BRIBE(kI, kL, kT) = 1.0f;
  move(m, 0.0f);
  expect_depths(depths(m, kBed + 0.3f), deeper, "falling flow");

  // A change the caller drops takes its share of the hole back with it.
  PointRules r = point_rules(m, kJ, PointMove::raise);
  m.BRIBE(kI, kL, kT) = 4.0f;
  const float before = m.BOTTOM(kJ, 7);
  floor_and_ramps(m, r, kJ, kT, 7);
  EXPECT_FLOAT_EQ(m.BOTTOM(kJ, 7), before - 1.0f);
  m.BOTTOM(kJ, 7) = before;
  point_change_dropped(m, r, 7);
  floor_and_ramps(m, r, kJ, kT, 7);
  EXPECT_FLOAT_EQ(m.BOTTOM(kJ, 7), before - 1.0f);
}

TEST_F(PointFloor, NoRampsWithoutPierScour) {
  struct Case {
    const char* name;
    void (*set)(Model&);
    int32_t warnings;
  };
  const Case cases[] = {
      {"pier scour off", [](Model& m) { m.IPIER = 0; }, 0},
      {"no bridge record", [](Model& m) { m.NBRIDGE = 2; }, 0},
      {"zero-length ramps", [](Model&) {}, 1},
  };
  for (const Case& c : cases) {
    Model& m = section(1.0f, c.warnings ? 0.0 : 2.0);
    c.set(m);
    m.BRIBE(kI, kL, kT) = 2.0f;
    move(m, 0.0f);
    move(m, 0.0f);
    expect_depths(depths(m, kBed), std::vector<float>(kStations.size(), 0.0f), c.name);
    EXPECT_EQ(m.NWARN, c.warnings) << c.name;
    SetUp();
  }
  // Release 3.6 cuts no ramps and leaves the current bridge record alone.
  Model& m = section(1.0f, 2.0, 1, Release::v36);
  m.IBCUR = 77;
  m.BRIBE(kI, kL, kT) = 2.0f;
  move(m, 0.0f);
  expect_depths(depths(m, kBed), std::vector<float>(kStations.size(), 0.0f), "3.6");
  EXPECT_EQ(m.IBCUR, 77);
}

class RockFloor : public PointFloor {
 protected:
  // A rock line at 9 ft under the first `points` points of the section.
  Model& rock(int32_t points, int32_t rocksw, Release release = Release::v38) {
    Model& m = section(1.0f, 2.0, 1, release);
    m.IPIER = 0;
    m.ROCKSW = rocksw;
    m.NROCK = 2;
    m.IROCKIK(kRockRec) = kI;
    m.IROCKLK(kRockRec) = kL;
    m.ROCKBOTTOM(kI, kL, 1) = static_cast<float>(points);
    for (int32_t p = 3; p <= points + 2; ++p) m.ROCKBOTTOM(kI, kL, p) = 9.0f;
    m.ROCKBOTTOM(kI, kL, points + 3) = 99999.0f;
    // Erosion inputs: the hydraulic term is capped at the active layer, 2 x 0.05 = 0.1 ft.
    m.ROCKPAR2 = 5.0f, m.ROCKPAR3 = 1.0f, m.ROCKPAR4 = 1.0f, m.ROCKPAR5 = 1.0f;
    m.ROCKPAR6 = 1.0f, m.ROCKPAR7 = 0.0f, m.ROCKPAR8 = 1.0f, m.ROCKPAR10 = 1.0f;
    m.SGRAV = 2.65f, m.SPU = 86400.0f, m.UPD = 1.0f, m.DTSED = 1.0f;
    m.NFRAC = 1, m.DD(1) = 0.05f, m.ALTSEC(kI, kL) = 2.0f;
    m.D50P(kI, kL) = 0.01f, m.D84(kI, kL) = 0.02f, m.D50(kJ) = 0.01f, m.TEMPF = 60.0f;
    m.HYDRAST(kJ, kT) = 5.0f, m.SFAVEST(kJ, kT) = 0.001f, m.VELST(kJ, kT) = 3.0f;
    m.WIDST(kJ, kT) = 50.0f, m.nstube = 1, m.Q1(kJ) = 100.0f;
    m.QBT(kJ) = 10.0f, m.QBT(kJ - 1) = 10.0f;
    return m;
  }
};

TEST_F(RockFloor, PointStopsOnTheRock) {
  Model& m = rock(static_cast<int32_t>(kStations.size()), 0);
  move(m, -0.6f);
  expect_depths(depths(m, kBed), std::vector<float>(kStations.size(), 0.6f), "above the rock");
  move(m, -0.6f);  // would reach 8.8 ft: held on the rock at 9 ft
  expect_depths(depths(m, kBed), std::vector<float>(kStations.size(), 1.0f), "on the rock");
  EXPECT_EQ(m.ROCKBOTTOM(kI, kL, 5), 9.0f);
  EXPECT_TRUE(lines(kRockLine).empty());
}

TEST_F(RockFloor, RockErodesUnderThePointAndNeverRises) {
  Model& m = rock(static_cast<int32_t>(kStations.size()), 1);
  for (int step = 1; step <= 3; ++step) {
    move(m, -1.5f);
    // Each step the point passes the rock, which loses the capped 0.1 ft under it.
    const float rock_now = 9.0f - 0.1f * static_cast<float>(step);
    for (int32_t p = 3; p <= static_cast<int32_t>(kStations.size()) + 2; ++p) {
      EXPECT_NEAR(m.ROCKBOTTOM(kI, kL, p), rock_now, 1e-5f) << step << " " << p;
      EXPECT_EQ(m.BOTTOM(kJ, p), m.ROCKBOTTOM(kI, kL, p));
    }
  }
  // A deposit lifts the points off the rock and leaves the rock where it is.
  move(m, 0.5f, PointMove::raise);
  EXPECT_NEAR(m.BOTTOM(kJ, 5), 9.2f, 1e-5f);
  EXPECT_NEAR(m.ROCKBOTTOM(kI, kL, 5), 8.7f, 1e-5f);
  EXPECT_EQ(m.NWARN, 0);
}

TEST_F(RockFloor, PierHoleStopsOnTheRock) {
  Model& m = rock(static_cast<int32_t>(kStations.size()), 0);
  m.IPIER = 1;
  m.BRIBE(kI, kL, kT) = 2.0f;
  move(m, 0.0f);
  // The ramps ask for up to 2 ft; the rock lies 1 ft down.
  expect_depths(depths(m, kBed), {0, 0, 0.5f, 1.0f, 1.0f, 0, 1.0f, 1.0f, 0.25f, 0, 0}, "hole");
}

TEST_F(RockFloor, PointsBeyondTheRockLineHaveNoFloor) {
  Model& m = rock(4, 0);  // rock under the first four points only; the wall after them
  move(m, -2.0f);
  std::vector<float> want(kStations.size(), 2.0f);
  for (std::size_t p = 0; p < 4; ++p) want[p] = 1.0f;
  expect_depths(depths(m, kBed), want, "short rock line");
  EXPECT_EQ(m.NWARN, 1);

  // Release 3.6: DEEPEN keeps the rock floor, RAISE has none.
  SetUp();
  Model& m36 = rock(static_cast<int32_t>(kStations.size()), 0, Release::v36);
  for (int32_t p = 3; p <= 4; ++p) m36.BOTTOM(kJ, p) = 8.0f;  // below the rock
  move(m36, 0.0f, PointMove::raise);
  EXPECT_EQ(m36.BOTTOM(kJ, 3), 8.0f);
  move(m36, 0.0f, PointMove::deepen);
  EXPECT_EQ(m36.BOTTOM(kJ, 3), 9.0f);
}

}  // namespace point_floor_test
}  // namespace
}  // namespace corvala
