// Inflow concentrations of the suspended transport from the record's concentration, the
// tributary load or the rating curve, and the load balance between bed and suspension.
#include "hydraulics/network/suspended_inflow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydraulics/network/inflow.h"
#include "hydraulics/network/inflow_fixture.h"
#include "hydraulics/network/tributary_inflow.h"

namespace corvala {
namespace {

using testing::bd;
using testing::rec9;

class SuspendedInflow : public testing::InflowFixture {
 protected:
  // Node 1 is inflow point 1 (NINC as given); three classes 0.5 0.3 0.2; u* = 0.253772 ft/s.
  Model& model(int ninc, int itrib, float fv3) {
    Model& m = base();
    m.iso = 1;
    m.ITRIB = itrib;
    m.NINC(1) = ninc;
    m.NCBND = 1;
    m.NFRAC = 3;
    m.PTRIB(1, 1) = 0.5f;
    m.PTRIB(2, 1) = 0.3f;
    m.PTRIB(3, 1) = 0.2f;
    m.FV(1) = 0.1f;
    m.FV(2) = 0.3f;
    m.FV(3) = fv3;  // 0.6 ends the scan on class 3 (not suspended), 0.3 does not
    m.RH(3, 1) = 2.0f;
    m.SF(3, 1) = 0.001f;
    return m;
  }
  // One pass of the two steps for a suspended-load record of time 5 holding `conc` ppm.
  void run(Model& m, float conc) {
    deck(kSuspendedDeck, rec9("SS", 5.0f, std::vector<float>(static_cast<size_t>(m.NCBND), conc)),
         "sus" + std::to_string(++runs_), "suspended-load deck");
    InflowPass pass;
    tributary_inflow(m, pass);
    EXPECT_EQ(suspended_inflow(m, pass, 5.0f), 5.0f);
  }
  int runs_ = 0;
};

// Concentration given on the record (ppm), over the suspended classes.
TEST_F(SuspendedInflow, GivenConcentration) {
  struct Case {
    const char* what;
    int ninc, itrib;
    float fv3;
    float p1, p2, p3;
    double c1, c2, c3;
  };
  const Case cases[] = {
      // The suspended classes share the whole concentration (0.5 and 0.3 of 0.8).
      {"class 3 above the limit gets none", 2, 0, 0.6f, 0.5f, 0.3f, 0.2f, 156.25e-6, 93.75e-6, 0},
      {"every class suspended: all of it", 2, 0, 0.3f, 0.5f, 0.3f, 0.2f, 125e-6, 75e-6, 50e-6},
      {"record concentrations at a concentration point", -1, -1, 0.6f, 0.5f, 0.3f, 0.2f, 156.25e-6,
       93.75e-6, 0},
      {"rating run, gradient point: the same twice", 2, 1, 0.6f, 0.5f, 0.3f, 0.2f, 156.25e-6,
       93.75e-6, 0},
      {"no inflow in classes 1..KZ", 2, 0, 0.6f, 0.0f, 0.0f, 0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Model& m = model(c.ninc, c.itrib, c.fv3);
    m.NINC(1) = c.ninc;
    m.NCBND = std::abs(c.ninc);
    m.PTRIB(1, 1) = c.p1;
    m.PTRIB(2, 1) = c.p2;
    m.PTRIB(3, 1) = c.p3;
    m.QTRIB(1) = 100.0f;
    run(m, 250.0f);
    const int P = std::abs(c.ninc);
    EXPECT_NEAR(m.QTRIN(P, 1), c.c1, 1e-6 * c.c1 + 1e-15) << c.what;
    EXPECT_NEAR(m.QTRIN(P, 2), c.c2, 1e-6 * c.c2 + 1e-15) << c.what;
    EXPECT_NEAR(m.QTRIN(P, 3), c.c3, 1e-6 * c.c3 + 1e-15) << c.what;
  }
}

// Bed share plus the suspended classes' flux over one sediment step give the tributary load
// (tons per day x 32.04 / SGRAV x DTSED x RATEP ft3), whatever the split.
TEST_F(SuspendedInflow, TributaryLoadIsConserved) {
  struct Case {
    const char* what;
    int itrib, ninqs, ninc;
    float fv3, susall, ratep, q;
    int nfrac;
    bool suspended;  // some of the load goes into suspension
  };
  const Case cases[] = {
      {"given load, class 3 not suspended", 0, 1, -1, 0.6f, 0, 1, 100, 3, true},
      {"given load, all suspended", 0, 1, -1, 0.3f, 0, 1, 100, 3, true},
      {"given load, SUSALL", 0, 1, -1, 0.6f, 1, 1, 100, 3, true},
      {"given load, one class", 0, 1, -1, 0.3f, 0, 1, 100, 1, true},
      {"given load, rate factor 0.5", 0, 1, -1, 0.6f, 0, 0.5f, 100, 3, true},
      {"given load, rate factor 0", 0, 1, -1, 0.6f, 0, 0, 100, 3, false},
      {"given load, no discharge", 0, 1, -1, 0.6f, 0, 1, 0, 3, false},
      {"rating curve, class 3 not suspended", 1, -1, -1, 0.6f, 0, 1, 100, 3, true},
      {"rating curve, all suspended", 1, -1, -1, 0.3f, 0, 2, 100, 3, true},
      {"not an inflow point: all to the bed", 0, 1, 0, 0.6f, 0, 1, 100, 3, false},
  };
  for (const Case& c : cases) {
    Model& m = model(c.ninc, c.itrib, c.fv3);
    m.NINQS(1) = c.ninqs;
    m.SUSALL = c.susall;
    m.RATEP(1) = c.ratep;
    m.NFRAC = c.nfrac;
    if (c.nfrac == 1) m.PTRIB(1, 1) = 1.0f;
    m.AC(1) = 0.5f;
    m.BC(1) = 1.0f;
    m.DTSED = 0.5f;
    m.QTRIB(1) = c.q;
    m.QTRIB(2) = 100.0f;  // tons per day when given
    const double tpd = c.itrib > 0 ? 0.5 * c.q : 100.0;
    const double load = tpd * 32.04 / 2.65 * 0.5 * c.ratep;
    run(m, 0.0f);
    double suspended = 0.0;
    // The record gives every class its share; the step takes those the link carries in
    // suspension.
    for (int k = 1; k <= c.nfrac; ++k)
      if (suspended_class(m, 1, k)) suspended += m.QTRIN(1, k) * c.q * 0.5 * 86400.0;
    // The series keeps the whole load; the bed-material routing takes from it the shares of
    // the classes that are not suspended (a class above the limit: class 3 of 0.2).
    EXPECT_NEAR(m.QTRIB(2), load, 1e-5 * (load + 1)) << c.what;
    const bool third_to_bed = c.nfrac == 3 && c.fv3 > 0.5f && c.susall == 0;
    const double bed = third_to_bed ? 0.2 * load : 0.0;
    if (c.suspended) {
      EXPECT_NEAR(bed + suspended, load, 1e-5 * (load + 1)) << c.what;
    }
    EXPECT_EQ(suspended > 0.0, c.suspended) << c.what;
  }
}

// A rating-curve point without discharge keeps its concentrations; a given-load point gets 0.
TEST_F(SuspendedInflow, NoDischarge) {
  for (const int itrib : {1, 0}) {
    Model& m = model(-1, itrib, 0.6f);
    m.NINQS(1) = itrib > 0 ? -1 : 1;
    m.QTRIB(1) = 0.0f;
    m.QTRIB(2) = 100.0f;
    m.QTRIN(1, 1) = 0.25f;
    run(m, 0.0f);
    EXPECT_EQ(m.QTRIN(1, 1), itrib > 0 ? 0.25f : 0.0f);
  }
}

// Echo-log lines of the step and the table, byte for byte (the notes in Big5).
TEST_F(SuspendedInflow, EchoLines) {
  Model& m = model(-1, -1, 0.6f);
  m.NINQS(1) = 1;
  m.QTRIB(1) = 100.0f;
  run(m, 250.0f);
  concentration_table(m);
  const std::string big5 =
      " \xA5\xD1\xC5\xAA\xA8\xFA\xC4\x61\xAF\x42\xB8\xFC\xBF\x40\xAB\xD7QTRIN(()  "
      "\xAD\x70\xBA\xE2\xC4\x61\xAF\x42\xB8\xFC\xBF\x40\xAB\xD7\n";
  EXPECT_EQ(echo(),
            "SS  5.00  250.00\n"
            " kz=       3 ,rouse number=    5.91\n" +
                big5 +
                "   nf    input con() from node no.1...jNODES\n"
                "    1 qtrin(1..jnodes,    1)=   0.000156\n"
                "    2 qtrin(1..jnodes,    2)=   0.000094\n"
                "    3 qtrin(1..jnodes,    3)=   0.000000\n");
  // The given-load note.
  Model& g = model(-1, 0, 0.6f);
  g.NINQS(1) = 1;
  g.QTRIB(1) = 100.0f;
  run(g, 0.0f);
  EXPECT_TRUE(testing::has(echo(),
                           " \xA5\xD1\xC5\xAA\xA8\xFA\xBF\xE9\xAC\xE2\xB6\x71"
                           "qtrib()(tons/day)  \xAD\x70"));
}

// Through the whole operation: a record time of "    24" reads 0.24 on the suspended-load
// deck and 24 on the main deck; records that run out stop with 777.
TEST_F(SuspendedInflow, RecordTimesAndEndOfData) {
  struct Case {
    const char* what;
    std::string sus;
    int code;
  };
  const Case cases[] = {
      {"implied decimals", "SS    24  100.00\n", 1993},
      {"times agree", "SS  24.0  100.00\nSS  48.0  100.00\n", -1},
      {"out of records", "SS  24.0  100.00\n", 777},
  };
  for (const Case& c : cases) {
    Model& m = model(-1, -1, 0.6f);
    deck(kMainDeck, bd(24.0f, 60.0f, {100, 0, 5}) + bd(48.0f, 60.0f, {100, 0, 5}),
         std::string("main_") + c.what);
    deck(kSuspendedDeck, c.sus, std::string("sus_") + c.what, "suspended-load deck");
    m.TTIME = 30.0f;
    EXPECT_EQ(stop_of([&] { INFLOW(m); }).code, c.code) << c.what;
  }
}

}  // namespace
}  // namespace corvala
