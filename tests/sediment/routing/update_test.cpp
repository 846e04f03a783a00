// Updated cross sections: the card images of "geometry.out" and "ws_depth.out", when they
// are written, the histories of output sections, and the cards read back by the
// cross-section readers giving the changed sections.
#include "sediment/routing/update.h"

#include <gtest/gtest.h>

#include <string>

#include "input/readcro.h"
#include "routing_fixture.h"
#include "textio/record.h"

namespace corvala::testing {
namespace {

class Update : public RoutingLink {
 protected:
  // Two working sections with the six-point geometry, of cross sections 11 (network section
  // 1, the downstream end) and 12, the one link leaving the one node (so the last section
  // written ends the block: -12), the first sediment step, one print time.
  Model& sections() {
    Model& m = link(2);
    set_points(m, 1);
    set_points(m, 2);
    m.BOTTOM(1, 4) = 100.25f;  // a changed point
    m.xsec_number(1, kLink) = 11;
    m.xsec_number(2, kLink) = 12;
    m.NODES = 1;
    m.KK(1) = 1;
    m.LL(1, 1) = kLink;
    m.NITOUT = 1;
    m.TOUT(1) = 0.0f;
    testing::set_clock(m, 1, 1.0f);
    return m;
  }
};

TEST_F(Update, FirstStepCards) {
  Model& m = sections();
  UPDATE(m);
  const std::string header2 =
      "NS    11       6    0.00    1.00 -9999.0  9999.0 -9999.0  9999.0     0.0     0.0\n";
  const std::string header1 =
      "NS   -12       6    0.00    1.00 -9999.0  9999.0 -9999.0  9999.0     0.0     0.0\n";
  const std::string geometry = listing(kGeometryOut);
  EXPECT_EQ(geometry,
            " ttime=     0.00\n" + header2 +
                "GR 105.0    0.00  100.00   10.00   98.00   20.00   98.50   30.00  100.00   40.00\n"
                "GR 106.0   50.00\n" +
                header1 +
                "GR 105.0    0.00  100.25   10.00   98.00   20.00   98.50   30.00  100.00   40.00\n"
                "GR 106.0   50.00\n");
  // The bed raised to the water surface, and no time line in the first step.
  EXPECT_EQ(listing(kWsDepthOut),
            header2 +
                "GR 105.0    0.00  103.00   10.00  103.00   20.00  103.00   30.00  103.00   40.00\n"
                "GR 106.0   50.00\n" +
                header1 +
                "GR 105.0    0.00  103.00   10.00  103.00   20.00  103.00   30.00  103.00   40.00\n"
                "GR 106.0   50.00\n");
  EXPECT_TRUE(listing(kEchoLog).empty());
  // At the last print time the same cards also go to the echo log.
  testing::set_clock(m, 3, 1.0f);
  m.TOUT(1) = 3.0f;
  UPDATE(m);
  EXPECT_EQ(listing(kEchoLog), geometry.substr(geometry.find('\n') + 1));
}

// Which steps write, and the time lines.
TEST_F(Update, PrintTimesOnly) {
  struct Case {
    int32_t itm1;
    float tout1;
    bool written;
    const char* time13;  // first record of unit 13
    bool time14;
  };
  const Case cases[] = {
      {2, 3.0f, false, "", false},
      {3, 3.0f, true, " ttime=     3.00", true},
      {1, 3.0f, true, "NS    11       6", false},  // first step, print time not zero
  };
  for (const Case& c : cases) {
    Model& m = sections();
    testing::set_clock(m, c.itm1, 1.0f);
    m.TOUT(1) = c.tout1;
    m.NITOUT = 2;
    m.TOUT(2) = 9.0f;
    UPDATE(m);
    const std::string g = listing(kGeometryOut);
    const std::string w = listing(kWsDepthOut);
    EXPECT_EQ(!g.empty(), c.written) << c.itm1;
    EXPECT_EQ(g.substr(0, std::string(c.time13).size()), c.time13) << c.itm1;
    EXPECT_EQ(w.rfind(" ttime=", 0) == 0, c.time14) << c.itm1;
    EXPECT_TRUE(listing(kEchoLog).empty()) << "not the last print time";
    EXPECT_EQ(m.NPOINTS(1), 6);
  }
}

// An output section's history on the cross-section listing, in metres for a metric deck.
TEST_F(Update, HistoryOfAnOutputSection) {
  Model& m = sections();
  m.IXSPR = 1;
  m.NTEXT = 1;
  m.ITEXL(1) = kLink;
  m.ITEXI(1) = 2;  // working section 1
  m.STA(1) = 1000.0f;
  m.UFAC = 0.3048f;
  UPDATE(m);
  const std::string out = listing(kSectionListing);
  EXPECT_EQ(out.substr(0, out.find('\n')), " sect no.=     2and now itime =     1time=    1.00");
  EXPECT_NE(out.find("\n       1       2       6  304.80   31.39\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n   32.00    0.00   30.56    3.05   29.87    6.10   30.02    9.14   30.48"
                     "   12.19\n   32.31   15.24\n"),
            std::string::npos)
      << out;
}

// The cards read back with the layouts of the cross-section records give the section.
TEST_F(Update, CardsReadBackGiveTheChangedSection) {
  Model& m = sections();
  m.BOTTOM(2, 6) = 97.13f;
  UPDATE(m);
  const std::string geometry = listing(kGeometryOut);
  units_.io.open_string(kMainDeck, geometry.substr(geometry.find('\n') + 1));
  for (int32_t n = 1; n <= 2; ++n) {
    const int32_t J = 2 - n + 1;
    std::string tag(2, ' ');
    int32_t label = 0;
    int32_t np = 0;
    float v[6] = {};
    textio::read_card(units_.io, kMainDeck, kSectionHeaderCard, tag, label, np, v[0], v[1], v[2],
                      v[3], v[4], v[5]);
    EXPECT_EQ(label, n == 2 ? -12 : 11) << "the last card of the block ends the list";
    ASSERT_EQ(np, 6);
    float elev[6];
    float sta[6];
    read_section_points(m, kMainDeck, np, np, elev, sta);
    for (int32_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(elev[i], m.BOTTOM(J, i + 3), 0.05f) << n << " " << i;
      EXPECT_NEAR(sta[i], m.CROSLOC(J, i + 3), 0.005f) << n << " " << i;
    }
  }
}

}  // namespace
}  // namespace corvala::testing
