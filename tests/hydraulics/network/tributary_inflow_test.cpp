// Tributary sediment: the Rouse split per link leaving an inflow node and the sediment series
// as a volume per sediment step.
#include "hydraulics/network/tributary_inflow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/network/inflow_fixture.h"

namespace corvala {
namespace {

// Each test starts from the fixture's base model and sets here only the fields it needs; the cases
// then override the ones they vary.
class TributaryInflow : public testing::InflowFixture {
 protected:
  // Three classes, inflow fractions 0.5 0.3 0.2, hydraulic radius 2 ft at the upstream end.
  Model& model() {
    Model& m = base();
    m.NFRAC = 3;
    m.PTRIB(1, 1) = 0.5f;
    m.PTRIB(2, 1) = 0.3f;
    m.PTRIB(3, 1) = 0.2f;
    // Row 3 of link 1 is the row the Rouse scan reads; with g = 32.2, RH 2 and SF 0.001 give the
    // u* of the cases below.
    m.RH(3, 1) = 2.0f;
    m.SF(3, 1) = 0.001f;
    return m;
  }
};

// u* = sqrt(2 x 32.2 x 0.001) = 0.253772 ft/s: a class with FV above 5 x 0.4 u* = 0.50754
// ft/s ends the scan.
TEST_F(TributaryInflow, RouseSplitPerClass) {
  // Each case gives its inputs and the expected u*, last scanned class KZ, whether KZ itself is
  // suspended, SUMKZ, RATE and the pass's Rouse number.
  struct Case {
    const char* what;
    float fv[3];
    float sf;
    float susall;
    float ptrib[3];
    float ustar;
    int kz;
    bool kz_suspended;
    float sumkz, rate, rouse;
  };
  // Expected u* of every sheared case. A negative slope expects the same value, and zero slope
  // expects zero u* and an infinite Rouse number, which stops the scan at class 1.
  const float u = 0.2537716f;
  const Case cases[] = {
      {"class 3 ends the scan",
       {0.1f, 0.3f, 0.6f},
       0.001f,
       0,
       {0.5f, 0.3f, 0.2f},
       u,
       3,
       false,
       1.0f,
       0.99f,
       0.6f / 0.4f / u},
      {"class 2 ends the scan",
       {0.1f, 0.6f, 0.7f},
       0.001f,
       0,
       {0.5f, 0.3f, 0.2f},
       u,
       2,
       false,
       0.8f,
       0.8f,
       0.6f / 0.4f / u},
      {"no class above 5",
       {0.1f, 0.2f, 0.3f},
       0.001f,
       0,
       {0.5f, 0.3f, 0.2f},
       u,
       3,
       true,
       1.0f,
       0.99f,
       0.3f / 0.4f / u},
      {"still water: class 1 at once",
       {0.1f, 0.2f, 0.3f},
       0.0f,
       0,
       {0.5f, 0.3f, 0.2f},
       0.0f,
       1,
       false,
       0.5f,
       0.5f,
       INFINITY},
      {"adverse slope shears alike",
       {0.1f, 0.3f, 0.6f},
       -0.001f,
       0,
       {0.5f, 0.3f, 0.2f},
       u,
       3,
       false,
       1.0f,
       0.99f,
       0.6f / 0.4f / u},
      {"all classes suspended",
       {0.1f, 0.6f, 0.7f},
       0.001f,
       1,
       {0.5f, 0.3f, 0.2f},
       u,
       3,
       true,
       1.0f,
       0.99f,
       0.6f / 0.4f / u},
      {"no inflow in the suspended classes",
       {0.1f, 0.6f, 0.7f},
       0.001f,
       0,
       {0.0f, 0.0f, 1.0f},
       u,
       2,
       false,
       0.0f,
       0.01f,
       0.6f / 0.4f / u},
      {"fractions a rounding above 1",
       {0.1f, 0.2f, 0.3f},
       0.001f,
       0,
       {0.5f, 0.3f, 0.2000001f},
       u,
       3,
       true,
       1.0000001f,
       0.99f,
       0.3f / 0.4f / u},
  };
  // For the first case, FV = 0.6 gives 0.6 / 0.4 / 0.2538 = 5.91 above 5 at class 3, so KZ = 3 is
  // not suspended. SUMKZ = 0.5 + 0.3 + 0.2 = 1, while the expected RATE is 0.99. The
  // empty-suspension case expects 0.01, so RATE stays within 0.01 to 0.99 here.
  for (const Case& c : cases) {
    Model& m = model();
    m.SF(3, 1) = c.sf;
    m.SUSALL = c.susall;
    for (int k = 1; k <= 3; ++k) {
      m.FV(k) = c.fv[k - 1];
      m.PTRIB(k, 1) = c.ptrib[k - 1];
    }
    InflowPass pass;
    tributary_inflow(m, pass);
    EXPECT_NEAR(m.USTAR(1), c.ustar, 1e-6f) << c.what;
    EXPECT_EQ(m.KZ(1), c.kz) << c.what;
    EXPECT_EQ(suspended_class(m, 1, m.KZ(1)), c.kz_suspended) << c.what;
    EXPECT_FLOAT_EQ(m.SUMKZ(1), c.sumkz) << c.what;
    EXPECT_FLOAT_EQ(m.RATE(1), c.rate) << c.what;
    // The Rouse number is that of class KZ: the class that ended the scan, or the last class when
    // none did.
    EXPECT_FLOAT_EQ(pass.rouse, c.rouse) << c.what;
  }
}

// KK(1) = 2 and LL(1, 2) = 2 make link 2 the second link leaving node 1, with its own radius and
// slope in row 2.
TEST_F(TributaryInflow, EveryLeavingLinkSplitsTheFirstCarriesTheSeries) {
  Model& m = model();
  m.LINKS = 2;
  m.II(2) = 2;
  m.KK(1) = 2;
  m.LL(1, 2) = 2;
  m.RATEP(2) = 3.0f;
  m.RH(2, 2) = 8.0f;  // u* = sqrt(8 x 32.2 x 0.001) = 0.507543
  m.SF(2, 2) = 0.001f;
  // FV of 0.3, 0.6 and 0.9 make class 2 end the scan on link 1, while link 2's larger u* keeps all
  // three below the limit.
  for (int k = 1; k <= 3; ++k) m.FV(k) = 0.3f * static_cast<float>(k);
  m.NINQS(1) = 1;
  m.QTRIB(2) = 100.0f;
  InflowPass pass;
  tributary_inflow(m, pass);
  EXPECT_EQ(m.KZ(1), 2);  // 0.6 / 0.4 / 0.25377 = 5.9
  EXPECT_EQ(m.KZ(2), 3);  // no class above 5 on the steeper link
  EXPECT_NEAR(m.USTAR(2), 0.507543, 1e-6);
  EXPECT_NEAR(m.QTRIB(2), 100.0 * 32.04 / 2.65, 1e-3);  // RATEP of link 1
}

// The sediment series as ft3 of sediment per sediment step (iso = 0: all to the bed).
TEST_F(TributaryInflow, SedimentSeriesByMethod) {
  // The method flags ITRIB, NINQS and IUNIT come first, then the rating coefficients, the
  // discharge q, the series value s, the rate factor and the sediment step.
  struct Case {
    const char* what;
    int itrib, ninqs, iunit;
    float test, ac, bc, q, s, ratep, dtsed;
    double want;
  };
  const double c = 32.04 / 2.65;  // ft3 per day of one ton per day
  const float qf = 0.028316848f;
  // With TEST = 0.01, 155 fits AC + BC q + TEST q² = 5 + 50 + 100. With TEST = 0, 200 fits AC q^BC
  // = 2 × 100. The m3/s case scales q by QFAC, since 100/qf × qf = 100. The half-day case gives
  // 100 × 0.5 × 0.5 = 25.
  const Case cases[] = {
      {"rating AC q^BC", 1, -1, 0, 0, 2, 1, 100, 7, 1, 1, 200 * c},
      {"rating quadratic", 1, -1, 0, 0.01f, 5, 0.5f, 100, 7, 1, 1, 155 * c},
      {"rating on the deck's m3/s", 1, -1, 1, 0, 2, 1, 100 / qf, 7, 1, 1, 200 * c},
      {"rating of no discharge", 1, -1, 0, 0, 2, 0.5f, 0, 7, 1, 1, 0},
      {"rating of a negative discharge", 1, -1, 0, 0, 2, 0.5f, -5, 7, 1, 1, 0},
      {"given load", 0, 1, 0, 0, 0, 0, 50, 100, 1, 1, 100 * c},
      {"given load, rate and half-day step", 0, 1, 0, 0, 0, 0, 50, 100, 0.5f, 0.5f, 25 * c},
      {"given load with record concentrations", -1, 1, 0, 0, 0, 0, 50, 100, 1, 1, 100 * c},
      {"given-load run, rating node: as read", 0, -1, 0, 0, 2, 1, 50, 7, 1, 1, 7},
      {"rating run, given-load node: tons/day as given", 1, 1, 0, 0, 2, 1, 50, 7, 1, 1, 7 * c},
      {"no sediment inflow: as read", 0, 0, 0, 0, 2, 1, 50, 7, 1, 1, 7},
  };
  for (const Case& k : cases) {
    Model& m = model();
    m.ITRIB = k.itrib;
    m.NINQS(1) = k.ninqs;
    m.IUNIT = k.iunit;
    m.QFAC = k.iunit != 0 ? qf : 1.0f;
    (m.TEST)(1) = k.test;
    m.AC(1) = k.ac;
    m.BC(1) = k.bc;
    m.QTRIB(1) = k.q;
    m.QTRIB(2) = k.s;
    m.RATEP(1) = k.ratep;
    m.DTSED = k.dtsed;
    InflowPass pass;
    tributary_inflow(m, pass);
    EXPECT_NEAR(m.QTRIB(2), k.want, 1e-5 * (k.want + 1)) << k.what;
    // A negative discharge under a fractional exponent must still give a finite volume, and the
    // expected value is 0.
    EXPECT_TRUE(std::isfinite(m.QTRIB(2))) << k.what;
    // The discharge is kept unchanged in QTR3.
    EXPECT_EQ(m.QTR3(1), m.QTRIB(1)) << k.what;
    // With iso = 0 link 1 records no Rouse split.
    EXPECT_FALSE(pass.split[1]) << k.what;
  }
  // A node without a leaving link converts nothing.
  Model& m = model();
  m.NINQS(1) = 1;
  // KK(1) = 0 leaves node 1 without a leaving link, so the 100 tons/day stays as read.
  m.KK(1) = 0;
  m.QTRIB(2) = 100.0f;
  InflowPass pass;
  tributary_inflow(m, pass);
  EXPECT_EQ(m.QTRIB(2), 100.0f);
}

}  // namespace
}  // namespace corvala
