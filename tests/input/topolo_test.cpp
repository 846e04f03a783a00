/*
 * Checks TOPOLO, which reads the link and node records of the main deck into the Model: link ends
 * MU and MD as node indices, sections II, names LNKNAM and NODNAM, each node's list LL with link
 * names turned into signed link indices, and the maxima NBSER and NCBND. Each test takes a fresh
 * model from setup(), edits the model or a default NetworkDeck, writes the deck with main_deck,
 * runs TOPOLO and then inspects the model, the output units and the reports from listed(). Bad
 * decks are driven from a table of cases, and check_output_points is exercised last, after a clean
 * read.
 */
#include "input/topolo.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "input/network_decks.h"

namespace corvala {
namespace {

using testing::card;
using testing::lines_of;
using testing::link_card;
using testing::NetworkDeck;
using testing::node_cards;
using testing::Report;

// An empty subclass, so the tests run under the name Topolo with whatever NetworkFixture provides.
class Topolo : public testing::NetworkFixture {};

// The data records of a deck: every line but the comment lines.
std::vector<std::string> data_lines(const std::string& deck) {
  std::vector<std::string> out;
  // rfind from position 0 only tests the prefix "C ", so a line that is just "C" or starts "CX"
  // stays a data line.
  for (const std::string& l : lines_of(deck))
    if (l.rfind("C ", 0) != 0) out.push_back(l);
  return out;
}

TEST_F(Topolo, ReadsTheNetworkAndConvertsNamesToIndices) {
  Model& m = setup();
  const NetworkDeck deck;
  // NEXT LINE follows the last node record so the test can show that TOPOLO reads no further than
  // the network.
  main_deck(deck.network_text() + "NEXT LINE\n");
  TOPOLO(m);

  EXPECT_EQ(m.NERR, 0);
  EXPECT_EQ(m.NWARN, 0);
  // Link L runs from node index MU(L) to MD(L) with II(L) sections: link 1, named 10, goes from
  // node 1 to node 3 with 3 sections.
  const int mu[] = {1, 2, 3, 4}, md[] = {3, 3, 4, 5}, ii[] = {3, 2, 3, 2},
            names[] = {10, 20, 30, 40};
  for (int L = 1; L <= 4; ++L) {
    EXPECT_EQ(m.MU(L), mu[L - 1]) << L;
    EXPECT_EQ(m.MD(L), md[L - 1]) << L;
    EXPECT_EQ(m.II(L), ii[L - 1]) << L;
    EXPECT_EQ(m.LNKNAM(L), names[L - 1]) << L;
  }
  // Each entry is a link index, negative when the node is the link's MD end and positive when it
  // is the MU end: node 3 receives links 1 and 2 and sends link 3, hence {-1, -2, 3}.
  const std::vector<std::vector<int>> ll = {{1}, {2}, {-1, -2, 3}, {-3, 4}, {-4}};
  for (int N = 1; N <= 5; ++N) {
    // ASSERT, so a wrong KK stops the check before the inner loop indexes past the expected row.
    ASSERT_EQ(m.KK(N), static_cast<int>(ll[N - 1].size())) << N;
    for (int j = 1; j <= m.KK(N); ++j) EXPECT_EQ(m.LL(N, j), ll[N - 1][j - 1]) << N << "," << j;
  }
  // NODNAM keeps 105 without the minus sign that the node table prints for the last node record.
  EXPECT_EQ(m.NODNAM(5), 105);
  EXPECT_EQ(m.NGSIZE(1), 5);
  // NBSER is the largest |NINQ|, here the -5 of node 105 seen in the node table test.
  EXPECT_EQ(m.NBSER, 5);
  EXPECT_EQ(m.NCBND, 2);
  EXPECT_EQ(m.RATEP(1), 1.0f);

  // The echo log reproduces every record; the link records also go to both section files.
  EXPECT_EQ(lines_of(out(kEchoLog)), data_lines(deck.network_text()));
  std::string links;
  for (const auto& l : deck.links) links += l;
  EXPECT_EQ(out(kGeometryOut), links);
  EXPECT_EQ(out(kWsDepthOut), links);
  EXPECT_EQ(out(kMainListing), "");  // no table asked for
  // The deck stands after the last node record.
  std::string next;
  // read_record takes the next record of the main deck; getting NEXT LINE shows the read stopped
  // right after node 105.
  ASSERT_TRUE(units().read_record(kMainDeck, next));
  EXPECT_EQ(next, "NEXT LINE");
}

TEST_F(Topolo, TransportCodeIsARealFieldTruncated) {
  struct Case {
    const char* field;  // columns 49-56
    int32_t code;
    const char* echoed;
  };
  // "   -3.50" giving -3 shows the conversion truncates toward zero; a field without a point
  // carries two implied decimals, so "     500" is 5.00 and gives 5.
  const Case cases[] = {{"       5", 0, "    0.05"},  // implied decimals: 0.05
                        {"     500", 5, "    5.00"},
                        {"      5.", 5, "    5.00"},
                        {"   26.99", 26, "   26.99"},
                        {"   -3.50", -3, "   -3.50"}};
  for (const Case& c : cases) {
    Model& m = setup();
    NetworkDeck deck;
    // The eighth field is written as raw A8 text, so each case controls whether a decimal point is
    // present.
    deck.links[0] = card("(A2,I6,3I8,2F8.2,A8)", "LK", 10, 3, 101, 103, 1.0f, 0.0f, c.field);
    main_deck(deck.network_text());
    TOPOLO(m);
    EXPECT_EQ(m.ISEDL(1), c.code) << c.field;
    // substr(48) starts at column 49, where the geometry file holds the field rewritten with two
    // decimals.
    EXPECT_EQ(lines_of(out(kGeometryOut))[0].substr(48), c.echoed) << c.field;
  }
}

TEST_F(Topolo, PrintsLinkAndNodeTables) {
  Model& m = setup();
  // IPLINK and IPNODE ask for the two tables on the main listing; NGROUP 2 lets nodes 103 and 104
  // sit in group 2 without error 12.
  m.IPLINK = 1;
  m.IPNODE = 1;
  m.NGROUP = 2;
  NetworkDeck deck;
  // Groups 1, 1, 2, 2, 1: a blank line before the third and the fifth row only.
  deck.nodes[2] = node_cards(103, 1, 0, 0, 0, 2, 1, {-10, -20, 30});
  deck.nodes[3] = node_cards(104, 1, 0, 0, 0, 2, 2, {-30, 40});
  main_deck(deck.network_text());
  TOPOLO(m);
  // Both tables show names as read, so the closing link and node keep their minus sign (-40,
  // -105), and the LL column lists link names, not the indices stored in the model.
  const std::vector<std::string> want = {
      "1                            LINK TOPOLOGY",
      "                             -------------",
      "                   LINK      II        MU        MD",
      "                   --------------------------------------------------",
      "          1        10         3       101       103",
      "          2        20         2       102       103",
      "          3        30         3       103       104",
      "          4       -40         2       104       105",
      "1                            NODE TOPOLOGY",
      "                             -------------",
      "       NODE NINQ NINQS MGROUP MPOS KK  LL(1),LL(2),   .....",
      "       ----------------------------------------------------",
      "     1  101    1    0    1    1    1        10",
      "     2  102    3    0    1    2    1        20",
      "",
      "",
      "     3  103    0    0    2    1    3       -10  -20   30",
      "     4  104    0    0    2    2    2       -30   40",
      "",
      "",
      "     5 -105   -5    0    1    5    1       -40"};
  EXPECT_EQ(lines_of(out(kMainListing)), want);
}

TEST_F(Topolo, WaterQualityTableOnlyWhenIsoIsOne) {
  for (int32_t iso : {1, 2}) {
    Model& m = setup();
    m.iso = iso;
    const NetworkDeck deck;
    main_deck(deck.network_text());
    TOPOLO(m);
    const std::vector<std::string> echo = lines_of(out(kEchoLog));
    const std::vector<std::string> records = data_lines(deck.network_text());
    // Only iso == 1 appends the water quality table; any other value leaves the echo log as
    // exactly the data records.
    if (iso != 1) {
      EXPECT_EQ(echo, records);
      continue;
    }
    // The table is whatever the echo log holds after the echoed records.
    const std::vector<std::string> table(echo.begin() + static_cast<long>(records.size()),
                                         echo.end());
    const std::vector<std::string> want = {"",
                                           "                             WATER QUALITY OUTPUT",
                                           "",
                                           "",
                                           "                             NODE TOPOLOGY",
                                           "                             -------------",
                                           "         NODE NINc",
                                           "     1    101      1  ",
                                           "     2    102      2  ",
                                           "     3    103      0  ",
                                           "     4    104      0  ",
                                           "     5    105      0  "};
    EXPECT_EQ(table, want);
  }
}

TEST_F(Topolo, SeriesMaximaAndLastNameTieBreaks) {
  Model& m = setup();
  NetworkDeck deck;
  // NBSER takes |NINQ| and NINQS with its sign: (-4, 0) and (2, 3) give 4.
  deck.nodes[0] = node_cards(101, 0, -4, 0, -9, 1, 1, {10});
  deck.nodes[1] = node_cards(102, 0, 2, -7, 3, 1, 2, {20});
  // A second link named 20: node entries are checked against the first link of a name
  // but converted to the last; the error is reported for the duplicate.
  deck.links[3] = link_card(-20, 2, 104, 105);
  deck.nodes[3] = node_cards(104, 1, 0, 0, 0, 1, 4, {-30, 20});
  deck.nodes[4] = node_cards(-105, 2, 0, 0, 0, 1, 5, {-20});
  main_deck(deck.network_text());
  TOPOLO(m);
  // NCBND 7 comes from the -7 of node 102, so its magnitude is what counts.
  EXPECT_EQ(m.NBSER, 4);
  EXPECT_EQ(m.NCBND, 7);
  EXPECT_EQ(m.LL(2, 1), 4);  // node 102's entry 20 becomes the last link named 20
  EXPECT_EQ(m.LL(4, 2), 4);
  EXPECT_EQ(m.LL(5, 1), -4);
  // LNKNAM stores the duplicate name without the sign that marked it as the last link record.
  EXPECT_EQ(m.LNKNAM(4), 20);
  const std::vector<Report> got = listed();
  ASSERT_FALSE(got.empty());
  // Kind 2 is an error, counted in NERR; number 18 carries the name -20 as written on the
  // duplicate record.
  EXPECT_EQ(got[0], (Report{2, 18, -20, 0, 0.0f}));
}

TEST_F(Topolo, EntryWithWrongSignWarnsAndKeepsItsSign) {
  Model& m = setup();
  NetworkDeck deck;
  deck.nodes[0] = node_cards(101, 0, 1, 1, 0, 1, 1, {-10});  // link 10 leaves node 101
  main_deck(deck.network_text());
  TOPOLO(m);
  // Kind 1 is a warning, counted in NWARN; number 8 carries the node name 101 and the entry -10 as
  // written.
  EXPECT_EQ(listed(), (std::vector<Report>{{1, 8, 101, -10, 0.0f}}));
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_EQ(m.NERR, 0);
  // The entry is stored as -1, not flipped to match the link's ends.
  EXPECT_EQ(m.LL(1, 1), -1);
}

// ---- bad decks ------------------------------------------------------------------------

struct BadDeck {
  const char* what;
  // Edits the fresh model and the default deck before the deck is written and read.
  std::function<void(Model&, NetworkDeck&)> change;
  std::vector<Report> want;  // every report, in order (or those of `only`)
  std::set<int> only = {};   // when given: compare the reports of these numbers only
};

// n links named 1 to n, each from node 101 to 103 with 2 sections; only the last is negative,
// marking the end of the link records.
std::string many_links(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += link_card(k == n ? -k : k, 2, 101, 103);
  return s;
}

// Each case starts from the default deck of nodes 101 to 105 and links 10 to 40; a Report lists
// kind, number, two integers and a parameter.
const BadDeck kBadDecks[] = {
    {"fewer link records than LINKS",
     [](Model& m, NetworkDeck&) { m.LINKS = 5; },
     {{2, 6, 4, 0, 0}, {2, 13, 0, 0, 0}}},
    {"fewer node records than NODES",
     [](Model& m, NetworkDeck&) { m.NODES = 6; },
     {{2, 7, 5, 0, 0}}},
    {"sections above IMAX",
     [](Model&, NetworkDeck& d) { d.links[2] = link_card(30, 11, 103, 104); },
     {{2, 9, 30, 11, 0}}},
    {"links at a node above KMAX",
     [](Model& m, NetworkDeck&) { m.KMAX = 2; },
     {{2, 10, 103, 3, 0}}},
    {"position above MAXG: the last node's name still negative",
     [](Model& m, NetworkDeck&) { m.MAXG = 4; },
     {{2, 11, -105, 5, 0}}},
    {"group above NGROUP",
     [](Model&, NetworkDeck& d) {
       // Group 2 exceeds the default NGROUP, so error 12 reports node 104 with that group.
       d.nodes[3] = node_cards(104, 1, 0, 0, 0, 2, 4, {-30, 40});
     },
     {{2, 12, 104, 2, 0}}},
    {"NGROUP 0: the dimension card's error 65, not error 12 at every node",
     [](Model& m, NetworkDeck&) { m.NGROUP = 0; },
     {}},
    {"end groups differ by more than 1",
     [](Model& m, NetworkDeck& d) {
       m.NGROUP = 3;
       // NGROUP 3 admits group 3, but node 104 then sits two groups from its neighbours in group
       // 1, so error 14 is raised for both links 30 and 40.
       d.nodes[3] = node_cards(104, 1, 0, 0, 0, 3, 4, {-30, 40});
     },
     {{2, 14, 30, 0, 0}, {2, 14, 40, 0, 0}}},
    {"link end names no node; node not an end of its link",
     [](Model&, NetworkDeck& d) { d.links[1] = link_card(20, 2, 102, 999); },
     {{2, 13, 20, 0, 0}, {2, 16, 103, -20, 0}, {1, 8, 103, -20, 0}}},
    {"node entry names no link",
     [](Model&, NetworkDeck& d) {
       // 77 names no link, so error 15 carries the node and the unknown name.
       d.nodes[3] = node_cards(104, 1, 0, 0, 0, 1, 4, {-30, 40, 77});
     },
     {{2, 15, 104, 77, 0}}},
    {"node lists a link it is no end of",
     [](Model& m, NetworkDeck& d) {
       m.KMAX = 3;
       // Node 101 lists link 30, which runs from 103 to 104, so error 16 and warning 8 both name
       // that entry.
       d.nodes[0] = node_cards(101, 0, 1, 1, 0, 1, 1, {10, 30});
     },
     {{2, 16, 101, 30, 0}, {1, 8, 101, 30, 0}}},
    {"three links of one name",
     [](Model& m, NetworkDeck& d) {
       m.LINKS = 3;
       // Three records share the name 5; only reports numbered 18 are compared for this case.
       d.links = {link_card(5, 2, 101, 103), link_card(5, 2, 101, 103), link_card(-5, 2, 101, 103)};
     },
     {{2, 18, 5, 0, 0}, {2, 18, -5, 0, 0}, {2, 18, -5, 0, 0}},
     {18}},
    {"link missing from the list of its end node (index given)",
     [](Model&, NetworkDeck& d) { d.nodes[3] = node_cards(104, 1, 0, 0, 0, 1, 4, {-30}); },
     {{2, 20, 40, 4, 0}}},
    {"node kind outside 0..2",
     [](Model&, NetworkDeck& d) { d.nodes[1] = node_cards(102, 3, 3, 2, 0, 1, 2, {20}); },
     {{2, 52, 102, 1, 0}}},
    {"entry sign disagrees with the link's ends; the walk down its leaving links would "
     "come back to the node",
     [](Model&, NetworkDeck& d) {
       // +20 at node 103 contradicts link 20 arriving there; warning 8 is followed by error 78 for
       // a loop through link 20 at node 103.
       d.nodes[2] = node_cards(103, 1, 0, 0, 0, 1, 3, {-10, 20, 30});
     },
     {{1, 8, 103, 20, 0}, {2, 78, 20, 103, 0}}},
    {"31 link records: the last is read, echoed and not kept",
     [](Model&, NetworkDeck& d) {
       d.links.clear();
       // With 31 links, error 71 gives the last name and the count, and error 6 gives the count.
       d.links.push_back(many_links(31));
     },
     {{2, 71, -31, 31, 0}, {2, 6, 31, 0, 0}},
     {6, 71}},
    {"31 node records",
     [](Model&, NetworkDeck& d) {
       d.nodes.pop_back();
       for (int k = 5; k <= 30; ++k) d.nodes.push_back(node_cards(200 + k, 1, 0, 0, 0, 1, 1, {}));
       // Four default nodes, 26 added and this one make 31, the last marked by its negative name.
       d.nodes.push_back(node_cards(-231, 2, 0, 0, 0, 1, 1, {}));
     },
     {{2, 72, -231, 31, 0}, {2, 7, 31, 0, 0}},
     {7, 72}},
    {"link without sections",
     [](Model&, NetworkDeck& d) { d.links[1] = link_card(20, 0, 102, 103); },
     {{2, 73, 20, 0, 0}}},
    {"position below 1",
     [](Model&, NetworkDeck& d) { d.nodes[1] = node_cards(102, 0, 3, 2, 0, 1, 0, {20}); },
     {{2, 74, 102, 0, 0}}},
    {"group below 1 (and two below the group of the link's other end)",
     [](Model&, NetworkDeck& d) { d.nodes[1] = node_cards(102, 0, 3, 2, 0, -1, 2, {20}); },
     {{2, 75, 102, -1, 0}, {2, 14, 20, 0, 0}}},
    {"stage series above 62",
     [](Model&, NetworkDeck& d) { d.nodes[0] = node_cards(101, 0, -63, 1, 0, 1, 1, {10}); },
     {{2, 76, 101, 63, 0}}},
    {"sediment series NINQ+1 above 62",
     [](Model&, NetworkDeck& d) { d.nodes[0] = node_cards(101, 0, 62, 1, -1, 1, 1, {10}); },
     {{2, 76, 101, 63, 0}}},
    {"second series index above 62",
     [](Model&, NetworkDeck& d) { d.nodes[0] = node_cards(101, 0, 1, 1, 70, 1, 1, {10}); },
     {{2, 76, 101, 70, 0}}},
    {"suspended boundary point above 30",
     [](Model&, NetworkDeck& d) { d.nodes[0] = node_cards(101, 0, 1, -31, 0, 1, 1, {10}); },
     {{2, 77, 101, -31, 0}}},
    {"directed cycle 103 -> 104 -> 103",
     [](Model& m, NetworkDeck& d) {
       m.KMAX = 4;
       d.links[3] = link_card(-40, 2, 104, 103);
       // KMAX 4 lets node 103 hold four entries; link 40 now runs from 104 back to 103, closing
       // the cycle.
       d.nodes[2] = node_cards(103, 1, 0, 0, 0, 1, 3, {-10, -20, 30, -40});
     },
     {{2, 78, 40, 104, 0}},
     {78}},
    {"link from a node to itself",
     [](Model&, NetworkDeck& d) { d.links[3] = link_card(-40, 2, 104, 104); },
     {{2, 78, 40, 104, 0}},
     {78}},
};

TEST_F(Topolo, BadDecksReportTheirErrors) {
  for (const BadDeck& c : kBadDecks) {
    Model& m = setup();
    NetworkDeck deck;
    c.change(m, deck);
    main_deck(deck.network_text());
    TOPOLO(m);
    std::vector<Report> got = listed();
    // When only is set, reports of other numbers are dropped before comparing, and NERR and NWARN
    // are not checked, since the dropped reports would also count.
    if (!c.only.empty())
      std::erase_if(got, [&](const Report& r) { return c.only.count(r.no) == 0; });
    EXPECT_EQ(got, c.want) << c.what;
    if (c.only.empty()) {
      EXPECT_EQ(m.NERR,
                static_cast<int>(std::count_if(c.want.begin(), c.want.end(),
                                               [](const Report& r) { return r.kind == 2; })))
          << c.what;
      EXPECT_EQ(m.NWARN,
                static_cast<int>(std::count_if(c.want.begin(), c.want.end(),
                                               [](const Report& r) { return r.kind == 1; })))
          << c.what;
    }
    // Nothing is ever kept beyond the arrays, and indices stay inside them.
    for (int L = 1; L <= 30; ++L) {
      EXPECT_GE(m.II(L), 0) << c.what;
      EXPECT_LE(m.II(L), 300) << c.what;
    }
    EXPECT_LE(m.NBSER, 62) << c.what;
    EXPECT_LE(m.NCBND, 30) << c.what;
  }
}

TEST_F(Topolo, OverLongLinkListIsReadWithoutStoringBeyondTheRow) {
  Model& m = setup();
  NetworkDeck deck;
  std::vector<int> list = {-10, -20, 30};
  // 28 more copies of 30 bring the list to 31 entries; KK stops at 30 and error 10 reports the 31.
  for (int k = 4; k <= 31; ++k) list.push_back(30);
  deck.nodes[2] = node_cards(103, 1, 0, 0, 0, 1, 3, list);  // four records
  main_deck(deck.network_text());
  TOPOLO(m);
  EXPECT_EQ(m.KK(3), 30);
  EXPECT_EQ(listed(), (std::vector<Report>{{2, 10, 103, 31, 0}}));
  // The deck stayed in step: the nodes after the long list were read as they stand.
  EXPECT_EQ(m.NODNAM(5), 105);
  EXPECT_EQ(lines_of(out(kEchoLog)), data_lines(deck.network_text()));
}

TEST_F(Topolo, OutputPointsMustLieInTheNetwork) {
  Model& m = setup();
  main_deck(NetworkDeck().network_text());
  TOPOLO(m);
  // NTEXT and the point arrays are set after TOPOLO, since check_output_points tests them against
  // the network it read.
  m.NTEXT = 4;
  // Each point is a link and a section: (1,3) fits link 1's three sections, (2,3) passes link 2's
  // two, link 5 does not exist, and section 0 is below 1.
  const int points[][2] = {{1, 3}, {2, 3}, {5, 1}, {4, 0}};
  for (int k = 1; k <= 4; ++k) {
    m.ITEXL(k) = points[k - 1][0];
    m.ITEXI(k) = points[k - 1][1];
  }
  check_output_points(m);
  const std::vector<Report> got = listed();
  ASSERT_EQ(got, (std::vector<Report>{{2, 79, 2, 2, 0}, {2, 79, 3, 5, 0}, {2, 79, 4, 4, 0}}));
  // Report 79 carries the point number and the link; the section of the first bad point, 3, is
  // checked through param on its own.
  EXPECT_EQ(got[0].param, 3.0f);
}

}  // namespace
}  // namespace corvala
