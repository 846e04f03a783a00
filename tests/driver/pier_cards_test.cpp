#include "driver/pier_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/prep_fixture.h"
#include "input/network_decks.h"

namespace corvala {
namespace {

using testing::Report;
using testing::reports;

class PrepPierCards : public testing::PrepFixture {};

const char* const kScourBriText =
    "C   LINK     SEC    IDIA     IKS     DIA     ANG      XX\n"
    "PC     2       3       4       1    1.50   10.00    2.00\n"
    "PC     5       1       2       1    1.00    0.00    1.00\n"
    "PC     1       0       2       1    1.00    0.00    1.00\n"
    "PC     1       4       2       1    1.00    0.00    1.00\n"
    "PC     1       2       3       2     250    5.00    1.50\n";

// Release 3.6 reads its pier cards by link and section index; a card outside the network
// is reported (error 25) and dropped; the file is closed afterwards.
TEST_F(PrepPierCards, Release36ReadsTheCardsItIsGiven) {
  Model& m = setup(Release::v36);
  m.LINKS = 2;
  m.II(1) = 3;
  m.II(2) = 3;
  m.UFAC = 0.3048f;
  m.NPIERC = 5;
  units().add_memory_file("scour.bri", kScourBriText);
  read_pier_cards(m);
  EXPECT_FALSE(units().is_open(kScourBri));
  EXPECT_EQ(m.IBRID(3, 2), 1);
  EXPECT_EQ(m.IDIA(3, 2), 4);
  EXPECT_EQ(m.IKS(3, 2), 1);
  EXPECT_FLOAT_EQ(m.DIA(3, 2), 1.5f / 0.3048f);
  EXPECT_FLOAT_EQ(m.ANG(3, 2), 10.0f);
  EXPECT_FLOAT_EQ(m.XX(3, 2), 2.0f);
  EXPECT_EQ(m.IBRID(2, 1), 1);
  EXPECT_FLOAT_EQ(m.DIA(2, 1), 2.5f / 0.3048f);
  int marked = 0;
  for (int32_t L = 1; L <= 2; ++L)
    for (int32_t I = 1; I <= 3; ++I) marked += m.IBRID(I, L);
  EXPECT_EQ(marked, 2);
  const std::string listing = out(kMainListing);
  EXPECT_EQ(m.NERR, 3);
  for (const char* ids : {"ID1=    5 ID2=    1", "ID1=    1 ID2=    0", "ID1=    1 ID2=    4"})
    EXPECT_NE(listing.find(std::string("ERROR NO. 25 IT=  0 ") + ids), std::string::npos) << ids;
  EXPECT_EQ(testing::records_of(out(kEchoLog)).size(), 5u);
}

// Release 3.8 has no pier cards; nor has 3.6 without a positive count (no file is needed).
TEST_F(PrepPierCards, NoCardsOtherwise) {
  for (auto [release, count] : {std::pair{Release::v38, 2}, std::pair{Release::v36, 0}}) {
    Model& m = setup(release);
    m.LINKS = 1;
    m.II(1) = 2;
    m.NPIERC = count;
    read_pier_cards(m);
    EXPECT_EQ(m.IBRID(1, 1) + m.IBRID(2, 1), 0);
    EXPECT_FALSE(units().is_open(kScourBri));
  }
}

}  // namespace
}  // namespace corvala
