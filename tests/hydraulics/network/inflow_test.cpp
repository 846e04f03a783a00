// The boundary-record cycle: records read strictly forward, one pass per record time, and
// every output interpolated linearly between the two records around the current time.
#include "hydraulics/network/inflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydraulics/network/inflow_fixture.h"
#include "support/case_run.h"

namespace corvala {
namespace {

using testing::bd;

class Inflow : public testing::InflowFixture {
 protected:
  // Records every 10 days from day 10 on; series 1 a discharge, 2 unused, 3 a stage.
  Model& cycle_model() {
    Model& m = base();
    std::string d;
    const float q[] = {100, 200, 400, 400, 600, 800};
    for (int r = 0; r < 6; ++r)
      d += bd(10.0f * static_cast<float>(r + 1), 50.0f + 2.0f * static_cast<float>(r),
              {q[r], 1.0f, 50.0f + static_cast<float>(r)});
    deck(kMainDeck, d);
    return m;
  }
};

TEST_F(Inflow, RecordCycleReadsForwardAndInterpolates) {
  Model& m = cycle_model();
  struct Step {
    float ttime;
    int passes;  // record passes so far
    float tbndp, tbnd;
    double q1, stage, tempi;
  };
  // Hand values: before the first record the values rise from 0 at day -9999.
  const double w0 = 9999.0 / 10009.0;
  const Step steps[] = {
      {0.0f, 1, -9999.0f, 10.0f, 100.0 * w0, 50.0 * w0, 50.0 * w0},
      {10.0f, 2, 10.0f, 20.0f, 100.0, 50.0, 50.0},  // a record at TTIME: w = 0
      {15.0f, 2, 10.0f, 20.0f, 150.0, 50.5, 51.0},  // halfway: the mean
      {15.0f, 2, 10.0f, 20.0f, 150.0, 50.5, 51.0},  // same time: nothing read
      {45.0f, 5, 40.0f, 50.0f, 500.0, 53.5, 57.0},  // past two records: three passes
  };
  for (const Step& s : steps) {
    m.TTIME = s.ttime;
    INFLOW(m);
    EXPECT_EQ(count(echo(), "SIMULATE TIME(hr)="), s.passes) << s.ttime;
    EXPECT_EQ(count(listing(), "TIME-DEPENDENT DATAREAD FOR TDAT="), s.passes) << s.ttime;
    EXPECT_EQ(m.TBNDP, s.tbndp) << s.ttime;
    EXPECT_EQ(m.TBND, s.tbnd) << s.ttime;
    EXPECT_NEAR(m.QTR(1), s.q1, 1e-5 * s.q1) << s.ttime;
    EXPECT_NEAR(m.QTR(3), s.stage, 1e-5 * s.stage) << s.ttime;
    EXPECT_NEAR(m.TEMPI, s.tempi, 1e-5 * s.tempi) << s.ttime;
    EXPECT_LE(m.TBNDP, m.TTIME);
    EXPECT_GT(m.TBND, m.TTIME);
  }
  EXPECT_EQ(m.QTR3(1), 600.0f);  // the latest record's discharge
}

TEST_F(Inflow, TimeUnitsAndEndOfData) {
  // Hours: record times 0 and 12 h are days 0 and 0.5; past the last record, which comes
  // before the end time (13 h), stop 777.
  Model& m = base();
  m.UPD = 24.0f;
  m.DTHR = 6.0f;
  m.TEND = 13.0f / 24.0f;
  deck(kMainDeck, bd(0.0f, 60.0f, {10, 0, 5}) + bd(12.0f, 60.0f, {20, 0, 5}));
  m.TTIME = 0.25f;
  INFLOW(m);
  EXPECT_EQ(m.TBND, 0.5f);
  EXPECT_FLOAT_EQ(m.QTR(1), 15.0f);
  m.TTIME = 0.5f;
  testing::set_clock(m, 2, 6.0f);
  const textio::StopRun s = stop_of([&] { INFLOW(m); });
  EXPECT_EQ(s.code, 777);
  const std::string tail =
      "\n******************** ERROR: tTIME=  12.0 EXCEEDS LAST INFLOW DATA TDAT=  12.0\n";
  EXPECT_EQ(listing().substr(listing().size() - tail.size()), tail);
}

TEST_F(Inflow, RecordsReachingTheEndHoldTheLastPass) {
  // The end time 12 h is the last record's: the passes at 12 h and after it (the last pass
  // may fall half a step after the end) take that record's values, read once, and warning 39
  // names the record's time once.
  Model& m = base();
  m.UPD = 24.0f;
  m.TEND = 0.5f;
  deck(kMainDeck, bd(0.0f, 60.0f, {10, 0, 5}) + bd(12.0f, 62.0f, {20, 0, 7}));
  for (const float t : {0.25f, 0.5f, 0.5f, 0.6f}) {
    m.TTIME = t;
    INFLOW(m);
  }
  EXPECT_EQ(m.QTR(1), 20.0f);
  EXPECT_EQ(m.QTR(3), 7.0f);
  EXPECT_EQ(m.TEMPI, 62.0f);
  EXPECT_EQ(count(listing(), "TIME-DEPENDENT DATAREAD FOR TDAT="), 2);
  EXPECT_EQ(count(listing(), "WARNING NO. 39 IT=  0 ID1=    0 ID2=    0 PARAM=     12.0000"), 1);
}

TEST_F(Inflow, ContinuationRecordsBeyondEightSeries) {
  struct Case {
    int nbser;
  };
  for (const Case c : {Case{9}, Case{10}, Case{17}}) {
    Model& m = base();
    m.NBSER = c.nbser;
    std::vector<float> v;
    for (int j = 1; j <= c.nbser; ++j) v.push_back(static_cast<float>(j) + 0.25f);
    deck(kMainDeck, bd(5.0f, 60.0f, v) + bd(10.0f, 60.0f, v), "m" + std::to_string(c.nbser));
    m.TTIME = 5.0f;
    INFLOW(m);
    for (int j = 1; j <= c.nbser; ++j) EXPECT_EQ(m.QTR(j), v[j - 1]) << c.nbser << " " << j;
    EXPECT_EQ(units_.io.records(kMainDeck), 2 * ((c.nbser + 7) / 8));
    // The echo keeps the layout: a continuation record holds values from column 17.
    if (c.nbser == 9) {
      EXPECT_TRUE(testing::has(echo(),
                               "\nBD    5.    60.0    1.25    2.25    3.25    4.25    5.25    6.25"
                               "    7.25    8.25\n                    9.25\n"))
          << echo();
    }
  }
}

// Metric deck: deg C to deg F, m3/s and m to cfs and ft, and the listing back in the deck's
// units. A series named by two nodes is converted once.
TEST_F(Inflow, MetricConversions) {
  Model& m = base();
  m.IUNIT = 1;
  m.UFAC = 0.3048f;
  m.QFAC = 0.028316848f;
  m.NODES = 3;
  m.NINQ(3) = 1;  // a second inflow node on series 1
  m.KK(3) = 0;
  m.NBSER = 4;
  deck(kMainDeck, bd(0.0f, 20.0f, {1.0f, 0.0f, 30.48f, 2.0f}) + bd(1.0f, 20.0f, {1, 0, 30.48f, 2}));
  m.TTIME = 0.0f;
  INFLOW(m);
  EXPECT_EQ(m.TEMPF, 68.0f);
  EXPECT_NEAR(m.QTR(1), 35.3147, 1e-4);  // 1 / 0.028316848
  EXPECT_NEAR(m.QTR(3), 100.0, 1e-4);
  EXPECT_EQ(m.QTR(4), 2.0f);  // named by no node: as read
  // Listing: QFAC x series 1, QFAC x series 3 (a stage, shown so all the same), UFAC x
  // series 4.
  EXPECT_NE(listing().find("    TIME-DEPENDENT DATAREAD FOR TDAT=   0.0:   68.0    1.00   2.83168  "
                           "   0.609600    \n"),
            std::string::npos)
      << listing();
}

// Echo-log and listing lines of one pass, byte for byte, in both releases.
TEST_F(Inflow, PassLinesBothReleases) {
  struct Case {
    Release release;
    int nbser;
    std::string echo, listing;
  };
  const std::string rec = "BD  10.0    60.0  100.00    5.00   50.00   -1.50\n";
  const Case cases[] = {
      {Release::v38, 4,
       "\n    SIMULATE TIME(hr)=       12.00000\n"
       "BD   10.    60.0  100.00    5.00   50.00   -1.50\n"
       " qtrib(ft**3)= 0.10000E+03 0.50000E+01 0.50000E+02-0.15000E+01\n"
       "dtime(hr)=   24.0000\n"
       "   nf    input con() from node no.1...jNODES\n",
       "\n    TIME-DEPENDENT DATAREAD FOR TDAT=  10.0:   60.0  100.00   50.0000     -1.50000    "
       "\n"},
      {Release::v36, 1,
       "\n    SIMULATE TIME=        0.50000\n"
       "BD   10.    60.0  100.00\n"
       " qtrib(ft**3)= 0.10000E+03\n"
       "dtime=    1.0000\n"
       "   nf    input con() from node no.1...jNODES\n",
       // Three values beyond the one series the record holds: warning 28 names their columns.
       " -------------------- WARNING NO. 28 IT=  0 ID1=    1 ID2=   29 PARAM=     48.00000000    "
       "\n"
       "\n    TIME-DEPENDENT DATAREAD FOR TDAT=  10.0:   60.0  100.00\n"},
      {Release::v38, 0,
       "\n    SIMULATE TIME(hr)=       12.00000\n"
       "BD   10.    60.0\n"
       " qtrib(ft**3)=\n"
       "dtime(hr)=   24.0000\n"
       "   nf    input con() from node no.1...jNODES\n",
       " -------------------- WARNING NO. 28 IT=  0 ID1=    1 ID2=   19 PARAM=     48.00000000    "
       "\n"
       "\n    TIME-DEPENDENT DATAREAD FOR TDAT=  10.0:   60.0\n"},
  };
  for (const Case& c : cases) {
    Model& m = base(c.release);
    m.NBSER = c.nbser;
    m.NODES = c.nbser >= 3 ? 2 : 0;
    m.TTIME = 0.5f;
    deck(kMainDeck, rec, "lines" + std::to_string(c.nbser));
    INFLOW(m);
    EXPECT_EQ(echo(), c.echo);
    EXPECT_EQ(listing(), c.listing);
  }
}

TEST_F(Inflow, ListingContinuesFromColumn61) {
  Model& m = base();
  m.NODES = 0;
  m.NBSER = 14;
  std::vector<float> v(14, 1.0f);
  for (int j = 0; j < 14; ++j) v[j] = static_cast<float>(j + 1);
  deck(kMainDeck, bd(0.0f, 60.0f, v));
  m.TTIME = -1.0f;
  INFLOW(m);
  // odd series 1..13 and the last one: 1.00, then 3 5 7 9 11, then 13 14
  const std::string pad(60, ' ');
  EXPECT_EQ(listing(),
            "\n    TIME-DEPENDENT DATAREAD FOR TDAT=   0.0:   60.0    1.00   3.00000      "
            "5.00000      7.00000      9.00000      11.0000    \n" +
                pad + "  13.0000      14.0000    \n");
}

// Records that cannot serve: a bad field, a time that does not increase, decks out of step.
TEST_F(Inflow, BadRecordsStopTheRun) {
  {
    Model& m = base();
    deck(kMainDeck, bd(0.0f, 60.0f, {1, 2, 3}) + "BD   5.0    60.0  1x0.00\n", "bad.dat");
    m.TTIME = 0.0f;
    const textio::StopRun s = stop_of([&] { INFLOW(m); });
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(testing::has(s.message, "\"bad.dat\"")) << s.message;
    EXPECT_TRUE(testing::has(s.message, "record 2")) << s.message;
  }
  for (const float t2 : {10.0f, 5.0f}) {  // equal and decreasing times
    Model& m = base();
    deck(kMainDeck,
         bd(0.0f, 60.0f, {1, 2, 3}) + bd(10.0f, 60.0f, {1, 2, 3}) + bd(t2, 60.0f, {1, 2, 3}),
         "times" + std::to_string(t2));
    m.TTIME = 10.0f;
    const textio::StopRun s = stop_of([&] { INFLOW(m); });
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(testing::has(s.message, "boundary record 3 of the main deck \"times")) << s.message;
    EXPECT_TRUE(testing::has(s.message, "has the time " + std::to_string(static_cast<int>(t2))))
        << s.message;
    EXPECT_TRUE(testing::has(listing(), " ERROR NO. 26 IT=  0 ID1=    3")) << listing();
  }
}

}  // namespace
}  // namespace corvala
