// Lateral inflows: water per foot of reach and sediment per sediment step, their checks, and
// the volumes delivered over a period.
#include "hydraulics/network/lateral_inflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hydraulics/network/inflow.h"
#include "hydraulics/network/inflow_fixture.h"

namespace corvala {
namespace {

using testing::bd;
using testing::rec9;

class LateralInflow : public testing::InflowFixture {
 protected:
  Model& model(int nlat) {
    Model& m = base();
    m.ILATIN = 1;
    m.NLAT = nlat;
    for (int i = 1; i <= nlat; ++i) {
      m.LATL(i) = 1;
      m.LATI(i) = 1 + (i - 1) % 3;
      m.AC1(i) = 0.0f;
      m.BC1(i) = 0.0f;
      m.RATELAT(i) = 1.0f;
    }
    return m;
  }
};

TEST_F(LateralInflow, RatesPerLateral) {
  // Five laterals: ten values, the tenth on a continuation record.
  const double c = 32.04 / 2.65;
  Model& m = model(5);
  m.AC1(3) = 0.02f;  // rating 0.02 q^1.5
  m.BC1(3) = 1.5f;
  m.BC1(4) = 1.0f;  // no coefficient: no sediment
  m.AC1(5) = 0.02f;
  m.BC1(5) = 1.5f;
  m.iso = 1;
  m.RATE(1) = 0.99f;  // the suspended transport takes no lateral sediment: all to the bed
  deck(kLateralDeck, rec9("LR", 0.0f, {10, 100, 20, 50, 40, 999, 10, 5, 0, 999}), "lat.dat",
       "lateral-inflow deck");
  EXPECT_EQ(lateral_inflow(m, 0.0f), 0.0f);
  EXPECT_EQ(units_.io.records(kLateralDeck), 2);
  EXPECT_EQ(m.RILI(10), 999.0f);
  EXPECT_NEAR(m.RILI1(1), 0.02, 1e-8);  // 10 cfs over 500 ft
  EXPECT_NEAR(m.RILI1(2), 0.04, 1e-8);
  EXPECT_NEAR(m.RILI2(1), 100 * c, 1e-4);
  EXPECT_NEAR(m.RILI2(2), 50 * c, 1e-4);
  EXPECT_NEAR(m.RILI2(3), 0.02 * std::pow(40.0, 1.5) * c, 1e-4);
  EXPECT_EQ(m.RILI2(4), 0.0f);
  EXPECT_EQ(m.RILI2(5), 0.0f);  // rating of no discharge
  const std::string e = echo();
  EXPECT_EQ(e,
            "LR  0.00   10.00  100.00   20.00   50.00   40.00  999.00   10.00    5.00    0.00\n"
            "          999.00\n");
}

TEST_F(LateralInflow, MetricDeck) {
  Model& m = model(1);
  m.IUNIT = 1;
  m.UFAC = 0.3048f;
  m.QFAC = 0.028316848f;
  m.AC1(1) = 0.02f;
  m.BC1(1) = 1.5f;
  deck(kLateralDeck, rec9("LR", 0.0f, {1.0f, 0.0f}), "latm.dat", "lateral-inflow deck");
  lateral_inflow(m, 0.0f);
  EXPECT_NEAR(m.RILI1(1), 1.0 / 500.0 / std::pow(0.3048, 3), 1e-6);  // m3/s to cfs per ft
  EXPECT_NEAR(m.RILI2(1), 0.02 * 32.04 / 2.65, 1e-5);                // rating on the m3/s read
}

TEST_F(LateralInflow, LateralsOutsideTheNetworkStop) {
  struct Case {
    int latl, lati;
    float reach;
    const char* line;
  };
  const Case cases[] = {
      {2, 1, 500, " ERROR NO. 27 IT=  4 ID1=    1 ID2=    2 PARAM=     1.000000000    "},
      {1, 0, 500, " ERROR NO. 27 IT=  4 ID1=    1 ID2=    1 PARAM=     0.000000000    "},
      {1, 4, 500, " ERROR NO. 27 IT=  4 ID1=    1 ID2=    1 PARAM=     4.000000000    "},
      {1, 2, 0, " ERROR NO. 28 IT=  4 ID1=    1 ID2=    1 PARAM=     2.000000000    "},
  };
  for (const Case& c : cases) {
    Model& m = model(1);
    m.IT = 4;
    m.LATL(1) = c.latl;
    m.LATI(1) = c.lati;
    m.REACH(2, 1) = c.reach;
    deck(kMainDeck, bd(0.0f, 60.0f, {1, 0, 1}),
         "m" + std::to_string(c.lati) + std::to_string(c.latl));
    EXPECT_EQ(stop_of([&] { INFLOW(m); }).code, 1002);
    EXPECT_TRUE(testing::has(listing(), c.line)) << listing();
  }
}

// Two laterals on one section add up; the volumes of water and sediment over ten days, summed
// step by step at the middle of each half-day step, equal the integral of the linear series:
// water (10 + 30) / 2 x 10 days, sediment (100 + 300) / 2 x 10 days (tons per day) for each
// lateral; the tributary's given load (50 + 150) / 2 x 10 days.
TEST_F(LateralInflow, VolumesOverAPeriod) {
  Model& m = model(3);
  m.LATI(2) = 1;  // laterals 1 and 2 on section 1, lateral 3 on section 3
  m.NINQS(1) = 1;
  m.DTSED = 0.5f;
  deck(kMainDeck, bd(0.0f, 60.0f, {100, 50, 5}) + bd(10.0f, 60.0f, {100, 150, 5}) +
                      bd(20.0f, 60.0f, {100, 150, 5}));
  deck(kLateralDeck,
       rec9("LR", 0.0f, {10, 100, 10, 100, 10, 100}) +
           rec9("LR", 10.0f, {30, 300, 30, 300, 30, 300}) +
           rec9("LR", 20.0f, {30, 300, 30, 300, 30, 300}),
       "lat.dat", "lateral-inflow deck");
  double water1 = 0, water3 = 0, sed1 = 0, sed3 = 0, trib = 0;
  for (int s = 0; s < 20; ++s) {
    m.TTIME = 0.5f * static_cast<float>(s) + 0.25f;
    INFLOW(m);
    water1 += m.RI(1, 1) * m.REACH(1, 1) * 0.5 * 86400.0;
    water3 += m.RI(3, 1) * m.REACH(3, 1) * 0.5 * 86400.0;
    sed1 += m.QLTR(1, 1);
    sed3 += m.QLTR(3, 1);
    trib += m.QTR(2);
  }
  const double c = 32.04 / 2.65 * 0.5;  // ft3 per half-day step of 1 ton/day
  EXPECT_NEAR(water3, 20.0 * 10 * 86400, 1e-5 * water3);
  EXPECT_NEAR(water1, 2 * 20.0 * 10 * 86400, 1e-5 * water1);
  EXPECT_NEAR(sed3, 200.0 * 20 * c, 1e-5 * sed3);
  EXPECT_NEAR(sed1, 2 * 200.0 * 20 * c, 1e-5 * sed1);
  EXPECT_NEAR(trib, 100.0 * 20 * c, 1e-5 * trib);
}

TEST_F(LateralInflow, RecordTimesAndEndOfData) {
  struct Case {
    const char* what;
    std::string lat;
    int iso;
    int code;
  };
  const Case cases[] = {
      {"implied decimals", "LR    24   10.00    0.00\n", 0, 1892},
      {"both decks off time: suspended first", "LR    24   10.00    0.00\n", 1, 1993},
      {"out of records", "LR  24.0   10.00    0.00\n", 0, 777},
  };
  for (const Case& c : cases) {
    Model& m = model(1);
    m.iso = c.iso;
    m.NCBND = 1;
    m.NINC(1) = 1;
    deck(kMainDeck, bd(24.0f, 60.0f, {100, 0, 5}) + bd(48.0f, 60.0f, {100, 0, 5}),
         std::string("main_") + c.what);
    deck(kSuspendedDeck, "SS    24  100.00\n", std::string("sus_") + c.what, "suspended-load deck");
    deck(kLateralDeck, c.lat, std::string("lat_") + c.what, "lateral-inflow deck");
    m.TTIME = 30.0f;
    EXPECT_EQ(stop_of([&] { INFLOW(m); }).code, c.code) << c.what;
  }
}

}  // namespace
}  // namespace corvala
