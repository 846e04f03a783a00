// Section cards at odds with their link: a section beyond the count of the link card, and
// river miles that do not run one way along a link, each reported at its card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/error_numbers.h"
#include "input/network_decks.h"
#include "input/points.h"
#include "input/topolo.h"

namespace corvala {
namespace {

using testing::lines_of;
using testing::link_card;
using testing::NetworkDeck;
using testing::Report;
using testing::section_cards;

class SectionOrder : public testing::NetworkFixture {
 protected:
  // The test network with link 10 given one section card per mile (section 1 first) and
  // `count` sections on its link card; returns the reports of POINTS.
  std::vector<Report> read(const std::vector<float>& miles, int count) {
    Model& m = setup();
    deck_ = NetworkDeck{};
    deck_.links[0] = link_card(10, count, 101, 103);
    deck_.sections.erase(deck_.sections.begin(), deck_.sections.begin() + 3);
    for (int k = 0; k < static_cast<int>(miles.size()); ++k)
      deck_.sections.insert(deck_.sections.begin() + k,
                            section_cards(10, k + 1, 11 + k, miles[k], 90.0f + k, 100.0f, 500.0f));
    main_deck(deck_.text());
    TOPOLO(m);
    POINTS(m, m.TALWGI);
    return listed();
  }
  // Record of the first (card = 1) or second card of section I of link 10.
  int record(int I, int card) const {
    return static_cast<int>(lines_of(deck_.network_text()).size()) + 2 + 2 * (I - 1) + card;
  }

 private:
  NetworkDeck deck_;
};

TEST_F(SectionOrder, MilesThatTurnAgainstTheLinkAreReportedAtTheSectionThatBreaksThem) {
  struct Case {
    std::vector<float> miles;
    int section;  // the section named, 0 for none
  };
  const Case cases[] = {
      {{3, 4, 5, 6, 7}, 0},      // rising upstream
      {{7, 6, 5, 4, 3}, 0},      // falling upstream: the other order is as good
      {{3, 4, -5, 6, 7}, 3},     // a sign flipped inside a rising link
      {{3, -4, 5}, 2},           // ... of three sections
      {{3, 4, -5}, 3},           // ... at its upstream end
      {{7, 6, -5, 4, 3}, 3},     // ... inside a falling link
      {{5, -4, 3}, 2},           // ... of three sections
      {{-7, 6, 5, 4, 3}, 1},     // ... at its downstream end
      {{30, 40, 5, 60, 70}, 3},  // a digit dropped
      {{-3, -4, -5, -6, 7}, 5},  // miles below a reference: the positive one is flipped
      {{3, 4, 6, 5, 7}, 4},      // two miles exchanged: the upper of the pair
      {{3, 5}, 0},               // one reach runs either way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.miles));
    const std::vector<Report> got = read(c.miles, static_cast<int>(c.miles.size()));
    std::vector<Report> want;
    if (c.section > 0) want.push_back({2, err::MilesNotOneWay.no, record(c.section, 2), 3, 0.0f});
    EXPECT_EQ(got, want);
    if (c.section > 0 && !got.empty()) {
      EXPECT_FLOAT_EQ(got[0].param, c.miles[c.section - 1]);
    }
  }
}

TEST_F(SectionOrder, ASectionBeyondTheCountOfItsLinkCardIsReportedAtItsCard) {
  // Four section cards for a link card of three: the fourth is reported, once.
  EXPECT_EQ(read({3, 4, 5, 6}, 3),
            (std::vector<Report>{{2, err::SectionBeyondLinkCount.no, record(4, 1), 9, 4.0f}}));
  const std::string where = ", record " + std::to_string(record(4, 1)) + ", columns 9-16: 4";
  EXPECT_NE(console().find(where), std::string::npos) << console();
  // As many cards as the link card gives: nothing to report.
  EXPECT_EQ(read({3, 4, 5}, 3), std::vector<Report>{});
}

}  // namespace
}  // namespace corvala
