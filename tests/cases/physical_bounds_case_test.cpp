// Values the readers take held to what a river can hold, on the first case's deck: a value
// no river holds stops at its card (error 89, naming the file, record and columns), an
// unlikely one is listed at its card (warning 37) and the run goes on, and a stage that the
// survey of its section cannot hold is named (warning 38). Sound decks that hold a pool, a
// bridge opening, a wide survey or a dated comment list none of these, nor warnings 19 or 29.
#include <gtest/gtest.h>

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
  };
  for (const Slip& s : slips) {
    const testing::CaseRun r = testing::run_edited(kExample, s.edits, GetParam(), kDeck);
    EXPECT_EQ(r.status, 1) << s.what;
    EXPECT_TRUE(has(r.console, "STOP 1000")) << s.what << "\n" << r.console;
    EXPECT_TRUE(
        has(r.console, std::string("ERROR NO. 89 in the main deck \"first.hyd\", ") + s.message))
        << s.what << "\n"
        << r.console;
    EXPECT_EQ(count_lines(r.file("first.out"), "ERROR", 89), 1) << s.what;
  }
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

}  // namespace
}  // namespace corvala
