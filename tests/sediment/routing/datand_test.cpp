// The node sediment balance on a hand-built node: what arrives is what the wet entering links
// sent out plus the tributary inflow, shared among the wet leaving links by weight and equally
// among their tubes.
#include "sediment/routing/datand.h"

#include <gtest/gtest.h>

#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

class Datand : public testing::SharedModel {
 protected:
  // Node 1: links 1 (wet) and 2 (dry) enter; links 3, 4 (wet) and 5 (dry) leave. Two tubes,
  // two classes; each link has two sections, its node end at section 2 for leaving links.
  Model& node(float q3, float q4) {
    Model& m = fresh(Release::v38);
    m.io = &units_.io;
    units_.io.open_memory(kMainListing);
    m.NODES = 1;
    m.LINKS = 5;
    m.NFRAC = 2;
    m.nstube = 2;
    m.QFAC = 1.0f;
    const int32_t entries[] = {-1, -2, 3, 4, 5};
    m.KK(1) = 5;
    for (int32_t j = 1; j <= 5; ++j) m.LL(1, j) = entries[j - 1];
    for (int32_t L = 1; L <= 5; ++L) {
      m.II(L) = 2;
      m.LNKNAM(L) = L;
    }
    m.NODNAM(1) = 7;
    m.DRYBED(2) = m.DRYBED(5) = 1;
    m.Q(2, 3) = q3;
    m.Q(2, 4) = q4;
    m.Q(2, 5) = 1000.0f;  // dry: its discharge takes no part
    // Sent out by link 1 per tube and class, ft3; the dry link 2 would send more.
    m.SEDOUT(1, 1, 1) = 10.0f, m.SEDOUT(2, 1, 1) = 30.0f;
    m.SEDOUT(1, 2, 1) = 5.0f, m.SEDOUT(2, 2, 1) = 15.0f;
    m.SEDOUT(1, 1, 2) = m.SEDOUT(2, 2, 2) = 999.0f;
    m.SEDOUT(3, 1, 1) = 999.0f;  // beyond nstube
    // Tributary: the node's discharge series 4, its sediment in series 5.
    m.NINQS(1) = 1;
    m.NINQ(1) = 4;
    m.QTR(5) = 60.0f;
    m.PTRIB(1, 1) = 0.25f;
    m.PTRIB(2, 1) = 0.75f;
    m.SEDIN(1, 1, 5) = -1.0f;  // the dry leaving link keeps what it had
    m.CURNODE = 1;
    return m;
  }
  testing::MemoryUnits units_;
};

// Arriving: class 1 = 10 + 30 + 60 x 0.25 = 55, class 2 = 5 + 15 + 60 x 0.75 = 65.
TEST_F(Datand, ArrivingSedimentSplitByDischargeOverLinksTubesAndClasses) {
  Model& m = node(300.0f, -100.0f);  // the weight takes the discharge's magnitude
  DATAND(m);
  EXPECT_FLOAT_EQ(m.QSIN(1), 55.0f);
  EXPECT_FLOAT_EQ(m.QSIN(2), 65.0f);
  ASSERT_EQ(m.NLKOUT, 2);
  EXPECT_EQ(m.LKOUT(1), 3);
  EXPECT_EQ(m.LKOUT(2), 4);
  for (int32_t t = 1; t <= 2; ++t) {
    EXPECT_FLOAT_EQ(m.SEDIN(t, 1, 3), 0.75f * 55.0f / 2.0f);
    EXPECT_FLOAT_EQ(m.SEDIN(t, 2, 3), 0.75f * 65.0f / 2.0f);
    EXPECT_FLOAT_EQ(m.SEDIN(t, 1, 4), 0.25f * 55.0f / 2.0f);
    EXPECT_FLOAT_EQ(m.SEDIN(t, 2, 4), 0.25f * 65.0f / 2.0f);
  }
  // Conservation: the leaving links carry away exactly what arrived.
  for (int32_t k = 1; k <= 2; ++k) {
    float out = 0.0f;
    for (int32_t g : {3, 4})
      for (int32_t t = 1; t <= 2; ++t) out += m.SEDIN(t, k, g);
    EXPECT_FLOAT_EQ(out, m.QSIN(k));
  }
  EXPECT_FLOAT_EQ(m.SEDIN(1, 1, 5), -1.0f);
  EXPECT_FLOAT_EQ(m.SEDIN(2, 1, 5), 0.0f);
  // Called again with the same state it writes the same values.
  DATAND(m);
  EXPECT_FLOAT_EQ(m.SEDIN(1, 1, 3), 0.75f * 55.0f / 2.0f);
  EXPECT_EQ(m.NWARN, 0);
}

// The rating split and the cases without a tributary or without weight.
TEST_F(Datand, RatingSplitsTributaryGateAndLinksWithoutWeight) {
  struct Case {
    const char* what;
    int32_t isplit, iunit, ninq;
    float test, q3, q4;
    float share3;  // fraction of link 3
    float qsin1;   // class 1 arriving
    int warnings;
  };
  const Case cases[] = {
      // AC 2, BC 0.5: 2 x 400^0.5 = 40 against 2 x 100^0.5 = 20.
      {"power rating", 1, 0, 4, 0.0f, 400.0f, 100.0f, 40.0f / 60.0f, 55.0f, 0},
      // (0.01 q + 0.5) q + 2: q 100 -> 152, q 50 -> 52.
      {"quadratic rating", 1, 0, 4, 0.01f, 100.0f, 50.0f, 152.0f / 204.0f, 55.0f, 0},
      // metric: q' = 0.5 q, so 2 x 200^0.5 against 2 x 50^0.5: 2 to 1.
      {"metric rating", 1, 1, 4, 0.0f, 400.0f, 100.0f, 2.0f / 3.0f, 55.0f, 0},
      {"no discharge series", 0, 0, 0, 0.0f, 300.0f, 100.0f, 0.75f, 40.0f, 0},
      {"no discharge at all", 0, 0, 4, 0.0f, 0.0f, 0.0f, 0.5f, 55.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = node(c.q3, c.q4);
    m.ISPLIT = c.isplit;
    m.IUNIT = c.iunit;
    if (c.iunit != 0) m.QFAC = 0.5f;
    m.NINQ(1) = c.ninq;
    for (int32_t L : {3, 4}) {
      m.AC(L) = 2.0f;
      m.BC(L) = 0.5f;
      (m.TEST)(L) = c.test;
    }
    DATAND(m);
    DATAND(m);  // the warning is given once
    EXPECT_FLOAT_EQ(m.QSIN(1), c.qsin1);
    EXPECT_NEAR(m.SEDIN(1, 1, 3), c.share3 * c.qsin1 / 2.0f, 1e-4f);
    EXPECT_NEAR(m.SEDIN(2, 1, 4), (1.0f - c.share3) * c.qsin1 / 2.0f, 1e-4f);
    EXPECT_EQ(m.NWARN, c.warnings);
    if (c.warnings != 0) {
      EXPECT_NE(units_.io.output(kMainListing).find("WARNING NO.  9"), std::string::npos)
          << units_.io.output(kMainListing);
    }
  }
}

// An outlet: what arrives leaves the network, no link receives it.
TEST_F(Datand, OutletPassesItsSedimentToNoLink) {
  Model& m = node(300.0f, 100.0f);
  m.DRYBED(3) = m.DRYBED(4) = 1;
  DATAND(m);
  EXPECT_EQ(m.NLKOUT, 0);
  EXPECT_FLOAT_EQ(m.QSIN(1), 55.0f);
  EXPECT_FLOAT_EQ(m.SEDIN(1, 1, 3), 0.0f);
  EXPECT_EQ(m.NWARN, 0);
}

}  // namespace
}  // namespace corvala
