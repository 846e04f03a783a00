/*
 * Tests READSED on a sediment deck built as text: title cards, five scalar cards, and, when ISEDI
 * is at least 1, the size-class cards followed by the bed and tributary distributions.
 * SedimentDeck writes each card in its echo form, so tests can compare the echo log directly. The
 * fixture sets up a two-link, one-node network, feeds the deck and runs READSED. Each test then
 * reads the NEXT record to prove the reader took exactly its own cards, whatever errors it met.
 * Checks cover scalar values and truncation, the default active-layer fill, class bounds and
 * diameters, and reported count and bound errors.
 */
#include "input/readsed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/network_decks.h"
#include "textio/stop.h"

namespace corvala {
namespace {

using testing::lines_of;
using testing::Report;

// A card of the sediment deck's scalar layout with its fields written as given text.
std::string scalar(const std::string& tag, const std::vector<std::string>& fields) {
  std::string s = tag;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    // The first field is right-justified in 6 columns and later fields in 8: scalar("DF", {"5.00",
    // "0.00"}) gives "DF  5.00    0.00".
    const std::size_t w = k == 0 ? 6 : 8;
    s += std::string(w - fields[k].size(), ' ') + fields[k];
  }
  return s;
}

// The head of a sediment deck, its cards written as they echo.
struct SedimentDeck {
  // S3 has no text, so it shows as an empty line in the listing box.
  std::vector<std::string> titles = {"S1SEDIMENT DECK OF THE", "S2READER TESTS", "S3"};
  // The five scalar cards hold 1, 3, 2, 5 with 0, and 2; the routing-off test checks each
  // resulting value.
  std::string print = scalar("PL", {"1.00"});
  std::string tubes = scalar("NT", {"3.00"});
  std::string substeps = scalar("NS", {"2.00"});
  std::string defaults = scalar("DF", {"5.00", "0.00"});
  std::string nfrac = scalar("NF", {"2.00"});
  std::vector<std::string> classes = {scalar("SC", {"0.06", "0.13"}),
                                      scalar("SC", {"0.13", "0.25"})};
  // What follows the classes: the distributions (read with routing on).
  std::string rest =
      "C  BED MATERIAL\nBM    -1    0.00    0.40    1.00\nC  TRIBUTARIES\n"
      "TR  -101       1    0.00    0.40    1.00\n";

  std::string head() const {
    std::string s;
    for (const auto& t : titles) s += t + "\n";
    // Every scalar card comes after a comment card, and the echo leaves the comment cards out.
    for (const auto* c : {&print, &tubes, &substeps, &defaults, &nfrac})
      s += "C  SCALAR\n" + *c + "\n";
    return s;
  }
  std::string text(bool routing) const {
    // With routing off the deck ends after the scalar cards, so READSED must read no class or
    // distribution card.
    if (!routing) return head() + "NEXT\n";
    std::string s = head() + "C  SIZE CLASSES\n";
    for (const auto& c : classes) s += c + "\n";
    return s + rest + "NEXT\n";
  }
};

class Readsed : public testing::NetworkFixture {
 protected:
  // NODNAM(1) is 101 so that the tributary card naming -101 finds its node; DELT is set so DTSED
  // can be compared with it.
  Model& read(const SedimentDeck& d, int32_t isedi) {
    Model& m = setup();
    m.LINKS = 2;
    m.NODES = 1;
    m.NODNAM(1) = 101;
    m.ISEDI = isedi;
    m.DELT = 0.25f;
    return read_into(m, d);
  }
  Model& read_into(Model& m, const SedimentDeck& d) {
    // Routing on or off is chosen from ISEDI, so the deck holds exactly what the reader is
    // expected to read.
    sediment_deck(d.text(m.ISEDI >= 1));
    READSED(m);
    return m;
  }
  // Reads the record after READSED's last card; finding NEXT there shows the reader stopped
  // exactly at the end of its part.
  std::string next_record() {
    std::string s;
    EXPECT_TRUE(units().read_record(kSedimentDeck, s));
    return s;
  }
};

TEST_F(Readsed, RoutingOffReadsTitlesAndScalarsOnly) {
  const SedimentDeck d;
  Model& m = read(d, 0);
  EXPECT_EQ(next_record(), "NEXT");
  // Both are fixed-width text, blank-padded to 4 and 8 characters.
  EXPECT_EQ(m.ROUTSW, "NO  ");
  EXPECT_EQ(m.BEDOPT, "THALWEG ");
  EXPECT_EQ(m.IPRT0, 1);
  EXPECT_EQ(m.IPRT, 1);
  EXPECT_EQ(m.nstube, 3);
  EXPECT_EQ(m.NSTUBE1, 4);
  EXPECT_EQ(m.NSUBST, 2);
  // DTSED equals DELT even with 2 sub-steps.
  EXPECT_EQ(m.DTSED, 0.25f);
  EXPECT_EQ(m.ised, 5);
  // NFRAC comes from its scalar card even though no class card is read.
  EXPECT_EQ(m.NFRAC, 2);
  EXPECT_EQ(m.DS(1), 0.0f);  // no class card read
  EXPECT_EQ(m.MINSW, 0);
  EXPECT_EQ(m.NMIN, 1);
  // With routing off, neither listing receives anything.
  EXPECT_EQ(out(kMainListing), "");
  EXPECT_EQ(out(kSedimentListing), "");
  std::vector<std::string> records = d.titles;
  for (const auto* c : {&d.print, &d.tubes, &d.substeps, &d.defaults, &d.nfrac})
    records.push_back(*c);
  // Titles echo as seven full words, blank-padded.
  std::vector<std::string> echo = lines_of(out(kEchoLog));
  // Trailing blanks are stripped so the echo can be compared with the unpadded cards.
  for (auto& l : echo) l.erase(l.find_last_not_of(' ') + 1);
  EXPECT_EQ(echo, records);
}

TEST_F(Readsed, CountsTruncateTowardZero) {
  struct Case {
    const char* field;
    int32_t level;
  };
  // The PL field truncates toward zero, not downward: -2.7 gives -2 and -0.5 gives 0, and a field
  // without a decimal point reads as its integer.
  for (const Case& c : {Case{"2.7", 2}, Case{"-0.5", 0}, Case{"-2.7", -2}, Case{"3", 3}}) {
    SedimentDeck d;
    d.print = scalar("PL", {c.field});
    Model& m = read(d, 0);
    EXPECT_EQ(m.IPRT0, c.level) << c.field;
    EXPECT_EQ(m.IPRT, c.level) << c.field;
  }
}

TEST_F(Readsed, DefaultActiveLayerFillsLinksAndSections) {
  // Uses setup() rather than read(), and ISEDI is not set, so the deck is the routing-off head
  // only.
  Model& m = setup();
  m.LINKS = 2;
  m.ALTLK(2) = 3.0f;
  m.ALTSEC(2, 1) = 7.0f;
  m.ALTSEC(300, 2) = 0.0f;
  SedimentDeck d;
  d.defaults = scalar("DF", {"4.00"});  // second field blank: 50
  read_into(m, d);
  EXPECT_EQ(m.ised, 4);
  EXPECT_EQ(m.tnalt, 50.0f);
  // A zero link value takes tnalt, while link 2's nonzero 3 is kept.
  EXPECT_EQ(m.ALTLK(1), 50.0f);
  EXPECT_EQ(m.ALTLK(2), 3.0f);
  // A zero section value takes its own link's value, as ALTSEC(300, 2) becoming 3 shows even at an
  // index far past any section count set; the nonzero ALTSEC(2, 1) keeps 7.
  EXPECT_EQ(m.ALTSEC(1, 1), 50.0f);
  EXPECT_EQ(m.ALTSEC(2, 1), 7.0f);
  EXPECT_EQ(m.ALTSEC(300, 2), 3.0f);
  EXPECT_EQ(m.ALTSEC(1, 3), 0.0f);  // beyond LINKS
}

TEST_F(Readsed, SizeClassesAndTheTitleBox) {
  struct Case {
    std::vector<std::string> classes;
    std::vector<float> ds, dx;
  };
  // DX is the geometric mean of a class's bounds: sqrt(0.062 * 0.125) = 0.08803, and in the second
  // case sqrt(0.1 * 0.2) = 0.14142 and sqrt(0.3 * 0.4) = 0.34641.
  const Case cases[] = {
      // contiguous classes
      {{scalar("SC", {"0.062", "0.125"}), scalar("SC", {"0.125", "0.25"})},
       {0.062f, 0.125f, 0.25f},
       {0.08803f, 0.17678f}},
      // not contiguous: the first upper bound stays in DRU(1) and DX(1) only
      {{scalar("SC", {"0.1", "0.2"}), scalar("SC", {"0.3", "0.4"})},
       {0.1f, 0.3f, 0.4f},
       {0.14142f, 0.34641f}},
  };
  for (const Case& c : cases) {
    SedimentDeck d;
    d.classes = c.classes;
    Model& m = setup();
    m.ISEDI = 1;
    // ISEDPR is 1 here, and the sediment listing below holds the title box.
    m.ISEDPR = 1;
    m.NODES = 1;
    m.NODNAM(1) = 101;
    read_into(m, d);
    EXPECT_EQ(m.ROUTSW, "YES ");
    for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(m.DS(k), c.ds[k - 1]) << k;
    for (int k = 1; k <= 2; ++k) {
      EXPECT_NEAR(m.DX(k), c.dx[k - 1], 1e-5f) << k;
      // DD is DX times the fixed 0.0032808396, compared exactly.
      EXPECT_EQ(m.DD(k), m.DX(k) * 0.0032808396f) << k;
    }
    EXPECT_EQ(next_record(), "NEXT");
    // A box of 15 blanks and 60 stars around the first two titles and the empty third one.
    const std::vector<std::string> box = {
        "               ************************************************************",
        "               SEDIMENT DECK OF THE", "               READER TESTS", "",
        "               ************************************************************"};
    std::vector<std::string> got = lines_of(out(kSedimentListing));
    for (auto& l : got) l.erase(l.find_last_not_of(' ') + 1);
    EXPECT_EQ(got, box);
  }
  // The class cards echo in the scalar echo layout, two decimals.
  const std::vector<std::string> echo = lines_of(out(kEchoLog));
  // Checked after both cases have been read.
  EXPECT_NE(std::find(echo.begin(), echo.end(), "SC  0.10    0.20"), echo.end());
}

TEST_F(Readsed, BadCounts) {
  struct Case {
    const char* what;
    const char* tubes;
    const char* substeps;
    const char* nfrac;
    int32_t isedi;
    std::vector<Report> want;
    int32_t nstube;
    bool stops;
    bool nf_line;  // the console line of a class count beyond the arrays
  };
  // A tube count below 1 or above 10 gives report 82 and is clamped into 1..10. A zero sub-step
  // count is reported only with routing on. A class count above 20 or below zero gives report 84
  // and stops the run with code 1000.
  const Case cases[] = {
      {"no stream tube", "0.", "1.", "2.", 0, {{2, 82, 10, 0, 0}}, 1, false, false},
      {"eleven stream tubes", "11.", "1.", "2.", 0, {{2, 82, 10, 0, 0}}, 10, false, false},
      {"ten stream tubes", "10.", "1.", "2.", 0, {}, 10, false, false},
      {"no sub-step, routing on", "3.", "0.", "2.", 1, {{2, 83, 1, 0, 0}}, 3, false, false},
      {"no sub-step, routing off", "3.", "0.", "2.", 0, {}, 3, false, false},
      {"21 size classes", "3.", "1.", "21.", 1, {{2, 84, 20, 0, 0}}, 3, true, true},
      {"negative size classes", "3.", "1.", "-1.", 0, {{2, 84, 20, 0, 0}}, 3, true, false},
  };
  for (const Case& c : cases) {
    SedimentDeck d;
    d.tubes = scalar("NT", {c.tubes});
    d.substeps = scalar("NS", {c.substeps});
    d.nfrac = scalar("NF", {c.nfrac});
    bool stopped = false;
    Model* mp = nullptr;
    // The console size is taken first, so only this case's console output is examined.
    const std::size_t before = console().size();
    try {
      mp = &read(d, c.isedi);
    } catch (const textio::StopRun& s) {
      stopped = true;
      EXPECT_EQ(s.code, 1000) << c.what;
    }
    EXPECT_EQ(stopped, c.stops) << c.what;
    EXPECT_EQ(listed(), c.want) << c.what;
    // Only a run that returns leaves a Model to inspect.
    if (!stopped) {
      EXPECT_EQ(mp->nstube, c.nstube) << c.what;
      EXPECT_EQ(mp->NSTUBE1, c.nstube + 1) << c.what;
      // With routing on, NSUBST ends at 1 or more even after a zero card.
      EXPECT_GE(mp->NSUBST, c.isedi >= 1 ? 1 : 0) << c.what;
    }
    const std::string lines = console().substr(before);
    // " Nf.gt.Nnf" opens the console output only for 21 classes with routing on; the negative
    // count stops without it.
    EXPECT_EQ(lines.rfind(" Nf.gt.Nnf", 0) == 0, c.nf_line) << c.what;
    // The console receives output exactly when the run stops.
    EXPECT_EQ(lines.empty(), !c.stops) << c.what;
  }
}

// A bound at or below zero would make the class diameter the root of a negative product (a
// NaN in every listing of the run): error 39 names the class and the card's record. A class
// that ends below its start, or a bound of 10 m that no class table can list, is error 21.
TEST_F(Readsed, SizeClassBoundNotPositive) {
  struct Case {
    const char* lower;
    const char* upper;
    float dx2;  // diameter of the second class
    std::vector<Report> want;
  };
  // Record 16 is the second class card: before it come 3 titles, 5 comment-and-scalar pairs, the
  // size-class comment and the first class card. Error 21 points at column 9, where the upper
  // bound's 8-wide field starts after the 2-wide tag and the 6-wide lower field. DX is still the
  // geometric mean under error 21, e.g. sqrt(0.25 * 0.16) = 0.2, but it is 0 under error 39.
  const Case cases[] = {
      {"0.13", "0.25", 0.18028f, {}},
      {"-.13", "0.25", 0.0f, {{2, 39, 2, 16, -0.13f}}},
      {"0.13", "-.25", 0.0f, {{2, 39, 2, 16, -0.25f}}},
      {"0.", "0.25", 0.0f, {{2, 39, 2, 16, 0.0f}}},
      {"0.25", "0.25", 0.25f, {}},
      {"0.25", "0.16", 0.2f, {{2, 21, 16, 9, 0.16f}}},
      {"1.", "9999.", 99.995f, {}},
      {"1.", "10000.", 100.0f, {{2, 21, 16, 9, 10000.0f}}},
      {"10000.", "10000.", 10000.0f, {{2, 21, 16, 9, 10000.0f}}},
  };
  for (const Case& c : cases) {
    SedimentDeck d;
    d.classes[1] = scalar("SC", {c.lower, c.upper});
    Model& m = read(d, 1);
    EXPECT_EQ(listed(), c.want) << c.lower << " " << c.upper;
    // A relative tolerance, so that the case with diameter 10000 is compared to scale.
    EXPECT_NEAR(m.DX(2), c.dx2, 1e-5f * std::max(1.0f, c.dx2)) << c.lower << " " << c.upper;
    EXPECT_TRUE(std::isfinite(m.DD(2)));
    // After every error the reader still reaches NEXT.
    EXPECT_EQ(next_record(), "NEXT");
  }
}

TEST_F(Readsed, NoSizeClassWithRoutingStillReadsTheDistributions) {
  SedimentDeck d;
  d.nfrac = scalar("NF", {"0."});
  d.classes.clear();
  // With no class cards, each distribution carries a single CDF value, matching NFRAC 0.
  d.rest = "C  BED MATERIAL\nBM    -1    0.00\nC  TRIBUTARIES\nTR  -101       1    0.00\n";
  Model& m = read(d, 1);
  EXPECT_EQ(m.NFRAC, 0);
  EXPECT_EQ(m.NERR, 0);
  EXPECT_EQ(next_record(), "NEXT");
}

}  // namespace
}  // namespace corvala
