// The fourteen codes of the bed-load and van Rijn families through the common frame: one
// routine per code, the table with each member's heading and label, the rating cap of
// release 3.8 only, and finite, non-negative capacities for any tube state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "sediment/formulas/formula_fixture.h"
#include "sediment/formulas/kalinske1947.h"
#include "sediment/formulas/myptmu1948.h"
#include "sediment/formulas/parker1990.h"
#include "sediment/formulas/schoklitch1935.h"
#include "sediment/formulas/vanrijn1984.h"
#include "sediment/formulas/wu2000_bed.h"
#include "textio/units.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

struct Member {
  int32_t code;
  TransportFormula routine;
  char heading;  // A: "FRACTIONBED MAT LOAD", B: "FRACTION    BED MAT LOAD"
  const char* label;
};

const Member kMembers[] = {
    {4, &MYPTMU1948, 'A', "MEYER-PETER MULLER BED LOAD = "},
    {5, &VANRIJN1984_1985, 'A', "van rijn 1984,1985 TOTAL BED MATERIAL LOAD = "},
    {6, &VANRIJN1984, 'A', "vanrijn1984 BED LOAD = "},
    {7, &SCHOKLITCH1935, 'A', "Schoklitch1935 BED LOAD = "},
    {11, &PARKER1990, 'B', "Parker 1990 BED LOAD =    "},
    {12, &WU2000_TOTAL, 'B', "Wu 2000 TOTAL BED MATERIAL LOAD =    "},
    {13, &PARKERENGHANS, 'B', "ParkerENGHANS BED LOAD =    "},
    {17, &SCHOKLITCH1943, 'A', "Schoklitch1935 BED LOAD = "},
    {19, &SCHOK, 'B', "SCHOK BED LOAD =    "},
    {20, &WU2000_BED, 'B', "Wu2000 BED LOAD =    "},
    {21, &WILCOCKCROWE2003, 'B', "WilcockCrowe 2003 BED LOAD =    "},
    {23, &KALINSKE1947, 'B', "Kalinske 1947 BED LOAD =    "},
    {24, &ROTTNER1959, 'B', "Rottner 1959 BED LOAD =    "},
    {25, &WANGPARKER_MYPTMU2006, 'A', "WangParker_MYPTMU 2006 BED LOAD = "},
};

class BedLoadCodes : public BedLoadTube {};

TEST_F(BedLoadCodes, OneRoutinePerCode) {
  for (const Member& mb : kMembers) EXPECT_EQ(transport_formula(mb.code), mb.routine) << mb.code;
}

TEST_F(BedLoadCodes, TableWithTheMembersHeadingAndLabel) {
  const std::string heading_a =
      "       I     DRL(I)      DRU(I)       dD(I)     FRACTIONBED MAT LOAD" + std::string(26, ' ');
  const std::string heading_b =
      "       I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD" +
      std::string(26, ' ');
  for (const Member& mb : kMembers) {
    textio::UnitTable io;
    io.open_memory(18);
    Model& m = tube(kTubes[0]);
    m.io = &io;
    m.ISEDPR = 1;
    m.NFRAC = 2;
    run(m, mb.code);
    const std::string out = io.output(18);
    const std::string& heading = mb.heading == 'A' ? heading_a : heading_b;
    EXPECT_EQ(out.substr(0, heading.size() + 3), heading + "\n\n\n") << mb.code;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6) << mb.code;
    // The total line: 5 blanks, the label, the total in E20.8 and the unit.
    char total[32];
    std::snprintf(total, sizeof total, "%20.8E", double(m.QTISUM));
    const std::string line = std::string(5, ' ') + mb.label;
    const size_t at = out.find(line);
    ASSERT_NE(at, std::string::npos) << mb.code;
    EXPECT_EQ(out.substr(out.size() - 9), "TONS/DAY\n") << mb.code;
    EXPECT_EQ(out.size() - at, line.size() + 20 + 9) << mb.code;
  }
}

// Release 3.8 replaces a class capacity above 100 times its share of the rating load by the
// share; release 3.6 keeps it. The total follows the classes (the short form's stays that of
// the loads before the cap).
TEST_F(BedLoadCodes, RatingCapInRelease38Only) {
  for (const Member& mb : kMembers) {
    float raw[kClasses];
    Model& m = tube(kTubes[2]);
    run(m, mb.code);
    for (int32_t k = 1; k <= kClasses; ++k) raw[k - 1] = m.QTI(k);
    const float uncapped_total = m.QTISUM;
    // QR = 0.03 x 900 (cfs): a share of 3.375 per class, a limit of 337.5.
    const float share = 0.03f * 900.0f / kClasses;
    for (const Release release : {Release::v38, Release::v36}) {
      tube(kTubes[2], release);
      m.AC(kLink) = 0.03f;
      m.BC(kLink) = 1.0f;
      run(m, mb.code);
      for (int32_t k = 1; k <= kClasses; ++k) {
        const float want =
            release == Release::v38 && raw[k - 1] > 100.0f * share ? share : raw[k - 1];
        EXPECT_NEAR(m.QTI(k), want, 1e-5f * want)
            << "code " << mb.code << " class " << k << (release == Release::v36 ? " 3.6" : "");
      }
      const float total = mb.code == 19 ? uncapped_total : class_sum(m);
      EXPECT_NEAR(m.QTISUM, total, 1e-5f * total) << mb.code;
    }
  }
}

TEST_F(BedLoadCodes, TablesByPrintSwitchAndRelease) {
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
    for (const Member& mb : kMembers) {
      textio::UnitTable io;
      io.open_memory(18);
      Model& m = tube(kTubes[0], c.release);
      m.io = &io;
      m.ISEDPR = c.ISEDPR;
      m.IPRT = c.IPRT;
      run(m, mb.code);
      const std::string out = io.output(18);
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.printed ? kClasses + 4 : 0)
          << "code " << mb.code << " ISEDPR " << c.ISEDPR << " IPRT " << c.IPRT;
    }
  }
}

// Tube states drawn from a set with zeros, negatives and extremes: every capacity of every
// member is finite and not negative, in both releases, and nothing beyond NFRAC is touched.
TEST_F(BedLoadCodes, FiniteNonNegativeCapacitiesForAnyTube) {
  const float Q1s[] = {0.0f, 1e-3f, 400.0f, -5000.0f};
  const float Vs[] = {0.0f, 5.0f, -5.0f, 30.0f};
  const float Rs[] = {0.0f, -1.0f, 1e-4f, 4.0f, 50.0f};
  const float Ws[] = {0.0f, 1e-3f, 20.0f};
  const float As[] = {0.0f, 80.0f};
  const float Ss[] = {0.0f, 1e-7f, 4e-3f, 0.1f, -1e-3f};
  const float Ts[] = {32.0f, 59.0f, 104.0f};
  const float D50s[] = {0.0f, 0.0065f};
  const float RNs[] = {0.0f, 0.035f};
  std::mt19937 rng(19);
  auto pick = [&](const auto& values) {
    return values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(rng)];
  };
  for (int32_t draw = 0; draw < 400; ++draw) {
    const Tube t = {pick(Q1s), pick(Vs), pick(Rs),   pick(Ws), pick(As),
                    pick(Ss),  pick(Ts), pick(D50s), pick(RNs)};
    const Release release = draw % 2 ? Release::v36 : Release::v38;
    for (const Member& mb : kMembers) {
      Model& m = tube(t, release);
      run(m, mb.code);
      for (int32_t k = 1; k <= kClasses; ++k) {
        ASSERT_TRUE(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f)
            << "code " << mb.code << " class " << k << " = " << m.QTI(k) << ": Q1 " << t.Q1 << " V "
            << t.V << " R " << t.R << " W " << t.W << " A " << t.A << " S " << t.S << " T "
            << t.TEMPF << " D50 " << t.D50 << " RN " << t.RN;
      }
      ASSERT_TRUE(std::isfinite(m.QTISUM)) << mb.code;
      ASSERT_EQ(m.QTI(kClasses + 1), 99.0f) << mb.code;
    }
  }
}

}  // namespace
}  // namespace corvala::testing
