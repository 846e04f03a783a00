#include "driver/rating.h"

#include <gtest/gtest.h>

#include <string>

#include "driver/prep_fixture.h"

namespace corvala {
namespace {

using testing::records_of;

class PrepRating : public testing::PrepFixture {};

// Two links; the second card is written without decimal points (implied decimals: three,
// two, three, three).
const char* const kGroup =
    "C  LINK      AC      BC    TEST\n"
    "RC 1.000    0.05   1.500   0.000\n"
    "RC  2000     150    2500      10\n";

// The group is read when either the tributary code or sediment routing asks for it; then
// every card gives its link AC, BC, TEST, an echo and two listing lines.
TEST_F(PrepRating, ReadWhenTributaryRatingsOrSedimentRoutingAreOn) {
  struct Case {
    int itrib, isedi;
    bool read;
  };
  for (const Case c : {Case{0, 0, false}, Case{-1, 0, false}, Case{1, 0, true}, Case{0, 1, true},
                       Case{2, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << c.itrib << "," << c.isedi);
    Model& m = setup();
    m.LINKS = 2;
    m.ITRIB = c.itrib;
    m.ISEDI = c.isedi;
    units().open_string(kSedimentDeck, kGroup);
    read_rating_coefficients(m);
    if (!c.read) {
      EXPECT_EQ(m.AC(1), 0.0f);
      EXPECT_EQ(m.BC(2), 0.0f);
      EXPECT_EQ(units().records(kSedimentDeck), 0);
      EXPECT_EQ(out(kMainListing), "");
      continue;
    }
    EXPECT_FLOAT_EQ(m.AC(1), 0.05f);
    EXPECT_FLOAT_EQ(m.BC(1), 1.5f);
    EXPECT_FLOAT_EQ((m.TEST)(1), 0.0f);
    EXPECT_FLOAT_EQ(m.AC(2), 1.5f);
    EXPECT_FLOAT_EQ(m.BC(2), 2.5f);
    EXPECT_FLOAT_EQ((m.TEST)(2), 0.01f);
    EXPECT_EQ(units().records(kSedimentDeck), 3);

    const auto listing = records_of(out(kMainListing));
    ASSERT_EQ(listing.size(), 3u + 2u * 2u);
    EXPECT_EQ(listing[0], "");
    EXPECT_EQ(listing[1], "          COEFFICIENTS AC,BC");
    EXPECT_EQ(listing[2], "         ------------------");
    // AC and BC on one line, TEST alone on the next, both from column 16.
    EXPECT_EQ(listing[3].substr(0, 31), "               0.50E-01 1.5    ");
    EXPECT_EQ(listing[5].substr(0, 31), "                1.5     2.5    ");
    EXPECT_EQ(listing[6].substr(0, 23), "               0.10E-01");
    const auto echo = records_of(out(kEchoLog));
    ASSERT_EQ(echo.size(), 2u);
    EXPECT_EQ(echo[0].substr(0, 2), "RC");
  }
}

}  // namespace
}  // namespace corvala
