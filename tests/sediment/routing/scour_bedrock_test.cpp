// Bedrock erosion of one point against the hand computation of data/rock_erosion.py (same
// cases, same order): hydraulic erosion and the two abrasion terms, their caps, the stress
// below critical, the exposure bounded at zero, the shear velocity cut to the fall velocity,
// the same depths for English and metric decks; the lines on the console and the rock-line
// file; unusable terms kept out of the rock; the fall velocity of the median grain.
#include "sediment/routing/scour_bedrock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "support/model_fixture.h"

namespace corvala {
namespace {

// Each case of kCases is routed through rock_erosion and then SCOUR_BEDROCK under both unit
// factors, and the rock and bed of the point must fall by exactly the returned lowering. Unusable
// inputs must leave the rock finite and no higher, with a single warning however often the call
// repeats. The records written to the console and to the rock-line file, which depends on the
// release, are compared line by line, and FALLVELD50 is checked against a table of temperatures
// and grains.
inline namespace bedrock_test {

constexpr int32_t kL = 2, kSecs = 6, kJ = 4, kI = 3, kT = 2, kP = 5;
constexpr int32_t kRecord = 7;
constexpr float kRock = 100.0f;

// The inputs of data/rock_erosion.py BASE, with the changes of each case.
struct Inputs {
  // Slot 0 is never read: point() copies only par[1] to par[10], into ROCKPAR1 to ROCKPAR10 in
  // that order.
  float par[11] = {0.0f, 10.0f, 5.0f, 1.5f, 2.0f, 0.8f, 2.0e-7f, 300.0f, 7.0f, 5.0f, 1.0e6f};
  float d50p = 0.01f, d50 = 0.02f, S = 0.002f, tempf = 68.0f, qbt_up = 300.0f;
  int32_t abrsw = 0;
};

struct Case {
  const char* name;
  Inputs in;
  float E1, E2, E3, lowering;
};

// Starts from the default inputs and applies one change, so each case in kCases names only what
// differs; captureless lambdas convert to the function pointer this takes.
Inputs with(void (*f)(Inputs&)) {
  Inputs in;
  f(in);
  return in;
}

// The same expected E1, E2, E3 and lowering hold for the English deck (UFAC 1) and the metric deck
// (UFAC 0.3048) alike; a zero, as in the E2 of the supply case, is matched within the absolute
// part of expect_close.
const Case kCases[] = {
    {"base", Inputs{}, 0.00166223348f, 0.00179798091f, 0.00166829222f, 0.0109269216f},
    {"abrasion by supply", with([](Inputs& i) { i.abrsw = 1; }), 0.00166223348f, 0.00179798091f,
     0.00166829222f, 0.0113524094f},
    {"stress below critical", with([](Inputs& i) { i.par[2] = 60.0f, i.S = 0.0004f; }),
     2.1067776e-05f, 0.005188051f, 2.09946456e-05f, 0.000138000071f},
    {"strength exactly 10", with([](Inputs& i) { i.par[2] = 10.0f; }), 0.000512530988f,
     0.0033150529f, 0.000883786368f, 0.00458109369f},
    {"index at most 0.1",
     with([](Inputs& i) { i.par[2] = 0.5f, i.d50p = 0.002f, i.par[5] = 0.1f; }), 0.03048f,
     0.000698390473f, 0.0236923426f, 0.1f},
    {"supply above the load", with([](Inputs& i) { i.abrsw = 1, i.qbt_up = 700.0f; }),
     0.00166223348f, 0.0f, 0.00166829222f, 0.00545352193f},
    {"shear velocity cut", with([](Inputs& i) { i.S = 0.02f, i.d50 = 0.001f; }), 0.03048f,
     1.51799106e-07f, 1.09497087e-06f, 0.1f},
    {"hydraulic erosion capped", with([](Inputs& i) { i.par[6] = 1.0e-3f; }), 0.03048f,
     0.00179798091f, 0.00166829222f, 0.1f},
    {"cold water", with([](Inputs& i) { i.tempf = 40.0f; }), 0.00166223348f, 0.00179352741f,
     0.00166415995f, 0.0109133643f},
};

class RockPoint : public testing::SharedModel {
 protected:
  // Gives every test fresh in-memory units with the main listing and both rock-line units open;
  // the tests call it again between cases so each case reads only its own output.
  void SetUp() override {
    io_ = std::make_unique<testing::MemoryUnits>();
    for (int u : {kMainListing, kRockLine, kRockLineStart}) io_->io.open_memory(u);
  }

  // ROCKBOTTOM and BOTTOM of the point both start at kRock, so the lowering can be read as kRock
  // minus the rock after the call. QBT of the section above comes from the inputs, so qbt_up sets
  // the supply against the load of 500.
  Model& point(const Inputs& in, float ufac, Release release = Release::v38) {
    Model& m = fresh(release);
    m.io = &io_->io;
    m.UFAC = ufac;
    m.IT = 9;
    m.CURLINK = kL;
    m.II(kL) = kSecs;
    m.NSECW = kSecs;
    m.nstube = 2;
    m.SPU = 86400.0f;
    m.UPD = 1.0f;
    m.DTSED = 0.1f;
    m.TTIME = 2.0f;
    testing::set_clock(m, 2, 1.0f);
    m.SGRAV = 2.65f;
    m.NFRAC = 3;
    m.DD(3) = 0.05f;
    m.ALTSEC(kI, kL) = 2.0f;
    m.D50P(kI, kL) = in.d50p;
    m.D84(kI, kL) = 0.03f;
    m.D50(kJ) = in.d50;
    m.HYDRAST(kJ, kT) = 3.0f;
    m.SFAVEST(kJ, kT) = in.S;
    m.VELST(kJ, kT) = 4.0f;
    m.WIDST(kJ, kT) = 20.0f;
    m.TEMPF = in.tempf;
    m.VISCW = 1.0e-5f;
    m.QBT(kJ) = 500.0f;
    m.QBT(kJ - 1) = in.qbt_up;
    m.Q1(kJ) = 200.0f;
    m.ABRSW = in.abrsw;
    float* par[11] = {nullptr,     &m.ROCKPAR1, &m.ROCKPAR2, &m.ROCKPAR3, &m.ROCKPAR4, &m.ROCKPAR5,
                      &m.ROCKPAR6, &m.ROCKPAR7, &m.ROCKPAR8, &m.ROCKPAR9, &m.ROCKPAR10};
    for (int k = 1; k <= 10; ++k) *par[k] = in.par[k];
    m.NAMROCK(kRecord) = 12;
    m.IROCKLK(kRecord) = kL;
    m.ROCKBOTTOM(kI, kL, kP) = kRock;
    m.BOTTOM(kJ, kP) = kRock;
    return m;
  }

  // Unit 0 stands for the console; any other unit is read from the memory units. Each record
  // becomes one entry without its newline, and output with nothing written gives an empty vector.
  std::vector<std::string> lines(int unit) {
    std::vector<std::string> out;
    std::istringstream s(unit == 0 ? io_->console.str() : io_->io.output(unit));
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
  }

  std::unique_ptr<testing::MemoryUnits> io_;
};

// A relative tolerance of 2e-4 plus 1e-9 absolute: for want = 0.01 the band is about 2.0e-6, and
// for want = 0 only 1e-9.
void expect_close(float got, float want, const std::string& what) {
  EXPECT_NEAR(got, want, 2e-4f * std::fabs(want) + 1e-9f) << what;
}

TEST_F(RockPoint, ErosionAgainstHandComputation) {
  for (const Case& c : kCases) {
    for (const float ufac : {1.0f, 0.3048f}) {
      const std::string what = std::string(c.name) + (ufac == 1.0f ? " English" : " metric");
      Model& m = point(c.in, ufac);
      const RockErosion e = rock_erosion(m, kJ, kT);
      expect_close(e.E1, c.E1, what + " E1");
      expect_close(e.E2, c.E2, what + " E2");
      expect_close(e.E3, c.E3, what + " E3");
      expect_close(e.lowering, c.lowering, what + " lowering");
      SCOUR_BEDROCK(m, kRecord, kJ, kT, kP);
      // The rock drops by exactly the lowering rock_erosion reports, and the bed point is set to
      // the new rock.
      EXPECT_FLOAT_EQ(m.ROCKBOTTOM(kI, kL, kP), kRock - e.lowering) << what;
      EXPECT_EQ(m.BOTTOM(kJ, kP), m.ROCKBOTTOM(kI, kL, kP)) << what;
      EXPECT_EQ(m.NWARN, 0) << what;
      // point() reuses io_, so the units are renewed before the next case writes.
      SetUp();
    }
  }
}

TEST_F(RockPoint, LinesOnConsoleAndRockFile) {
  Model& m = point(Inputs{}, 0.3048f);
  SCOUR_BEDROCK(m, kRecord, kJ, kT, kP);
  const std::vector<std::string> e1 = {"    lk=     2 sec=    12 npt=     3 hy E1=  0.1662E-02m"};
  const std::string e2 = "    lk=     2 sec=    12 npt=     3 qs E2=  0.1798E-02m";
  const std::string e3 = "    lk=     2 sec=    12 npt=     3 ab E3=  0.1668E-02m";
  EXPECT_EQ(lines(0), (std::vector<std::string>{e1[0], e2, e3}));
  // The rock-line file puts an empty record and the time line before the three term lines; the
  // console gets only the terms.
  EXPECT_EQ(lines(kRockLine), (std::vector<std::string>{"", "ttime=      2.", e1[0], e2, e3}));
  EXPECT_TRUE(lines(kRockLineStart).empty());

  // Release 3.6 writes the same records to "rockline_start.out".
  SetUp();
  // Under Release::v36 the records go to kRockLineStart and kRockLine stays empty.
  Model& m36 = point(Inputs{}, 0.3048f, Release::v36);
  SCOUR_BEDROCK(m36, kRecord, kJ, kT, kP);
  EXPECT_EQ(lines(kRockLineStart), (std::vector<std::string>{"", "ttime=      2.", e1[0], e2, e3}));
  EXPECT_TRUE(lines(kRockLine).empty());
}

TEST_F(RockPoint, UnusableTermsNeverRaiseTheRock) {
  struct Bad {
    const char* name;
    void (*set)(Model&);
  };
  const Bad bad[] = {
      {"no tube discharge", [](Model& m) { m.Q1(kJ) = 0.0f; }},
      {"no median grain", [](Model& m) { m.D50(kJ) = 0.0f; }},
      {"no tube depth", [](Model& m) { m.HYDRAST(kJ, kT) = 0.0f; }},
      {"no tube width", [](Model& m) { m.WIDST(kJ, kT) = 0.0f, m.ABRSW = 1; }},
      {"negative coefficient", [](Model& m) { m.ROCKPAR6 = -1.0f; }},
  };
  for (const Bad& b : bad) {
    Model& m = point(Inputs{}, 1.0f);
    b.set(m);
    SCOUR_BEDROCK(m, kRecord, kJ, kT, kP);
    // The second call repeats the fault; NWARN must still be 1 afterwards.
    SCOUR_BEDROCK(m, kRecord, kJ, kT, kP);
    const float rock = m.ROCKBOTTOM(kI, kL, kP);
    EXPECT_TRUE(std::isfinite(rock)) << b.name;
    EXPECT_LE(rock, kRock) << b.name;
    EXPECT_EQ(m.BOTTOM(kJ, kP), rock) << b.name;
    // Reported once for the rock line, however often it recurs.
    EXPECT_EQ(m.NWARN, 1) << b.name;
    const std::vector<std::string> listing = lines(kMainListing);
    ASSERT_FALSE(listing.empty()) << b.name;
    // The warning is the last record of the main listing and must contain 88.
    EXPECT_NE(listing.back().find("88"), std::string::npos) << b.name << listing.back();
    for (const std::string& l : lines(0)) EXPECT_EQ(l.find("NaN"), std::string::npos) << l;
    SetUp();
  }
}

// FALLVELD50 returns the fall velocity through ws, may reset VISCW from TEMPF, and sets TEMPW to
// TEMPF.
TEST_F(RockPoint, FallVelocityOfTheMedianGrain) {
  struct Row {
    float tempf, d50, ws, visc;
  };
  // data/rock_erosion.py fall_velocity(), the viscosity before the call being 2e-5 ft2/s.
  const Row rows[] = {
      {40.0f, 0.02f, 0.836220852f, 1.68908451e-05f}, {40.0f, 0.001f, 0.112331843f, 1.68908451e-05f},
      {50.0f, 0.02f, 0.835294241f, 2e-05f},          {68.0f, 0.001f, 0.134161156f, 1.08003096e-05f},
      {95.0f, 0.02f, 0.838934607f, 7.80498864e-06f}, {95.0f, 0.001f, 0.147025794f, 7.80498864e-06f},
      {110.0f, 0.001f, 0.103130007f, 2e-05f},
  };
  // VISCW is set to 2e-5 before each call, so the 50 °F and 110 °F rows, which still expect 2e-5,
  // show the viscosity left unchanged at those temperatures.
  for (const Row& r : rows) {
    Model& m = point(Inputs{}, 1.0f);
    m.TEMPF = r.tempf;
    m.VISCW = 2e-5f;
    m.D50(kJ) = r.d50;
    float ws = 0.0f;
    FALLVELD50(m, ws, kJ);
    const std::string what = std::to_string(r.tempf) + " F, " + std::to_string(r.d50) + " ft";
    expect_close(ws, r.ws, what);
    expect_close(m.VISCW, r.visc, what);
    EXPECT_EQ(m.TEMPW, r.tempf) << what;
  }
}

}  // namespace bedrock_test
}  // namespace
}  // namespace corvala
