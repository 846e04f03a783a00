// Values the readers take held to what a river can hold, on the first case's deck: a value
// no river holds stops at its card (error 89, naming the file, record and columns), an
// unlikely one is listed at its card (warning 37) and the run goes on, and a stage that the
// survey of its section cannot hold is named (warning 38). Sound decks that hold a pool, a
// bridge opening, a wide survey or a dated comment list none of these, nor warnings 19 or 29.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::has;

const std::string kExample =
    (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "first_case").string();
const std::string kDeck = "first.hyd";

// The numbered lines of `kind` ("WARNING" or "ERROR") and number `no` on a listing.
int count_lines(const std::string& listing, const char* kind, int no) {
  const std::regex line(std::string(kind) + " NO\\. *" + std::to_string(no) + " IT=");
  int n = 0;
  for (const std::string& l : testing::lines_of(listing)) n += std::regex_search(l, line) ? 1 : 0;
  return n;
}

// A normal end that printed only numbers: no field of asterisks, no NaN or Inf.
void expect_only_numbers(const testing::CaseRun& r, const std::string& what) {
  for (const char* name : {"first.out", "point_top.out", "point_outlet.out"}) {
    const std::string text = r.file(name);
    for (const std::string& l : testing::lines_of(text))  // the title rules are asterisks only
      EXPECT_FALSE(has(l, "***") && l.find_first_not_of("* ") != std::string::npos)
          << what << ": " << name << "\n"
          << l;
    EXPECT_FALSE(std::regex_search(text, std::regex("nan|NaN|inf|Inf"))) << what << ": " << name;
  }
}

struct Slip {
  const char* what;
  testing::DeckEdits edits;
  const char* message;  // the console line that names the card
};

// Each slip's deck read through to the end of the input checks: stop 1000, error `no` once on
// the listing and named on the console at its card.
template <class Slips>
void stop_at_their_cards(const Slips& slips, int release, int no) {
  for (const Slip& s : slips) {
    const testing::CaseRun r = testing::run_edited(kExample, s.edits, release, kDeck);
    EXPECT_EQ(r.status, 1) << s.what;
    EXPECT_TRUE(has(r.console, "STOP 1000")) << s.what << "\n" << r.console;
    EXPECT_TRUE(has(r.console, "ERROR NO. " + std::to_string(no) +
                                   " in the main deck \"first.hyd\", " + s.message))
        << s.what << "\n"
        << r.console;
    EXPECT_EQ(count_lines(r.file("first.out"), "ERROR", no), 1) << s.what;
  }
}

class PhysicalBounds : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, PhysicalBounds, ::testing::Values(38, 36));

// Values outside what a river holds, each typed where a slip puts it: the run reads the deck
// to its end and stops with 1000, error 89 naming the card.
TEST_P(PhysicalBounds, ImpossibleValuesStopAtTheirCard) {
  const std::string cn = "CN 2.650    0.40   0.700   0.500";
  const std::string s2 = "S2  0.40 102.112 104.567   300.0   0.030   1.000   1.000   0.000";
  const std::vector<Slip> slips = {
      {"porosity in percent",
       {{cn, "CN 2.650     40.   0.700   0.500"}},
       "record 26, columns 9-16: 40"},
      {"porosity of 1", {{cn, "CN 2.650      1.   0.700   0.500"}}, "record 26, columns 9-16: 1"},
      {"specific gravity one column off",
       {{cn, "CN 26.50    0.40   0.700   0.500"}},
       "record 26, columns 3-8: 26.5"},
      {"theta without its point",
       {{cn, "CN 2.650    0.40    700.   0.500"}},
       "record 26, columns 17-24: 700"},
      {"sediment switch filled",
       {{"IT    20       0       1", "IT    20       099999999"}},
       "record 22, columns 17-24: 1e+08"},
      {"Manning n typed 35. for .035",
       {{s2, "S2  0.40 102.112 104.567   300.0     35.   1.000   1.000   0.000"}},
       "record 42, columns 33-40: 35"},
      {"alpha taking a digit of the field before",
       {{s2, "S2  0.40 102.112 104.567   300.0   0.030  31.000   1.000   0.000"}},
       "record 42, columns 41-48: 31"},
      {"beta filled",
       {{s2, "S2  0.40 102.112 104.567   300.0   0.030   1.00099999999   0.000"}},
       "record 42, columns 49-56: 100000"},
      {"initial stage filled",
       {{s2, "S2  0.40 102.11299999999   300.0   0.030   1.000   1.000   0.000"}},
       "record 42, columns 17-24: 100000"},
      {"loss coefficient filled",
       {{"XS     3       4    0.00    1.00     0.0     0.0     0.0     0.0     0.0",
         "XS     3       4    0.00    1.00     0.0     0.0     0.0     0.099999999"}},
       "record 63, columns 65-72: 1e+07"},
      {"stage tolerance of 100000 ft",
       {{"TL 0.010", "TL1.0E+5"}},
       "record 24, columns 3-8: 100000"},
      {"discharge tolerance of 100000 cfs",
       {{"TL 0.010    1.00", "TL 0.010 100000."}},
       "record 24, columns 9-16: 100000"},
  };
  stop_at_their_cards(slips, GetParam(), 89);
}

// A boundary record is read as the run goes: one holding a value no river holds stops the run
// at that record, before any step uses it.
TEST_P(PhysicalBounds, ImpossibleBoundaryValuesStopAtTheirRecord) {
  const std::string bd = "BD  36.0    60.0   400.0   697.0 102.897";
  const std::vector<Slip> slips = {
      {"temperature of -999999.9 F",
       {{bd, "BD  36.0-999999.   400.0   697.0 102.897"}},
       "record 90, columns 9-16: -999999"},
      {"inflow filled",
       {{bd, "BD  36.0    60.01.00E+08   697.0 102.897"}},
       "record 90, columns 17-24: 1e+08"},
      {"outlet stage filled",
       {{bd, "BD  36.0    60.0   400.0   697.099999999"}},
       "record 90, columns 33-40: 1e+06"},
  };
  for (const Slip& s : slips) {
    const testing::CaseRun r = testing::run_edited(kExample, s.edits, GetParam(), kDeck);
    EXPECT_EQ(r.status, 1) << s.what;
    EXPECT_TRUE(
        has(r.console, std::string("ERROR NO. 89 in the main deck \"first.hyd\", ") + s.message))
        << s.what << "\n"
        << r.console;
    EXPECT_TRUE(has(r.console, "boundary record 90 of the main deck")) << s.what;
    EXPECT_FALSE(std::regex_search(r.file("first.out"), std::regex("NaN|nan")));
  }
}

// Values a river may hold but a deck most likely does not: listed once at their card, the run
// goes on to a normal end, and every value printed is a number.
TEST_P(PhysicalBounds, UnlikelyValuesAreListedAndTheRunGoesOn) {
  const std::vector<Slip> slips = {
      {"porosity 0.04",
       {{"CN 2.650    0.40", "CN 2.650    0.04"}},
       "record 26, columns 9-16: 0.04"},
      {"Manning n 0.30",
       {{"S2  0.40 102.112 104.567   300.0   0.030", "S2  0.40 102.112 104.567   300.0   0.300"}},
       "record 42, columns 33-40: 0.3"},
      // 9,999,999.9 cfs, more than any river but a few carry in flood.
      {"initial discharge filled",
       {{"S2  0.40 102.112 104.567   300.0", "S2  0.40 102.112 104.56799999999"}},
       "record 42, columns 25-32: 1e+07"},
      // Every record at 20 F (an English deck given degrees Celsius): listed at the first.
      {"water at 20 F", testing::DeckEdits(10, {"    60.0", "    20.0"}),
       "record 84, columns 9-16: 20"},
      // The widest tolerances the card takes, too wide for the F10.5 fields of their line.
      {"stage tolerance of 10 ft", {{"TL 0.010", "TL 10.00"}}, "record 24, columns 3-8: 10"},
      {"discharge tolerance of 10000 cfs",
       {{"TL 0.010    1.00", "TL 0.010  10000."}},
       "record 24, columns 9-16: 10000"},
  };
  for (const Slip& s : slips) {
    const testing::CaseRun r = testing::run_edited(kExample, s.edits, GetParam(), kDeck);
    EXPECT_EQ(r.status, 0) << s.what << "\n" << r.console;
    EXPECT_TRUE(
        has(r.console, std::string("WARNING NO. 37 in the main deck \"first.hyd\", ") + s.message))
        << s.what << "\n"
        << r.console;
    EXPECT_EQ(count_lines(r.file("first.out"), "WARNING", 37), 1) << s.what;
    expect_only_numbers(r, s.what);
  }
}

// The ends of a likely range lie within it, as written: a porosity of 0.85 or 0.15, an alpha
// of 0.9 or 3, a Manning n of 0.008 or 0.25 and a theta of 0.5 list no warning 37 (0.85 and 0.9
// are not floats: their nearest floats lie beyond the ends).
TEST_P(PhysicalBounds, ValuesAtTheEndsOfTheLikelyRangeAreSound) {
  const std::string s2 = "S2  0.40 102.112 104.567   300.0   0.030   1.000";
  const std::vector<testing::DeckEdits> decks = {
      {{"CN 2.650    0.40   0.700", "CN 2.650    0.85   0.500"},
       {s2, "S2  0.40 102.112 104.567   300.0   0.250   0.900"}},
      {{"CN 2.650    0.40", "CN 2.650    0.15"},
       {s2, "S2  0.40 102.112 104.567   300.0   0.008   3.000"}},
  };
  for (const testing::DeckEdits& d : decks) {
    const testing::CaseRun r = testing::run_edited(kExample, d, GetParam(), kDeck);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(count_lines(r.file("first.out"), "WARNING", 37), 0) << d[0].second;
    EXPECT_FALSE(has(r.console, "WARNING NO. 37")) << r.console;
  }
}

// A flood of 150,000 cfs, too wide for the F8.2 field of its boundary-record line, prints
// there in its shortest form, and the run prints only numbers.
TEST_P(PhysicalBounds, AWideBoundaryDischargePrintsAsANumber) {
  const testing::CaseRun r = testing::run_edited(
      kExample, {{"BD  24.0    60.0  1100.0", "BD  24.0    60.0150000."}}, GetParam(), kDeck);
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.file("first.out"), "DATAREAD FOR TDAT=  24.0:   60.0 150000. "));
  expect_only_numbers(r, "a flood of 150,000 cfs");
}

// An output point outside the network stops the run with error 79, which the console names
// at the point's card, as every other error of the decks.
TEST_P(PhysicalBounds, AnOutputPointOutsideTheNetworkIsNamedAtItsCard) {
  const Slip slips[] = {
      {"a section past the link's last",
       {{"OP     1       1", "OP     1      11"}},
       "record 8, columns 3-16: output point 2 names link 1, section 11; the link has 10 "
       "sections"},
      {"a link the network does not hold",
       {{"OP     1      10", "OP     2      10"}},
       "record 7, columns 3-16: output point 1 names link 2, section 10; the network has links 1 "
       "to 1"},
  };
  stop_at_their_cards(slips, GetParam(), 79);
}

// A link's rate factor scales the loads it brings: a negative one (a load no river brings)
// stops at the link card in both unit systems, one above ten is listed there and the run goes
// on. Before, the river example ran to a normal end with -1 (its top section scoured deeper
// than with 0) and with -99,999.99 (beds 30 to 200 ft below the survey).
TEST_P(PhysicalBounds, ARateFactorBelowZeroStopsAtTheLinkCardAndOneAboveTenIsListed) {
  const std::string river =
      (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "river").string();
  const std::string rect = "rect_m";  // a metric deck
  const std::string river_lk = "LK     1       5       1       3    1.00";
  const std::string rect_lk = "LK    -1       6       1       2    1.00";
  const struct {
    std::string folder, deck, listing, card, factor;
    int no;
    const char* message;
  } cases[] = {
      {river, "river.hyd", "river.out", river_lk, "   -1.00", 89,
       "ERROR NO. 89 in the main deck \"river.hyd\", record 28, columns 33-40: -1"},
      // F8.2 reads eight digits without a point as -99999.99 (the console gives six digits).
      {river, "river.hyd", "river.out", river_lk, "-9999999", 89,
       "ERROR NO. 89 in the main deck \"river.hyd\", record 28, columns 33-40: -100000"},
      {river, "river.hyd", "river.out", river_lk, "   12.00", 37,
       "WARNING NO. 37 in the main deck \"river.hyd\", record 28, columns 33-40: 12"},
      {rect, "main.dat", "main.out", rect_lk, "   -0.50", 89,
       "ERROR NO. 89 in the main deck \"main.dat\", record 27, columns 33-40: -0.5"},
      {rect, "main.dat", "main.out", rect_lk, "  100.00", 37,
       "WARNING NO. 37 in the main deck \"main.dat\", record 27, columns 33-40: 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + ": " + c.factor);
    const std::string card = c.card.substr(0, 32) + c.factor;
    const testing::CaseRun r = testing::run_edited(c.folder, {{c.card, card}}, GetParam(), c.deck);
    EXPECT_TRUE(has(r.console, c.message)) << r.console;
    EXPECT_EQ(count_lines(r.file(c.listing), c.no == 89 ? "ERROR" : "WARNING", c.no), 1);
    if (c.no == 89) {
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
    } else {
      EXPECT_EQ(r.status, 0) << r.console;
    }
  }
}

// Slips of two kinds in two boundary records, each in its own series: water at 31 F in every
// record and an inflow of 2,000,000 cfs in a later one. Each is listed at its first record.
TEST_P(PhysicalBounds, EachSeriesListsItsOwnSlip) {
  testing::DeckEdits edits(10, {"    60.0", "    31.0"});
  edits.push_back({"BD  24.0    31.0  1100.0", "BD  24.0    31.02000000."});
  const testing::CaseRun r = testing::run_edited(kExample, edits, GetParam(), kDeck);
  EXPECT_EQ(count_lines(r.file("first.out"), "WARNING", 37), 2) << r.console;
  EXPECT_EQ(count_lines(r.file("first.out"), "ERROR", 89), 0) << r.console;
  for (const char* at : {"record 84, columns 9-16: 31", "record 88, columns 17-24: 2e+06"})
    EXPECT_TRUE(has(r.console, std::string("WARNING NO. 37 in the main deck \"first.hyd\", ") + at))
        << at << "\n"
        << r.console;
}

}  // namespace
}  // namespace corvala

namespace corvala {
namespace {

// The point records of the first case scaled in station by `factor` for the sections listed.
testing::DeckEdits widen(const std::vector<int>& sections, float factor) {
  const char* records[] = {"XP 108.0    0.00 100.000   16.00 100.000   56.00  108.00   72.00",
                           "XP 109.1    0.00 101.056   16.00 101.056   56.00  109.06   72.00",
                           "XP 110.1    0.00 102.112   16.00 102.112   56.00  110.11   72.00",
                           "XP 111.2    0.00 103.168   16.00 103.168   56.00  111.17   72.00",
                           "XP 112.2    0.00 104.224   16.00 104.224   56.00  112.22   72.00",
                           "XP 113.3    0.00 105.280   16.00 105.280   56.00  113.28   72.00",
                           "XP 114.3    0.00 106.336   16.00 106.336   56.00  114.34   72.00",
                           "XP 115.4    0.00 107.392   16.00 107.392   56.00  115.39   72.00",
                           "XP 116.4    0.00 108.448   16.00 108.448   56.00  116.45   72.00",
                           "XP 117.5    0.00 109.504   16.00 109.504   56.00  117.50   72.00"};
  testing::DeckEdits edits;
  for (const int s : sections) {
    std::string r = records[s - 1];
    for (const std::size_t at : {9u, 25u, 41u, 57u}) {
      const float x = std::stof(r.substr(at, 8)) * factor;
      char field[16];
      std::snprintf(field, sizeof field, "%8.2f", static_cast<double>(x));
      r.replace(at, 8, field);
    }
    edits.push_back({records[s - 1], r});
  }
  return edits;
}

class SoundDecks : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, SoundDecks, ::testing::Values(38, 36));

// What sound decks hold: none lists warnings 19, 29, 37 or 38 or error 89, and each ends
// normally.
TEST_P(SoundDecks, ListNoneOfTheSlipMessages) {
  std::vector<int> valley;
  for (int s = 1; s <= 10; ++s)
    if (s != 5) valley.push_back(s);
  const struct {
    const char* what;
    testing::DeckEdits edits;
  } decks[] = {
      {"the first case as it stands", {}},
      // The last section, at the dam, 12.5 times wider than the reach above it.
      {"a pool at the link's end", widen({10}, 12.5f)},
      // A 72-ft bridge opening between valley sections of 864 ft.
      {"a bridge opening", widen(valley, 12.0f)},
      // Section 5 surveyed 1000 ft past each bank at bank-top level.
      {"a survey reaching past the banks",
       {{"XS     5       4", "XS     5       6"},
        {"XP 112.2    0.00 104.224   16.00 104.224   56.00  112.22   72.00",
         "XP112.22-1000.00 112.200    0.00 104.224   16.00 104.224   56.00  112.22   72.00\n"
         "XP112.22 1072.00"}}},
      {"a comment ruler",
       {{"C  OUTPUT POINTS: LINK INDEX, NETWORK SECTION",
         "C  1234567890123456789012345678901234567890123456789012345678901234567890123456"}}},
      {"a dated comment", {{"C  PRINT TIMES (HOURS)", "C  1998"}}},
      {"a date in a comment", {{"C  PRINT TIMES (HOURS)", "C  15 12 2026"}}},
  };
  for (const auto& d : decks) {
    const testing::CaseRun r = testing::run_edited(kExample, d.edits, GetParam(), kDeck);
    EXPECT_EQ(r.status, 0) << d.what << "\n" << r.console;
    const std::string listing = r.file("first.out");
    for (const int no : {19, 29, 37, 38})
      EXPECT_EQ(count_lines(listing, "WARNING", no), 0) << d.what << ": warning " << no;
    EXPECT_EQ(count_lines(listing, "ERROR", 89), 0) << d.what;
  }
}

// A written exponent is read as written in every field, whatever the field's implied decimals:
// a rate factor 1d0 (F8.2), a porosity 4d-1 (G8.2) and a theta 7000d-4 (F8.3) give the first
// case's listing to the byte, and a rate factor 1d5 is 100000 on the echo.
TEST_P(SoundDecks, WrittenExponentsAreReadAsWritten) {
  const std::string lk = "LK    -1      10       1       2    1.00";
  const testing::CaseRun plain = testing::run_edited(kExample, {}, GetParam(), kDeck);
  const testing::CaseRun written =
      testing::run_edited(kExample,
                          {{lk, "LK    -1      10       1       2     1d0"},
                           {"CN 2.650    0.40   0.700", "CN 2.650    4d-1 7000d-4"}},
                          GetParam(), kDeck);
  EXPECT_EQ(written.status, 0) << written.console;
  EXPECT_TRUE(written.file("first.out") == plain.file("first.out"))
      << "the listing differs from the first case's";
  const testing::CaseRun large = testing::run_edited(
      kExample, {{lk, "LK    -1      10       1       2     1d5"}}, GetParam(), kDeck);
  EXPECT_TRUE(has(large.file("first_echo.out"), "LK    -1      10       1       2 100000."))
      << large.file("first_echo.out").substr(0, 2000);
}

// Every inflow 35.3 times the deck's (a metric deck given cfs makes them so) fills the
// 8-ft trapezoid far over its banks: warning 38 names each section whose stage stands above
// its survey by more than the survey is deep, once, with the top of the survey on the console.
TEST_P(SoundDecks, StageAboveTheSurveyIsNamedOncePerSection) {
  testing::DeckEdits edits;
  for (const std::string& l : testing::lines_of(testing::read_text(kExample + "/first.hyd"))) {
    if (l.rfind("BD", 0) != 0) continue;
    char field[16];
    std::snprintf(field, sizeof field, "%8.1f", std::stod(l.substr(16, 8)) * 35.3);
    edits.push_back({l, l.substr(0, 16) + field + l.substr(24)});
  }
  const testing::CaseRun r = testing::run_edited(kExample, edits, GetParam(), kDeck);
  const std::regex line("WARNING NO\\. 38 IT= *\\d+ ID1= *(\\d+) ID2= *(\\d+)");
  std::vector<std::string> places;
  for (const std::string& l : testing::lines_of(r.file("first.out"))) {
    std::smatch s;
    if (std::regex_search(l, s, line)) places.push_back(s[1].str() + "/" + s[2].str());
  }
  // Every section above the outlet is named once as the run starts; section 1, the outlet,
  // at most once, when the flood has moved its bed so far that its stage passes the mark.
  if (places.size() == 10u && places.back() == "1/1") places.pop_back();
  EXPECT_EQ(places, (std::vector<std::string>{"1/2", "1/3", "1/4", "1/5", "1/6", "1/7", "1/8",
                                              "1/9", "1/10"}))
      << r.console;
  EXPECT_TRUE(has(r.console,
                  "section 2 of link 1, stage 117.58 above the highest point of its "
                  "survey, 109.1"))
      << r.console;
}

// The step count is bounded by what the single-precision count holds exactly (2^24, two more
// than the steps): one-minute steps over 20 years (10,519,200) are taken, and 16,777,214 steps
// in every time unit, counted from the times as read; 16,777,215 and 17,000,000 are not. A
// negative stage limit (error 85) ends each run after the preparation.
TEST_P(SoundDecks, StepCountBoundIsThatOfTheClock) {
  const struct {
    const char* unit;
    const char* end;
    int errors59;
  } runs[] = {{"2", "10519200", 0}, {"2", "17000000", 1}, {"0", "16777214", 0},
              {"1", "16777214", 0}, {"2", "16777214", 0}, {"3", "16777214", 0},
              {"3", "16777215", 1}};
  for (const auto& c : runs) {
    const std::string what = std::string("unit ") + c.unit + ", end " + c.end;
    const testing::CaseRun r = testing::run_edited(
        kExample,
        {{"CT     0       1", std::string("CT     0       ") + c.unit},
         {"TM    0.     48.      1.      0.      0.      0.",
          std::string("TM    0.") + c.end + "      1.      0.      0.     -1."}},
        GetParam(), kDeck);
    EXPECT_TRUE(has(r.console, "STOP 1000")) << what << "\n" << r.console;
    EXPECT_EQ(count_lines(r.file("first.out"), "ERROR", 85), 1) << what;
    EXPECT_EQ(count_lines(r.file("first.out"), "ERROR", 59), c.errors59) << what;
  }
}

}  // namespace
}  // namespace corvala
