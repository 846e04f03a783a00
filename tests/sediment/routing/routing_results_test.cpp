// The tube's outflow and its routing table: when it is due, the time it shows, its records.
#include "sediment/routing/routing_results.h"

#include <gtest/gtest.h>

#include <string>

#include "routing_fixture.h"

namespace corvala::testing {
namespace {

class RoutingResults : public RoutingLink {
 protected:
  Model& printed(int32_t sections, int32_t itm1) {
    Model& m = link(sections);
    m.ISEDPR = 1;
    m.IPRT = 0;
    m.NITOUT = 2;
    m.TOUT(1) = 1.0f;
    m.TOUT(2) = 4.0f;
    testing::set_clock(m, itm1, 2.0f);
    m.DTSED = 1.0f;
    for (int32_t j = 1; j <= sections; ++j) {
      m.ICHANGE(j).assign("DEPTH");
      m.QBN(j, 1) = 1209.0566f * static_cast<float>(j);  // j x 100 tons/day
      m.QBN(j, 2) = 0.0f;
      m.BE(j) = 0.01f * static_cast<float>(j);
    }
    return m;
  }
};

TEST_F(RoutingResults, FirstStepTableAndOutflow) {
  Model& m = printed(2, 1);
  routing_results(m, 1);
  EXPECT_EQ(m.SEDOUT(1, 1, kLink), m.QBN(2, 1));
  const std::string star(55, '*');
  const std::string expected =
      " ttime=     1.00\n"
      "                " +
      star +
      "\n"
      "                *    SEDIMENT ROUTING RESULTS FOR STREAM TUBE NO.  1  *\n"
      "                " +
      star +
      "\n"
      "       STA  TOTAL LOAD  CHANGE  DIRECTN  SEDIMENT LOAD FOR' DIFFERENT SIZE FRACTIONS (CU.)\n"
      "       NO.   (T/DAY)   (m)FT.  OF CHANGE        1        2\n"
      "     " +
      std::string(84, '*') +
      "\n\n\n"
      "         1  0.20E+03     0.02     DEPTH 0.20E+03 0.00E+00\n"
      "         2  0.10E+03     0.01     DEPTH 0.10E+03 0.00E+00\n";
  EXPECT_EQ(listing(kSedimentListing), expected);
}

// When the table is due and the time it shows.
TEST_F(RoutingResults, TimeLine) {
  struct Case {
    Release release;
    int32_t itm1, iprtall, isedpr;
    const char* first;  // first record, or "" for no table
  };
  const Case cases[] = {
      {Release::v38, 2, 0, 1, " ttime=     4.00"},  // 2 x 2.0 is the second print time
      {Release::v38, 3, 0, 1, ""},
      {Release::v38, 3, 1, 1, " ttime=     6.00"},  // every step: the step's own time
      {Release::v36, 3, 1, 1, ""},
      {Release::v38, 2, 0, 0, ""},
  };
  for (const Case& c : cases) {
    Model& m = printed(1, c.itm1);
    m.release = c.release;
    m.IPRTALL = c.iprtall;
    m.ISEDPR = c.isedpr;
    routing_results(m, 1);
    const std::string out = listing(kSedimentListing);
    EXPECT_EQ(out.substr(0, out.find('\n')), c.first) << c.itm1 << " " << c.iprtall;
    EXPECT_EQ(m.SEDOUT(1, 1, kLink), m.QBN(1, 1));
  }
}

// Twelve fractions: the heading of the fraction numbers and every row take two records.
TEST_F(RoutingResults, MoreThanTenFractionsContinueOnNewRecords) {
  Model& m = printed(1, 1);
  m.NFRAC = 12;
  routing_results(m, 1);
  const std::string out = listing(kSedimentListing);
  EXPECT_NE(out.find("OF CHANGE        1        2        3        4        5        6        7"
                     "        8        9       10\n       NO.   (T/DAY)   (m)FT.  OF CHANGE"
                     "       11       12\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n" + std::string(39, ' ') + " 0.00E+00 0.00E+00\n"), std::string::npos)
      << out;
}

}  // namespace
}  // namespace corvala::testing
