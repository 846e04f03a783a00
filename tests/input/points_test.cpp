/*
 * Tests of TOPOLO and POINTS, which read the link, node and section cards of the shared test
 * network, and of set_reach_lengths. Each reading test builds a NetworkDeck (often with its
 * section cards replaced), puts it on the main deck followed by "NEXT", and runs TOPOLO before
 * POINTS on a model from setup. It then checks the stored section arrays, the ERRWAR reports on
 * the main listing, the echo log, and that the deck was left at the record after the sections.
 */
#include "input/points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/network_decks.h"
#include "input/topolo.h"

namespace corvala {
namespace {

using testing::card;
using testing::kCard1Fmt;
using testing::lines_of;
using testing::NetworkDeck;
using testing::Report;
using testing::section_cards;

// Section card 2 with every field written as given text (F6.0, then F8 fields).
std::string raw_card2(const std::vector<std::string>& fields) {
  std::string s = "S2";
  // The first field is right-justified in 6 columns and the rest in 8, so each text lands in the
  // columns of kCard2Fmt exactly as written, with no decimal point added.
  for (std::size_t k = 0; k < fields.size(); ++k) {
    const std::size_t w = k == 0 ? 6 : 8;
    s += std::string(w - fields[k].size(), ' ') + fields[k];
  }
  return s + "\n";
}

class Points : public testing::NetworkFixture {
 protected:
  // Reads the network and the sections of `deck`; the main deck then holds "NEXT".
  Model& read(NetworkDeck deck, Release release = Release::v38) {
    Model& m = setup(release);
    return read_into(m, deck);
  }
  Model& read_into(Model& m, const NetworkDeck& deck) {
    // The trailing "NEXT" record shows whether POINTS read exactly the section records and
    // stopped.
    main_deck(deck.text() + "NEXT\n");
    TOPOLO(m);
    // TALWGI is passed as the thalweg target; the first test checks it holds the same values as
    // TALWEG.
    POINTS(m, m.TALWGI);
    return m;
  }
  std::string next_main_record() {
    std::string s;
    EXPECT_TRUE(units().read_record(kMainDeck, s));
    return s;
  }
};

TEST_F(Points, StoresEverySectionAndMarksItsCrossSection) {
  Model& m = setup();
  // Both values are set before the read to show that POINTS clears cells of sections the deck does
  // not give.
  m.FFACT(3, 2) = 9.0f;  // link 20 has two sections; the third is cleared
  m.ALTSEC(1, 1) = 7.0f;
  const NetworkDeck deck;
  read_into(m, deck);
  EXPECT_EQ(m.NERR, 0);
  EXPECT_EQ(m.NWARN, 0);
  EXPECT_EQ(next_main_record(), "NEXT");

  // Section numbers are stored negated: link 20 (L = 2), section 2, named 12 on its card.
  EXPECT_EQ(m.NSEC(2, 1), -12);
  // Link 40's second section names 31, the same number as link 30's first section, so both share
  // one cross section.
  EXPECT_EQ(m.NSEC(2, 4), -31);
  EXPECT_EQ(m.NSED(1, 3), 1);
  EXPECT_EQ(m.ITYP1(1, 3), 1);
  EXPECT_EQ(m.RM(2, 2), 4.0f);
  EXPECT_FLOAT_EQ(m.TALWEG(3, 3), 89.5f);
  EXPECT_FLOAT_EQ(m.TALWGI(3, 3), 89.5f);
  EXPECT_FLOAT_EQ(m.Y(2, 1), 100.5f);
  EXPECT_FLOAT_EQ(m.Q(1, 2), 300.0f);
  EXPECT_FLOAT_EQ(m.FFACT(1, 1), 0.03f);
  EXPECT_EQ(m.FFACT(3, 2), 0.0f);
  EXPECT_EQ(m.ALTSEC(1, 1), 0.0f);  // as read: 0 takes the link's value later
  // Without the suspended-load deck the mixing coefficients take their defaults.
  EXPECT_EQ(m.FX(1, 1), 5.93f);
  EXPECT_EQ(m.FZ(1, 1), 0.23f);
  EXPECT_EQ(out(kMainListing), "");

  std::vector<std::string> records;
  // The echo log holds every deck record except the comment lines, and not the "NEXT" record.
  for (const std::string& l : lines_of(deck.text()))
    if (l.rfind("C ", 0) != 0) records.push_back(l);
  EXPECT_EQ(lines_of(out(kEchoLog)), records);
}

TEST_F(Points, FieldsWithoutDecimalPoint) {
  struct Case {
    const char* rm;      // F6.0: whole miles
    const char* talweg;  // F8.3: three implied decimals
    float want_rm, want_talweg;
  };
  // "90125" with three implied decimals gives 90.125; "1 5" reads as 15 because blanks are
  // skipped; "  -125" gives -0.125.
  const Case cases[] = {{"15", "90.", 15.0f, 90.0f},
                        {"1.5", "90125", 1.5f, 90.125f},
                        {"1 5", "  -125", 15.0f, -0.125f}};
  for (const Case& c : cases) {
    NetworkDeck deck;
    deck.sections[0] = card(kCard1Fmt, "S1", 10, 1, 11, 1, 1, 0) +
                       raw_card2({c.rm, c.talweg, "100.", "500.", "0.03", "1.", "1.", "0."});
    Model& m = read(deck);
    EXPECT_FLOAT_EQ(m.RM(1, 1), c.want_rm) << c.rm;
    EXPECT_FLOAT_EQ(m.TALWEG(1, 1), c.want_talweg) << c.talweg;
  }
}

// Metric input is converted by dividing by the factors: 30.48 / 0.3048 = 100 ft and 2.831685 /
// 0.028316848 ≈ 100 cfs.
TEST_F(Points, MetricDeckWithSuspendedLoadCards) {
  Model& m = setup();
  m.IUNIT = 1;
  m.UFAC = 0.3048f;
  m.DFAC = 1609.344f;
  m.QFAC = 0.028316848f;
  m.iso = 1;
  m.IPOINT = 1;
  NetworkDeck deck;
  deck.sections = {card(kCard1Fmt, "S1", 10, 1, 11, 1, 1, 0) +
                       raw_card2({"3218.", "30.48", "31.", "2.831685", "0.03", "1.", "1.", "0."}),
                   card(kCard1Fmt, "S1", 10, 2, 12, 1, 1, 0) +
                       raw_card2({"4000.", "31.", "32.", "3.", "0.03", "1.", "1.", "0."}),
                   // The end record: its two cards and its suspended-load card are read.
                   card(kCard1Fmt, "S1", -9999, 0, 0, 0, 0, 0) + "S2\n"};
  std::string sus = "C  INITIAL CONCENTRATION AND MIXING\n";
  sus += card("(A2,I6,I8,8F8.2)", "SL", 10, 1, 250.0f, 1.0f, 0.0f);
  sus += card("(A2,I6,I8,8F8.2)", "SL", 10, 2, 0.0f, -1.0f, 0.5f);
  sus += card("(A2,I6,I8,8F8.2)", "SL", -9999, 0, 0.0f, 0.0f, 0.0f);
  sus += "NEXT SUSPENDED\n";
  suspended_deck(sus);
  read_into(m, deck);

  // 3218 / 1609.344 is about 2.0 miles.
  EXPECT_EQ(m.RM(1, 1), 3218.0f / 1609.344f);
  EXPECT_FLOAT_EQ(m.TALWEG(1, 1), 100.0f);
  EXPECT_NEAR(m.Q(1, 1), 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(m.CBOD(1, 1), 0.00025f);
  // 1.0 divided by 0.3048 squared gives 10.7639; the second card's FZ of 0.5 gives 5.38196 the
  // same way.
  EXPECT_NEAR(m.FX(1, 1), 10.7639f, 1e-3f);
  EXPECT_EQ(m.FZ(1, 1), 0.23f);
  // Zero or negative mixing coefficients (FZ 0 on the first card, FX -1 on the second) take the
  // constants-card defaults.
  EXPECT_EQ(m.FX(2, 1), 5.93f);
  EXPECT_NEAR(m.FZ(2, 1), 5.38196f, 1e-4f);
  std::string next;
  ASSERT_TRUE(units().read_record(kSuspendedDeck, next));
  EXPECT_EQ(next, "NEXT SUSPENDED");

  // The table shows the values back in the deck's units; the end record has no line.
  const std::vector<std::string> listing = lines_of(out(kMainListing));
  // Four header lines and one line per section; the -9999 end record adds none.
  ASSERT_EQ(listing.size(), 6u);
  EXPECT_EQ(listing[0], "1                            POINT PROPERTIES");
  EXPECT_EQ(listing[4],
            "   10    1   11    1  3218.000    30.480 0.03 1.00 1.00    31.000     2.832");
  EXPECT_EQ(listing[5].substr(0, 10), "   10    2");
  ASSERT_TRUE(units().read_record(kMainDeck, next));
  EXPECT_EQ(next, "NEXT");
  const std::vector<std::string> echo = lines_of(out(kEchoLog));
  // The table header is copied to the echo log, with the concentration column heading two lines
  // below it.
  const auto header = std::find(echo.begin(), echo.end(), listing[0]);
  ASSERT_LT(header + 2, echo.end());
  EXPECT_EQ(header[2], " LINK   PT.  con(m**3/m**3)");
}

TEST_F(Points, MissingCoefficientsTakeDefaultsWithWarnings) {
  Model& m = setup();
  m.BEIMP = 0.4f;
  NetworkDeck deck;
  auto section = [](int link, int I, const char* n, const char* alpha, const char* beta) {
    return card(kCard1Fmt, "S1", link, I, 11, 1, 1, 0) +
           raw_card2({"2.", "90.", "100.", "500.", n, alpha, beta, "0."});
  };
  deck.sections = {section(10, 1, "0.", "1.", "1."), section(10, 2, "0.03", "-1.", "0.3"),
                   section(10, 3, "0.03", "1.", "-0.2"), section(-9999, 1, "0.03", "1.", "1.")};
  read_into(m, deck);
  // n = 0 gives warning 5 and FFIMP; alpha -1 gives warning 6 and 1.0; beta 0.3 gives warning 3
  // but is kept; beta -0.2 gives warning 7, then warning 3 with BEIMP 0.4. ID1 is the section and
  // ID2 the link name.
  const std::vector<Report> want = {{1, 5, 1, 10, 0.0f},
                                    {1, 6, 2, 10, -1.0f},
                                    {1, 3, 2, 10, 0.3f},
                                    {1, 7, 3, 10, -0.2f},
                                    {1, 3, 3, 10, 0.4f}};
  const std::vector<Report> got = listed();
  ASSERT_EQ(got, want);
  // Report equality ignores param, so the parameters are compared separately.
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_FLOAT_EQ(got[k].param, want[k].param) << k;
  EXPECT_EQ(m.FFACT(1, 1), 0.025f);
  EXPECT_EQ(m.ALPHA(2, 1), 1.0f);
  EXPECT_EQ(m.BETA(2, 1), 0.3f);
  EXPECT_EQ(m.BETA(3, 1), 0.4f);
  EXPECT_EQ(m.NWARN, 5);
}

TEST_F(Points, StagesAtANodeBecomeTheirMeanUnlessTheListEndsWith9999) {
  for (bool end_9999 : {false, true}) {
    NetworkDeck deck;
    // Node 103: link 10 and 20 end there at section 1, link 30 starts there at section 3.
    deck.sections = {section_cards(10, 1, 11, 2.0f, 5.0f, 10.0f, 500.0f),
                     section_cards(20, 1, 21, 2.0f, 5.0f, 10.0f, 300.0f),
                     section_cards(30, 3, 33, 2.0f, 5.0f, 10.3f, 800.0f)};
    // A negative link name marks the last card of the list. A trailing -9999 card ends the list
    // instead, and the test expects the stages to be kept as read.
    if (end_9999)
      deck.sections.push_back(section_cards(-9999, 5, 99, 0.0f, 0.0f, 0.0f, 0.0f));
    else
      deck.sections.back() = section_cards(-30, 3, 33, 2.0f, 5.0f, 10.3f, 800.0f);
    Model& m = read(deck);
    EXPECT_EQ(next_main_record(), "NEXT");
    if (end_9999) {
      EXPECT_EQ(listed(), std::vector<Report>{});
      EXPECT_FLOAT_EQ(m.Y(3, 3), 10.3f);
      continue;
    }
    // One warning 4, for the third entry.
    std::vector<Report> got = listed();
    // Mean of the three stages at node 103: (10.0 + 10.0 + 10.3) / 3 = 10.1. The warning names the
    // node and link 30 and carries the stage 10.3.
    ASSERT_EQ(got, (std::vector<Report>{{1, 4, 103, 30, 0.0f}}));
    EXPECT_FLOAT_EQ(got[0].param, 10.3f);
    for (auto [I, L] : {std::pair{1, 1}, {1, 2}, {3, 3}}) EXPECT_FLOAT_EQ(m.Y(I, L), 10.1f);
  }
}

// Warning 4 gives the stage in the deck's units: metres on a metric deck, as read.
TEST_F(Points, StageOfWarning4IsInTheDecksUnits) {
  NetworkDeck deck;
  deck.sections = {section_cards(10, 1, 11, 2.0f, 5.0f, 10.0f, 500.0f),
                   section_cards(20, 1, 21, 2.0f, 5.0f, 10.0f, 300.0f),
                   section_cards(-30, 3, 33, 2.0f, 5.0f, 10.3f, 800.0f)};
  Model& m = setup();
  m.IUNIT = 1;
  m.UFAC = 0.3048f;
  m.DFAC = 1609.344f;
  m.QFAC = 0.028316848f;
  read_into(m, deck);
  const std::vector<Report> got = listed();
  ASSERT_EQ(got, (std::vector<Report>{{1, 4, 103, 30, 0.0f}}));
  EXPECT_FLOAT_EQ(got[0].param, 10.3f);
  // Y is stored in feet, so converting back gives the metre mean of 10.1.
  EXPECT_FLOAT_EQ(m.Y(3, 3) * m.UFAC, 10.1f);
}

TEST_F(Points, CrossSectionsDifferingAtATwoLinkNodeWarn) {
  NetworkDeck deck;
  // Naming 99 instead of 31 makes links 30 and 40 differ at node 104, giving warning 2 with the
  // node as ID1.
  deck.sections.back() = section_cards(-40, 2, 99, 1.0f, 87.0f, 99.0f, 800.0f);
  Model& m = read(deck);
  EXPECT_EQ(listed(), (std::vector<Report>{{1, 2, 104, 0, 0.0f}}));
  EXPECT_EQ(m.NWARN, 1);
}

TEST_F(Points, CardsOfNoLinkOrOutsideTheSectionArraysAreDropped) {
  NetworkDeck deck;
  // Link 77 is not in the network (error 8); sections 301 and 0 fall outside the section arrays
  // (error 80). Link 0 ends the list with error 8, so link 20's card stays unread.
  deck.sections = {section_cards(77, 1, 11, 2.0f, 90.0f, 100.0f, 500.0f),
                   section_cards(10, 301, 11, 2.0f, 90.0f, 100.0f, 500.0f),
                   section_cards(10, 0, 11, 2.0f, 90.0f, 100.0f, 500.0f),
                   section_cards(10, 2, 12, 2.0f, 90.0f, 100.0f, 500.0f),
                   section_cards(0, 1, 11, 2.0f, 90.0f, 100.0f, 500.0f),  // ends the list
                   section_cards(20, 1, 21, 2.0f, 90.0f, 100.0f, 500.0f)};
  Model& m = read(deck);
  std::vector<Report> got = listed();
  std::erase_if(got, [](const Report& r) { return r.kind == 1; });
  EXPECT_EQ(got, (std::vector<Report>{
                     {2, 8, 77, 0, 0}, {2, 80, 10, 301, 0}, {2, 80, 10, 0, 0}, {2, 8, 0, 0, 0}}));
  EXPECT_EQ(m.NERR, 4);
  EXPECT_EQ(m.NSEC(2, 1), -12);
  EXPECT_EQ(m.NSEC(1, 2), 0);
  std::string after_end = card(kCard1Fmt, "S1", 20, 1, 21, 1, 1, 0);
  // The record read back has no trailing newline.
  after_end.pop_back();
  EXPECT_EQ(next_main_record(), after_end);
}

TEST_F(Points, Release36EchoesTheMarkedNumber) {
  NetworkDeck deck;
  deck.sections = {section_cards(-20, 2, 22, 2.0f, 90.0f, 100.0f, 500.0f)};
  read(deck, Release::v36);
  const std::vector<std::string> echo = lines_of(out(kEchoLog));
  ASSERT_GE(echo.size(), 3u);
  // Release 3.6 appends an nsec line with the stored (negated) number.
  EXPECT_EQ(echo.back(), " nsec(           2           2 )=         -22");
}

TEST_F(Points, ReachLengthsFromRiverDistances) {
  Model& m = setup();
  m.LINKS = 4;
  // Link 3 has 300 sections; link 4 has a single section, which yields error 81 with its name 40.
  const int32_t ii[] = {3, 3, 300, 1};
  const float rm[2][3] = {{10.0f, 10.1f, 10.3f}, {10.3f, 10.1f, 10.0f}};  // either order
  for (int L = 1; L <= 4; ++L) {
    m.II(L) = ii[L - 1];
    m.LNKNAM(L) = 10 * L;
  }
  for (int L = 1; L <= 2; ++L)
    for (int I = 1; I <= 3; ++I) m.RM(I, L) = rm[L - 1][I - 1];
  for (int I = 1; I <= 300; ++I) m.RM(I, 3) = 0.5f * static_cast<float>(I);
  set_reach_lengths(m);

  // Reaches are river-distance differences times 5280 ft: 0.1 mile gives 528 and 0.2 mile gives
  // 1056. The last section repeats the previous reach, whichever way the distances run.
  const float want[2][3] = {{528.0f, 1056.0f, 1056.0f}, {1056.0f, 528.0f, 528.0f}};
  for (int L = 1; L <= 2; ++L)
    for (int I = 1; I <= 3; ++I)
      EXPECT_NEAR(m.REACH(I, L), want[L - 1][I - 1], 0.01f) << I << "," << L;
  // 300 sections: 299 reaches and no cell for the repeated value.
  EXPECT_EQ(m.REACH(1, 3), 2640.0f);
  EXPECT_EQ(m.REACH(299, 3), 2640.0f);
  EXPECT_EQ(m.REACH(1, 4), 0.0f);
  EXPECT_EQ(listed(), (std::vector<Report>{{2, 81, 40, 1, 0}}));
}

}  // namespace
}  // namespace corvala
