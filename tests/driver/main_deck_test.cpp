/*
 * Tests read_main_deck, which reads the option cards of a main deck, the file list, and the
 * suspended-load and lateral-inflow decks that list names. Deck builds the text of every input
 * from fixed-column cards with working defaults, and each case overwrites only the card it is
 * about. MainDeck::read puts that text on in-memory units of a fresh model, runs the reader,
 * catches a StopRun, and gathers every output unit and the console. The tests then check model
 * fields, listing and echo text, the error numbers parsed off the listing, and the record at which
 * the reader left each input unit. Each read replaces the model and the units, so m(), io() and
 * next_record see only the latest read.
 */
#include "driver/main_deck.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/startup.h"
#include "input/errwar.h"
#include "support/case_run.h"
#include "support/model_fixture.h"
#include "support/options_page.h"
#include "textio/stop.h"

namespace corvala {
namespace {

// ---- decks --------------------------------------------------------------------------------

std::string right(const std::string& s, std::size_t w) {
  // Right-justifies s in w columns. A longer string is kept whole, so it would push every later
  // field out of its columns.
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
// A card of integers: the tag, an I6 field, then I8 fields.
std::string icard(const std::string& tag, const std::vector<int>& v) {
  std::string s = tag;
  // For example icard("OP", {1, 3}) gives "OP", then "1" in six columns, then "3" in eight.
  for (std::size_t k = 0; k < v.size(); ++k) s += right(std::to_string(v[k]), k == 0 ? 6 : 8);
  return s;
}
// A card of real fields written as given: the tag, a six-column field, then eight-column ones.
std::string rcard(const std::string& tag, const std::vector<std::string>& v) {
  std::string s = tag;
  // An empty string gives an all-blank field, which the cases use for fields the reader must
  // default.
  for (std::size_t k = 0; k < v.size(); ++k) s += right(v[k], k == 0 ? 6 : 8);
  return s;
}

// The option cards of a main deck (each group after its comment line), the suspended-load
// and lateral-inflow decks; a case changes the cards it is about.
struct Deck {
  // The valid-deck test expects the first title as "UNIT TES" both on the listing and in ITITLE(1,
  // 1).
  std::vector<std::string> titles = {"T1UNIT TEST DECK", "T2SECOND TITLE", "T3THIRD TITLE"};
  std::vector<std::string> points = {icard("OP", {1, 3}), icard("OP", {2, 1})};
  // When unset, the count card holds the number of point cards.
  std::optional<int> npoints;  // the count card's value when it is not the number of cards
  // NODES, KMAX, LINKS, IMAX, MAXG, NGROUP and NSECS, as the allocation line prints them. The
  // ninth field is the bedrock switch.
  std::string dims = icard("DM", {5, 3, 4, 10, 5, 1, 40, 0, 0, 0});
  // NITOUT and NBDT come first, the unit switch third (1 is metric), IPROC fifth, IBEDLV eighth
  // and the friction law ninth.
  std::string switches = icard("SW", {3, 1, 0, 1, 1, 0, 1, 0, 0});
  // The blank sixth and eighth fields take 3 and 2 (stupid and RATMAX), as the echo shows.
  std::string time = rcard("TM", {"0.", "10.", "1.", "0.", "0.", "", "0.", ""});
  std::string print = icard("PR", {1, 1, 1, 0, 1, 1, 1, 0, 0, 0});
  // ITRIB, then indti (the time unit: 0 days, 1 hours, 2 minutes, 3 seconds), then iunst.
  std::string control = icard("CT", {0, 0, 2, 0, 1, 0, 0});
  // IDSBC, then ISUSBC.
  std::string boundary = icard("BC", {2, 0, 0, 0, 0, 0});
  // MITHYD, then IFFACT; the last field is MITWS.
  std::string iterations = icard("IT", {10, 0, 1, 10, 5, 2, 5, 0, 20});
  // EPSHYD, EPSQ and DRYQ come first; the seventh and eighth fields are DSA and DSB.
  std::string tolerances =
      rcard("TL", {"0.010", "1.00", "100.00", "0.010", "0.050", "1.000", "150.0", "0.35"});
  std::string constants =
      rcard("CN", {"2.650", "0.40", "0.700", "0.500", "0.0010", "0.010", "1.000", "1.000"});
  // Every test expects the reader to leave the main deck at this record.
  std::string after = "C  NETWORK TOPOLOGY\n";  // what follows the option cards
  // Three title cards, then the record at which the reader must leave this deck.
  std::string suspended = "S1SUSPENDED\nS2LOAD\nS3TITLES\nC  TIME RECORDS\n";
  // The first rate is 0, so the valid-deck test can check that it is echoed as 0 and then replaced
  // by 1.
  std::vector<std::string> laterals = {"LT     3       4  0.0500  1.2000      0.",
                                       "LT     4       2  0.1000  1.1000  0.5000"};
  std::optional<int> nlat;

  std::string main_text() const {
    std::string s;
    auto line = [&](const std::string& l) { s += l + "\n"; };
    for (const auto& t : titles) line(t);
    line("C  OUTPUT POINTS");
    // The count card sits between the two comment lines and ahead of the point cards.
    line(icard("OP", {npoints.value_or(static_cast<int>(points.size()))}));
    line("C  LINK, SECTION");
    for (const auto& p : points) line(p);
    for (const auto* c : {&dims, &switches, &time, &print, &control, &boundary, &iterations,
                          &tolerances, &constants}) {
      // Clearing a card drops its comment line as well, so the deck ends before that card.
      if (c->empty()) continue;  // a deck that ends early
      line("C  COMMENT");
      line(*c);
    }
    return s + after;
  }
  std::string lateral_text() const {
    std::string s = "L1LATERAL\nL2INFLOW\nL3TITLES\nC  COUNT\n";
    s += icard("NL", {nlat.value_or(static_cast<int>(laterals.size()))}) + "\nC  TABLE\n";
    for (const auto& l : laterals) s += l + "\n";
    return s + "C  TIME RECORDS\nLR    1.\n";
  }
  // One series-file name per output point, then the suspended-load deck, the concentration file
  // and the lateral deck. The valid-deck test expects the reader to use up the whole list.
  std::string file_list() const {
    std::string s;
    for (std::size_t k = 1; k <= points.size(); ++k) s += "point" + std::to_string(k) + ".out\n";
    return s + "sus.dat\nconc.out\nlat.dat\n";
  }
};

// A release 3.6 deck: shorter time, print, control and boundary cards.
Deck deck36() {
  // Release 3.6 has a seven-field time card with no RATMAX field, eight print fields, and six
  // control and boundary fields.
  Deck d;
  d.time = rcard("TM", {"0.", "48.", "0.5", "0.", "0.", "", "0."});
  d.print = icard("PR", {1, 1, 1, 0, 1, 0, 1, 0});
  d.control = icard("CT", {0, 1, 0, 1, 2, 3});
  d.boundary = icard("BC", {1, 0, 7, 7, 7, 1});
  return d;
}

// ---- running the reader on in-memory units -------------------------------------------------

struct Result {
  // Set only when the reader threw StopRun.
  std::optional<textio::StopRun> stop;
  std::string listing, echo, geometry, depth, concentration, console;
};

class MainDeck : public testing::SharedModel {
 protected:
  Result read(const Deck& d, Release release = Release::v38) {
    // m_ keeps the model so that m() reaches it after read returns.
    Model& m = fresh(release);
    m_ = &m;
    // Replacing the units discards those of any earlier read in the same test.
    units_.emplace();
    textio::UnitTable& io = units_->io;
    // The main deck and the file list are open before the reader starts. The other decks are only
    // named memory files, which the reader opens from the names in the list.
    io.open_string(kMainDeck, d.main_text(), "main.dat");
    io.open_string(kFileList, d.file_list(), "files.lst");
    io.add_memory_file("sus.dat", d.suspended);
    io.add_memory_file("lat.dat", d.lateral_text());
    // A rock-scour file must exist so that decks with the bedrock switch on can open it.
    io.add_memory_file("rockscour.dat", "C  ROCK\n");
    // Output units are opened in memory so their text can be read back. The concentration unit is
    // opened by the reader from the file list.
    for (int unit : {kMainListing, kEchoLog, kGeometryOut, kWsDepthOut}) io.open_memory(unit);
    m.io = &io;
    Result r;
    // Output written before a stop is still gathered, so the tests can check both the stop and the
    // listing.
    try {
      read_main_deck(m);
    } catch (const textio::StopRun& s) {
      r.stop = s;
    }
    r.listing = io.output(kMainListing);
    r.echo = io.output(kEchoLog);
    r.geometry = io.output(kGeometryOut);
    r.depth = io.output(kWsDepthOut);
    // The tests expect this to be empty when the reader writes no concentration titles.
    r.concentration = io.output(kConcentrationFile);
    r.console = units_->console.str();
    return r;
  }
  // The next record of a unit (where the reader left it).
  std::string next_record(int unit) {
    std::string line;
    // A failed read gives a marker instead of a record, so an exhausted unit compares plainly.
    return units_->io.read_record(unit, line) ? line : "<end of file>";
  }
  textio::UnitTable& io() { return units_->io; }
  Model& m() { return *m_; }

 private:
  Model* m_ = nullptr;
  std::optional<testing::MemoryUnits> units_;
};

using testing::has;

// The error numbers written on a listing, in order.
std::vector<int> errors_in(const std::string& listing) {
  std::vector<int> nos;
  const std::string mark = " ERROR NO. ";
  for (auto at = listing.find(mark); at != std::string::npos; at = listing.find(mark, at + 1))
    nos.push_back(std::stoi(listing.substr(at + mark.size(), 2)));
  return nos;
}

// Console lines as "text value", with the blanks between the two closed up.
std::vector<std::string> limit_lines(const std::string& console) {
  std::vector<std::string> lines;
  std::istringstream in(console);
  std::string text, value, rest;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    // Only lines of exactly two words are kept, so "JNODES.gt.NODES     31" becomes
    // "JNODES.gt.NODES 31" and lines of any other length are dropped.
    if (words >> text >> value && !(words >> rest)) lines.push_back(text + " " + value);
  }
  return lines;
}

// ---- a valid deck -------------------------------------------------------------------------

TEST_F(MainDeck, ValidDeckFillsTheState) {
  const Result r = read(Deck{});
  // The message is streamed only when the assertion fails, and that happens only when stop is set.
  ASSERT_FALSE(r.stop) << r.stop->message;
  const Model& s = m();
  EXPECT_EQ(s.NERR, 0);
  EXPECT_EQ(s.NTEXT, 2);
  EXPECT_EQ(s.ITEXL(1), 1);
  EXPECT_EQ(s.ITEXI(1), 3);
  EXPECT_EQ(s.ITEXL(2), 2);
  EXPECT_EQ(s.FILN(2).trimmed(), "point2.out");
  EXPECT_EQ(s.NODES, 5);
  // From DM 5 and IMAX 10: NODESI is NODES + 1, NODES2 is 2 × NODES, and IMAXM1 is IMAX − 1.
  EXPECT_EQ(s.NODESI, 6);
  EXPECT_EQ(s.NODES2, 10);
  EXPECT_EQ(s.IMAXM1, 9);
  EXPECT_EQ(s.NBDT, 2);  // one change, two values
  EXPECT_EQ(s.IMODE, 2);
  EXPECT_EQ(s.UFAC, 1.0f);
  EXPECT_EQ(s.DFAC, 1.0f);
  EXPECT_EQ(s.QFAC, 1.0f);
  EXPECT_EQ(s.stupid, 3.0f);
  EXPECT_EQ(s.RATMAX, 2.0f);
  // The deck runs 10 days in steps of 1 day, which is 10 steps plus two.
  EXPECT_EQ(s.ITMAX, 12);
  EXPECT_EQ(s.DTHR, 1.0f);
  EXPECT_EQ(s.UPD, 1.0f);
  // indti 0 keeps days, so UPD is 1 and a unit holds 86400 seconds.
  EXPECT_EQ(s.SPU, 86400.0f);
  EXPECT_EQ(s.NSCDIV, 48);
  EXPECT_EQ(s.ISTMOD, 1);
  EXPECT_EQ(s.MITWS, 20);
  EXPECT_EQ(s.DSA, 150.0f);
  EXPECT_FLOAT_EQ(s.DSB, 0.35f);
  EXPECT_FLOAT_EQ(s.EPSWS, 0.01f);
  EXPECT_FLOAT_EQ(s.THETA, 0.7f);
  EXPECT_EQ(s.FFIMP, 0.025f);
  EXPECT_EQ(s.FXIMP, 5.93f);
  EXPECT_EQ(s.FZIMP, 0.23f);
  EXPECT_TRUE(s.FRLAW == "MANNING");
  // Friction code 0 is MANNING, and IFRLAW is the code plus one (1 gives 2, 2 gives 3 and DARCY,
  // as later cases show).
  EXPECT_EQ(s.IFRLAW, 1);
  // The lateral table, with a rate of 0 replaced after the echo.
  EXPECT_EQ(s.NLAT, 2);
  EXPECT_EQ(s.LATL(2), 4);
  EXPECT_EQ(s.LATI(2), 2);
  EXPECT_FLOAT_EQ(s.AC1(1), 0.05f);
  EXPECT_FLOAT_EQ(s.BC1(2), 1.1f);
  EXPECT_EQ(s.RATELAT(1), 1.0f);
  EXPECT_EQ(s.RATELAT(2), 0.5f);
  // The last titles read are those of the lateral-inflow deck.
  EXPECT_TRUE(s.ITITLE(1, 1) == "LATERAL");
  EXPECT_TRUE(s.ITITLE(3, 1) == "TITLES");

  // Where each deck was left.
  EXPECT_EQ(next_record(kMainDeck), "C  NETWORK TOPOLOGY");
  EXPECT_EQ(next_record(kSuspendedDeck), "C  TIME RECORDS");
  EXPECT_EQ(next_record(kLateralDeck), "LR    1.");
  EXPECT_EQ(next_record(kFileList), "<end of file>");
  EXPECT_EQ(io().name(kPointSeries + 1), "point1.out");
  EXPECT_EQ(io().name(kConcentrationFile), "conc.out");
  // The bedrock switch is 0 in the default DM card, so no rock-scour file is opened.
  EXPECT_FALSE(io().is_open(kRockScour));
  EXPECT_EQ(r.console, "");
}

TEST_F(MainDeck, ValidDeckWritesItsLinesAndEchoes) {
  const Result r = read(Deck{});
  ASSERT_FALSE(r.stop);
  // Main listing: titles, then the option lines in order.
  const std::vector<std::string> lines = {
      "                    UNIT TES",
      "               **************************************************\n\n",
      "    DYNAMIC ALLOCATION PARAMETERS: NODES=   5 KMAX=   3 LINKS=   4 IMAX=  10 MAXG=   5 "
      "NGROUP=   1 NSECS=  40\n"
      "                                             NITOUT=   3 NBDT=   2\n",
      "          input and output time unit=    day\n\n\n",
      "  tTBEG=   0. tTEND=  10. tDELT= 1.00 ITMAX=   12 IPLINK=    1 IPNODE=    1 IPOINT=    1\n"
      "     IPSECT=    0 ITRIB=    0 indti=    0 iunst=    2\n\n\n",
      "     MITHYD=   10 IFFACT=    0 ISEDI=    1\n\n\n",
      "    EPSHYD=   0.01000 EPSQ=   1.00000 DRYQ=    100.00\n\n\n",
      "    SGRAV=    2.6500    POROS=    0.4000    THETA= 0.70     FFIMP=0.025 ALIMP= 1.00 "
      "BEIMP= 1.00\n"};
  // Each fragment is searched from the end of the last one, which enforces their order. The final
  // check allows nothing after the constants line.
  std::size_t at = 0;
  for (const auto& l : lines) {
    const std::size_t found = r.listing.find(l, at);
    ASSERT_NE(found, std::string::npos) << l << "\n--- listing:\n" << r.listing;
    at = found + l.size();
  }
  EXPECT_EQ(at, r.listing.size());

  // Echo log: every card in order; the time card after its defaults in its own layout.
  EXPECT_TRUE(
      has(r.echo,
          "OP     2       1\n"
          "DM     5       3       4      10       5       1      40       0       0       0\n"
          "SW     3       1       0       1       1       0       1       0       0\n"
          "TM  0.00   10.00    1.00 0.00000       0.000E+00    3.00    0.00    2.00\n"
          "PR     1       1       1       0       1       1       1       0       0       0\n"
          "S1SUSPENDED"))
      << r.echo;
  EXPECT_TRUE(has(r.echo,
                  "NL     2\n"
                  "LT     3       4  0.0500  1.2000  0.0000\n"
                  "LT     4       2  0.1000  1.1000  0.5000\n"
                  "CT     0       0       2       0       1       0       0\n"))
      << r.echo;
  // The tolerance card is echoed in its own fixed layout, not as it was typed.
  EXPECT_TRUE(has(r.echo, "TL 0.010 1.0     100.000   0.010   0.050   1.000 150.000   0.350\n"))
      << r.echo;
  // The section files get the dimension and switch cards.
  const std::string cards =
      "DM     5       3       4      10       5       1      40       0       0       0\n"
      "SW     3       1       0       1       1       0       1       0       0\n";
  // Both section files are compared whole, and both must hold just these two cards.
  EXPECT_EQ(r.geometry, cards);
  EXPECT_EQ(r.depth, cards);
  // The concentration file gets the suspended-load titles (iso = 1, ICONPR = 1).
  EXPECT_EQ(r.concentration.rfind("                    SUSPENDED ", 0), 0u) << r.concentration;
  EXPECT_TRUE(has(r.concentration, "               " + std::string(60, '*') + "\n"));
}

// ---- release 3.6 ----------------------------------------------------------------------------

TEST_F(MainDeck, Release36ReadsItsShorterCards) {
  Deck d = deck36();
  // The ninth DM field turns on the bedrock files checked below.
  d.dims = icard("DM", {5, 3, 4, 10, 5, 1, 40, 0, 1, 0});  // bedrock switch on
  d.tolerances = rcard("TL", {"0.010", "1.00", "100.00", "0.010", "0.050", "1.000"});
  const Result r = read(d, Release::v36);
  ASSERT_FALSE(r.stop) << r.stop->message;
  const Model& s = m();
  EXPECT_EQ(s.NERR, 0);
  EXPECT_EQ(s.RATMAX, 0.0f);  // no RATMAX field and no default
  EXPECT_EQ(s.stupid, 3.0f);
  EXPECT_EQ(s.NOCLIP, 0);
  EXPECT_EQ(s.ICARD, 1);  // the division-line switch
  EXPECT_EQ(s.ISTMOD, 2);
  // In release 3.6 the sixth CT field gives NPIERC. The 3.8 read of the same control card gives
  // IPIER 3 instead.
  EXPECT_EQ(s.NPIERC, 3);  // the pier-card count, in the field of IPIER
  EXPECT_EQ(s.IPIER, 0);
  EXPECT_EQ(s.NSCDIV, 0);  // not read, no default
  EXPECT_EQ(s.ISPLIT, 0);  // three values read and echoed only
  EXPECT_EQ(s.IBRSW, 1);
  EXPECT_EQ(s.ITMAX, 98);
  // DELT is held in days: a 0.5-hour step is 0.5/24 day.
  EXPECT_FLOAT_EQ(s.DELT, 0.5f / 24.0f);
  EXPECT_EQ(s.DTHR, 0.5f);
  EXPECT_TRUE(has(r.echo, "TM  0.00   48.00    0.50 0.00000       0.000E+00    3.00    0.00\n"));
  EXPECT_TRUE(has(r.echo, "PR     1       1       1       0       1       0       1       0\n"));
  EXPECT_TRUE(has(r.echo, "CT     0       1       0       1       2       3\n"));
  EXPECT_TRUE(has(r.echo, "BC     1       0       7       7       7       1\n"));
  EXPECT_TRUE(has(r.listing, "input and output time unit=   hour\n"));
  EXPECT_TRUE(io().is_open(kRockScour));
  EXPECT_TRUE(io().is_open(kRockLineStart));
  EXPECT_TRUE(io().is_open(kRockLineEnd));
  EXPECT_FALSE(io().is_open(kRockLine));

  // The same deck in release 3.8 opens "rockline.out" as well.
  d.time = rcard("TM", {"0.", "48.", "0.5", "0.", "0.", "", "0.", ""});
  ASSERT_FALSE(read(d, Release::v38).stop);
  EXPECT_TRUE(io().is_open(kRockLine));
  EXPECT_EQ(m().NSCDIV, 48);
  EXPECT_EQ(m().IPIER, 3);
}

// ---- bad decks ------------------------------------------------------------------------------

struct BadCase {
  const char* what;
  std::function<void(Deck&)> change;
  std::vector<int> errors;  // error numbers in the order of the listing
  // Parsed from the first "PARAM=" on the listing.
  float param;              // PARAM of the first error
};

TEST_F(MainDeck, BadOptionValuesAreCountedErrors) {
  // Fields a case leaves out are blank, because icard and rcard write only the values given.
  const BadCase cases[] = {
      {"IFFACT 22",
       [](Deck& d) {
         d.iterations = icard("IT", {10, 22});
       },
       {44},
       22.0f},
      {"IFFACT -1",
       [](Deck& d) {
         d.iterations = icard("IT", {10, -1});
       },
       {44},
       -1.0f},
      {"IDSBC 5",
       [](Deck& d) {
         d.boundary = icard("BC", {5, 0});
       },
       {45},
       5.0f},
      {"ISUSBC -1",
       [](Deck& d) {
         d.boundary = icard("BC", {2, -1});
       },
       {46},
       -1.0f},
      {"indti 4",
       [](Deck& d) {
         d.control = icard("CT", {0, 4, 2});
       },
       {47},
       4.0f},
      {"iunst 5",
       [](Deck& d) {
         d.control = icard("CT", {0, 0, 5});
       },
       {48},
       5.0f},
      {"NITOUT 0",
       [](Deck& d) {
         d.switches = icard("SW", {0, 1, 0, 1, 1, 0, 1, 0, 0});
       },
       {49},
       0.0f},
      {"NBDT 0",
       [](Deck& d) {
         d.switches = icard("SW", {3, 0, 0, 1, 1, 0, 1, 0, 0});
       },
       {50},
       0.0f},
      {"NGROUP 0",
       [](Deck& d) {
         d.dims = icard("DM", {5, 3, 4, 10, 5, 0, 40, 0, 0, 0});
       },
       {65},
       0.0f},
      {"NGROUP negative",
       [](Deck& d) {
         d.dims = icard("DM", {5, 3, 4, 10, 5, -2, 40, 0, 0, 0});
       },
       {65},
       -2.0f},
      {"IPROC 0",
       [](Deck& d) {
         d.switches = icard("SW", {3, 1, 0, 1, 0, 0, 1, 0, 0});
       },
       {51},
       0.0f},
      {"IPROC 16",
       [](Deck& d) {
         d.switches = icard("SW", {3, 1, 0, 1, 16, 0, 1, 0, 0});
       },
       {51},
       16.0f},
      {"IBEDLV 4",
       [](Deck& d) {
         d.switches = icard("SW", {3, 1, 0, 1, 1, 0, 1, 4, 0});
       },
       {52},
       4.0f},
      {"friction law 3",
       [](Deck& d) {
         d.switches = icard("SW", {3, 1, 0, 1, 1, 0, 1, 0, 3});
       },
       {53},
       3.0f},
      {"all switch checks in order",
       [](Deck& d) {
         // Five bad switches give all five errors in the order of the checks, and the first one's
         // PARAM is -1.
         d.switches = icard("SW", {-1, -1, 0, 1, 99, 0, 1, -1, -1});
       },
       {49, 50, 51, 52, 53},
       -1.0f},
      {"DELT 0",
       [](Deck& d) {
         d.time = rcard("TM", {"0.", "10.", "0."});
       },
       {69},
       0.0f},
      {"DELT negative",
       [](Deck& d) {
         d.time = rcard("TM", {"0.", "10.", "-2."});
       },
       {69},
       -2.0f},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Deck d;
    c.change(d);
    const Result r = read(d);
    // An error is counted in NERR and listed; it never throws.
    ASSERT_FALSE(r.stop) << "errors are counted and the reading goes on";
    EXPECT_EQ(errors_in(r.listing), c.errors);
    EXPECT_EQ(m().NERR, static_cast<int>(c.errors.size()));
    const std::size_t at = r.listing.find("PARAM=");
    ASSERT_NE(at, std::string::npos);
    // The PARAM value is parsed from the 20 characters after "PARAM=".
    EXPECT_FLOAT_EQ(std::stof(r.listing.substr(at + 6, 20)), c.param);
    // The reading went on to the end of the option cards.
    EXPECT_EQ(next_record(kMainDeck), "C  NETWORK TOPOLOGY");
  }
}

// docs/options.md has a row for every value of an option the reader takes without an error,
// and none for a value it refuses.
TEST_F(MainDeck, OptionsPageNamesEveryCodeTheReaderTakes) {
  const struct {
    const char* option;
    std::function<void(Deck&, int)> set;
  } options[] = {
      {"(`IPROC`)",
       [](Deck& d, int v) {
         d.switches = icard("SW", {3, 1, 0, 1, v, 0, 1, 0, 0});
       }},
      {"(`ISUSBC`)",
       [](Deck& d, int v) {
         d.boundary = icard("BC", {2, v, 0, 0, 0, 0});
       }},
      {"(`IFFACT`)",
       [](Deck& d, int v) {
         d.iterations = icard("IT", {10, v, 1, 10, 5, 2, 5, 0, 20});
       }},
      {"(`ITRIB`)",
       [](Deck& d, int v) {
         d.control = icard("CT", {v, 0, 2, 0, 1, 0, 0});
       }},
  };
  for (const auto& o : options) {
    const std::vector<testing::OptionRow> rows = testing::option_rows(o.option);
    ASSERT_FALSE(rows.empty()) << o.option;
    // For each value from -2 to 28 the page must name v exactly when the reader listed no error
    // for it.
    for (int v = -2; v <= 28; ++v) {
      Deck d;
      o.set(d, v);
      const Result r = read(d);
      ASSERT_FALSE(r.stop) << o.option << " " << v;
      EXPECT_EQ(testing::page_names(rows, v), errors_in(r.listing).empty()) << o.option << " " << v;
    }
  }
}

TEST_F(MainDeck, ErrorsLeaveTheirValuesAsRead) {
  Deck d;
  d.control = icard("CT", {0, 7, 2});
  d.switches = icard("SW", {3, 1, 0, 1, 1, 0, 1, 0, 5});
  d.time = rcard("TM", {"0.", "10.", "0."});
  ASSERT_FALSE(read(d).stop);
  const Model& s = m();
  // The out-of-range indti stays 7 in the model even though it was listed as an error.
  EXPECT_EQ(s.indti, 7);
  EXPECT_EQ(s.UPD, 1.0f);  // an unknown time unit keeps days
  EXPECT_EQ(s.SPU, 0.0f);
  EXPECT_EQ(s.FRLAW.c[0], '\0');  // an unknown friction law sets neither keyword nor code
  EXPECT_EQ(s.IFRLAW, 0);
  // With a zero step no count is made, and ITMAX is 10.
  EXPECT_EQ(s.ITMAX, 10);  // no step count from a zero step
}

TEST_F(MainDeck, CountsAboveCapacity) {
  struct Case {
    const char* what;
    std::function<void(Deck&)> change;
    std::vector<std::string> console;  // limit lines, as text and value
    std::vector<int> errors;
    bool stops;  // later readers loop over the count: stop 1000 after the option cards
  };
  const Case cases[] = {
      {"NODES 31",
       [](Deck& d) {
         // Seven fields only; the last three DM fields are blank.
         d.dims = icard("DM", {31, 3, 4, 10, 5, 1, 40});
       },
       {"JNODES.gt.NODES 31", "JNODESI.gt.NODESI 32"},
       {60},
       true},
      {"NODES 32",
       [](Deck& d) {
         d.dims = icard("DM", {32, 3, 4, 10, 5, 1, 40});
       },
       {"JNODES.gt.NODES 32", "JNODESI.gt.NODESI 33", "JNODES2.gt.NODES2 64"},
       {60},
       true},
      {"KMAX 31",
       [](Deck& d) {
         d.dims = icard("DM", {5, 31, 4, 10, 5, 1, 40});
       },
       {"JKMAX.gt.KMAX 31"},
       {61},
       true},
      {"LINKS 31",
       [](Deck& d) {
         d.dims = icard("DM", {5, 3, 31, 10, 5, 1, 40});
       },
       {"JLINKS.gt.LINKS 31"},
       {62},
       true},
      {"IMAX 301",
       [](Deck& d) {
         d.dims = icard("DM", {5, 3, 4, 301, 5, 1, 40});
       },
       {"JIMAX.gt.IMAX 301", "JIMAXM1.gt.IMAXM1 300"},
       {63},
       true},
      {"MAXG 16",
       [](Deck& d) {
         d.dims = icard("DM", {5, 3, 4, 10, 16, 1, 40});
       },
       {"JMAXG.gt.MAXG 16"},
       {64},
       true},
      {"NGROUP 4",
       [](Deck& d) {
         d.dims = icard("DM", {5, 3, 4, 10, 5, 4, 40});
       },
       {"JNGROUP.gt.NGROUP 4"},
       {65},
       true},
      {"NSECS 1001",
       [](Deck& d) {
         // NSECS over its limit writes a limit line but no error number, and the reading does not
         // stop.
         d.dims = icard("DM", {5, 3, 4, 10, 5, 1, 1001});
       },
       {"JNSECS.gt.NSECS 1001"},
       {},
       false},
      {"NITOUT 501",
       [](Deck& d) {
         d.switches = icard("SW", {501, 1, 0, 1, 1, 0, 1, 0, 0});
       },
       {"JNITOUT.gt.NITOUT 501"},
       {66},
       false},
      {"NBDT 5 doubled to 10",
       [](Deck& d) {
         // NBDT is doubled before its limit is checked: 5 gives 10, which fits, and 6 gives 12,
         // which does not.
         d.switches = icard("SW", {3, 5, 0, 1, 1, 0, 1, 0, 0});
       },
       {},
       {},
       false},
      {"NBDT 6 doubled to 12",
       [](Deck& d) {
         d.switches = icard("SW", {3, 6, 0, 1, 1, 0, 1, 0, 0});
       },
       {"JNBDT.gt.NBDT 12"},
       {67},
       false},
      {"several, all listed before the stop",
       [](Deck& d) {
         // A LINKS overflow (error 62) and a bad IFFACT (error 44) are both listed, and only then
         // does the stop come.
         d.dims = icard("DM", {5, 3, 40, 10, 5, 1, 40});
         d.iterations = icard("IT", {10, 30});
       },
       {"JLINKS.gt.LINKS 40"},
       {62, 44},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deck d;
    c.change(d);
    const Result r = read(d);
    EXPECT_EQ(limit_lines(r.console), c.console) << r.console;
    EXPECT_EQ(errors_in(r.listing), c.errors);
    ASSERT_EQ(r.stop.has_value(), c.stops);
    if (c.stops) {
      // The stop comes after the last option card, so the main deck is still left at the network
      // record.
      EXPECT_EQ(r.stop->code, 1000);
      EXPECT_EQ(next_record(kMainDeck), "C  NETWORK TOPOLOGY");
    }
    // The allocation line follows the limit lines with the doubled NBDT.
    EXPECT_TRUE(has(r.listing, "DYNAMIC ALLOCATION PARAMETERS"));
  }
}

TEST_F(MainDeck, LateralTableBeyondItsCapacityKeepsTheDeckInStep) {
  Deck d;
  d.laterals.clear();
  for (int k = 1; k <= 1001; ++k)
    d.laterals.push_back(icard("LT", {k % 30 + 1, k % 299 + 1}) + "  0.0100  1.0000  0.5000");
  const Result r = read(d);
  ASSERT_FALSE(r.stop);
  // A table longer than its capacity gives error 68 but no stop.
  EXPECT_EQ(errors_in(r.listing), std::vector<int>{68});
  EXPECT_EQ(m().NLAT, 1001);
  // The 1000th entry is kept, while the 1001st is only echoed. NLAT still counts all 1001.
  EXPECT_EQ(m().LATL(1000), 1000 % 30 + 1);
  EXPECT_EQ(m().LATI(1000), 1000 % 299 + 1);
  EXPECT_TRUE(has(r.echo, icard("LT", {1001 % 30 + 1, 1001 % 299 + 1})));  // echoed, not kept
  // Every table record was read, so the lateral deck is left at its time records.
  EXPECT_EQ(next_record(kLateralDeck), "LR    1.");
}

TEST_F(MainDeck, OutputPointsAndTheirSeriesFiles) {
  // 48 points: numbered 40 + k, point 48 would take the lateral-inflow deck's unit 88.
  Deck d;
  d.points.clear();
  for (int k = 1; k <= 48; ++k) d.points.push_back(icard("OP", {1, k}));
  ASSERT_FALSE(read(d).stop);
  EXPECT_EQ(io().name(kPointSeries + 48), "point48.out");
  EXPECT_EQ(io().name(kLateralDeck), "lat.dat");
  // LATL(2) is 4 only if the lateral table came from lat.dat.
  EXPECT_EQ(m().LATL(2), 4);  // the lateral deck was read from its own file

  // 100 points are accepted; 101 stop at once with the text, before any file is opened.
  d.points.assign(100, icard("OP", {2, 1}));
  ASSERT_FALSE(read(d).stop);
  EXPECT_EQ(io().name(kPointSeries + 100), "point100.out");

  d.points.assign(101, icard("OP", {2, 1}));
  const Result r = read(d);
  ASSERT_TRUE(r.stop);
  // The stop carries the limit text, and it comes before any series file is opened.
  EXPECT_EQ(r.stop->text, "nu1.gt.itexil");
  EXPECT_FALSE(io().is_open(kPointSeries + 1));

  // No output point: the comment line before the (empty) list is still read.
  d.points.clear();
  // An empty point list must not throw the reader out of step, so the DM card is still read.
  ASSERT_FALSE(read(d).stop);
  EXPECT_EQ(m().NODES, 5);
}

// ---- time control ---------------------------------------------------------------------------

TEST_F(MainDeck, StepCountAndTimeUnits) {
  struct Case {
    std::vector<std::string> time;
    int indti;
    int itmax;
    float delt_days;
    const char* option_line;
  };
  const Case cases[] = {
      {{"0.", "10.", "1."}, 0, 12, 1.0f, "tTBEG=   0. tTEND=  10. tDELT= 1.00 ITMAX=   12"},
      // Single precision: 1/0.1 rounds to 10 (in double the count would be 11).
      {{"0.", "1.", "0.1"}, 0, 12, 0.1f, "tTBEG=   0. tTEND=   1. tDELT= 0.10 ITMAX=   12"},
      {{"0.", "48.", "0.5"},
       1,
       98,
       0.5f / 24.0f,
       "tTBEG=   0. tTEND=  48. tDELT= 0.50 ITMAX=   98"},
      {{"5.", "5.", "1."}, 0, 10, 1.0f, "tTBEG=   5. tTEND=   5. tDELT= 1.00 ITMAX=   10"},
      {{"0.", "90.", "1."}, 2, 92, 1.0f / 1440.0f, "ITMAX=   92"},
      {{"0.", "3600.", "60."}, 3, 62, 60.0f / 86400.0f, "ITMAX=   62"},
      // Without a decimal point an F8.0 field is a whole number.
      {{"0", "20", "2"}, 0, 12, 2.0f, "tTEND=  20. tDELT= 2.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option_line);
    Deck d;
    d.time = rcard("TM", c.time);
    d.control = icard("CT", {0, c.indti, 2, 0, 1, 0, 0});
    const Result r = read(d);
    ASSERT_FALSE(r.stop);
    EXPECT_EQ(m().ITMAX, c.itmax);
    EXPECT_FLOAT_EQ(m().DELT, c.delt_days);
    // DTHR keeps the step in deck units, while DELT is in days.
    EXPECT_FLOAT_EQ(m().DTHR, std::stof(c.time[2]));
    // TEND is held in days; multiplying it by UPD gives back the deck value.
    EXPECT_FLOAT_EQ(m().TEND * m().UPD, std::stof(c.time[1]));
    EXPECT_TRUE(has(r.listing, c.option_line)) << r.listing;
  }
}

TEST_F(MainDeck, ToleranceAndConstantCardsConvertAndDefault) {
  {
    SCOPED_TRACE("implied decimals and six values for IDSBC 3");
    Deck d;
    d.boundary = icard("BC", {3, 0});
    // Fields without a decimal point take implied decimals: "1" gives 0.001 and 0.01, and "250"
    // gives 0.25. IDSBC 3 reads only six values, so DSA and DSB stay 0 despite the 9s.
    d.tolerances = rcard("TL", {"1", "1", "250", "", "", "", "9.", "9."});
    const Result r = read(d);
    ASSERT_FALSE(r.stop);
    EXPECT_FLOAT_EQ(m().EPSHYD, 0.001f);
    EXPECT_FLOAT_EQ(m().EPSQ, 0.01f);
    EXPECT_FLOAT_EQ(m().DRYQ, 0.25f);
    EXPECT_EQ(m().DSA, 0.0f);
    EXPECT_EQ(m().DSB, 0.0f);
    EXPECT_TRUE(has(r.echo, "TL 0.0010.10E-01   0.250   0.000   0.000   0.000\n")) << r.echo;
  }
  {
    SCOPED_TRACE("metric deck");
    Deck d;
    // Unit switch 1 (metric) and friction code 2 (DARCY).
    d.switches = icard("SW", {3, 1, 1, 1, 1, 0, 1, 0, 2});
    d.tolerances = rcard("TL", {".00305", "0.03", "2.83", "0.2", "0.3048", "2."});
    d.constants = rcard("CN", {"", "-1.", "", "", "0.001", "0.3048", "", ""});
    const Result r = read(d);
    ASSERT_FALSE(r.stop);
    const Model& s = m();
    // With metric units, the first three tolerances are divided by the length or flow factor. For
    // example, EPSHYD is 0.00305/0.3048.
    EXPECT_EQ(s.UFAC, 0.3048f);
    EXPECT_EQ(s.DFAC, 1609.344f);
    EXPECT_EQ(s.QFAC, 0.028316848f);
    EXPECT_FLOAT_EQ(s.EPSHYD, 0.00305f / 0.3048f);
    EXPECT_FLOAT_EQ(s.EPSQ, 0.03f / 0.028316848f);
    EXPECT_FLOAT_EQ(s.DRYQ, 2.83f / 0.028316848f);
    EXPECT_FLOAT_EQ(s.DYTOL0, 1.0f);
    EXPECT_FLOAT_EQ(s.DYNTOL, 0.2f);  // no unit factor
    EXPECT_FLOAT_EQ(s.DT0, 2.0f);
    EXPECT_FLOAT_EQ(s.EPSWS, 1.0f);
    EXPECT_EQ(s.SGRAV, 2.65f);
    EXPECT_EQ(s.POROS, 0.4f);
    EXPECT_EQ(s.THETA, 1.0f);
    EXPECT_EQ(s.PSI, 0.5f);
    EXPECT_EQ(s.CFRIC, 1.0f);
    EXPECT_EQ(s.EFRIC, 1.0f);
    EXPECT_TRUE(s.FRLAW == "DARCY");
    EXPECT_EQ(s.IFRLAW, 3);
    EXPECT_TRUE(has(r.listing, "EPSHYD=   0.00305 EPSQ=   0.03000 DRYQ=      2.83\n")) << r.listing;
  }
  {
    SCOPED_TRACE("blank tolerances take their defaults after the conversion");
    Deck d;
    d.switches = icard("SW", {3, 1, 1, 1, 1, 0, 1, 0, 1});
    // A blank field or a negative DRYQ takes the default in internal units. The listing converts
    // back: 0.01 × 0.3048 prints 0.00305, 1 × 0.028316848 prints 0.02832, and 100 × 0.028316848
    // prints 2.83.
    d.tolerances = rcard("TL", {"", "", "-5."});
    const Result r = read(d);
    ASSERT_FALSE(r.stop);
    EXPECT_EQ(m().EPSHYD, 0.01f);
    EXPECT_EQ(m().EPSQ, 1.0f);
    EXPECT_EQ(m().DRYQ, 100.0f);
    EXPECT_EQ(m().IFRLAW, 2);
    EXPECT_TRUE(has(r.listing, "EPSHYD=   0.00305 EPSQ=   0.02832 DRYQ=      2.83\n")) << r.listing;
  }
}

TEST_F(MainDeck, SwitchesSelectTheDecksRead) {
  // Neither suspended sediment nor laterals: both decks are opened and left at their start,
  // and the titles stay those of the main deck.
  Deck d;
  // Fourth and seventh switch fields are 0.
  d.switches = icard("SW", {3, 1, 0, 0, 1, 0, 0, 0, 0});
  const Result r = read(d);
  ASSERT_FALSE(r.stop);
  // Both decks are still at their first record, so nothing was read from them.
  EXPECT_EQ(next_record(kSuspendedDeck), "S1SUSPENDED");
  EXPECT_EQ(next_record(kLateralDeck), "L1LATERAL");
  EXPECT_TRUE(m().ITITLE(1, 1) == "UNIT TES");
  EXPECT_EQ(m().NLAT, 0);
  EXPECT_EQ(r.concentration, "");

  // Suspended sediment without the concentration print: the titles are read, not printed.
  d.switches = icard("SW", {3, 1, 0, 1, 1, 0, 0, 0, 0});
  // A 0 in the sixth PR field turns off the concentration print.
  d.print = icard("PR", {1, 1, 1, 0, 1, 0, 1, 0, 0, 0});
  const Result r2 = read(d);
  ASSERT_FALSE(r2.stop);
  EXPECT_TRUE(m().ITITLE(2, 1) == "LOAD");
  EXPECT_EQ(r2.concentration, "");
  EXPECT_TRUE(has(r2.echo, "S3TITLES"));
}

TEST_F(MainDeck, DeckEndingBeforeTheConstantsCardStops) {
  Deck d;
  // With no constants card and nothing after it, the deck ends at the tolerance card. The reader
  // stops with code 1 and names the file in the message.
  d.constants.clear();
  d.after.clear();
  const Result r = read(d);
  ASSERT_TRUE(r.stop);
  EXPECT_EQ(r.stop->code, 1);
  EXPECT_TRUE(has(r.stop->message, "main.dat")) << r.stop->message;
}

}  // namespace
}  // namespace corvala
