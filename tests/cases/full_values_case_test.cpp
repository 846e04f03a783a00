// Long runs keep their step numbers and times in the listings, and the echo log keeps every
// value the readers took. The month of one-minute steps in tests/cases/honest_clock starts
// at minute 0, so pass IT stands at minute IT - 1; its boundary records stand at minutes 0,
// 40000, 40001 and 50100. The echo is checked against the deck's own cards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::has;
using testing::lines_of;

class FullValues : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, FullValues, ::testing::Values(38, 36));

// The number that follows `label` in a line (NaN when none does, as for asterisks).
double after(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  if (at == std::string::npos) return std::nan("");
  const char* from = line.c_str() + at + label.size();
  char* end = nullptr;
  const double v = std::strtod(from, &end);
  return end == from ? std::nan("") : v;
}

// The decks, the file list and the control file of the case, as the run left them, are those
// of the case folder byte for byte (`edited` names a deck the test changed before the run).
void expect_inputs_kept(const CaseRun& r, const std::string& folder, const std::string& edited) {
  for (const char* name : {"corv.dat", "files.lst", "main.dat", "sed.dat", "sus.dat", "lat.dat"}) {
    if (name != edited) {
      EXPECT_EQ(r.file(name), testing::case_file(folder, name)) << name;
    }
  }
}

TEST_P(FullValues, MonthOfMinuteStepsListsEveryStepNumberAndTime) {
  const CaseRun r = testing::run_case("honest_clock", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  expect_inputs_kept(r, "honest_clock", "");
  const std::vector<std::string> main = lines_of(r.file("main.out"));
  // Time card line: the start, end and step as read, and the step count they give.
  std::vector<double> tdat;
  std::set<long> passes;
  for (const std::string& l : main) {
    if (has(l, "tTBEG=")) {
      EXPECT_EQ(after(l, "tTBEG="), 0.0) << l;
      EXPECT_EQ(after(l, "tTEND="), 50000.0) << l;
      EXPECT_EQ(after(l, "tDELT="), 1.0) << l;
      EXPECT_EQ(after(l, "ITMAX="), 50002.0) << l;
    }
    if (has(l, "TDAT=")) tdat.push_back(after(l, "TDAT="));
    // Step lines and page headers: one per pass, at minute IT - 1.
    if (has(l, " ITHYD=")) {
      const double it = after(l, "IT="), t = after(l, "IME=");
      ASSERT_EQ(t, it - 1.0) << l;
      EXPECT_TRUE(passes.insert(static_cast<long>(it)).second) << l;
    }
  }
  EXPECT_EQ(tdat, (std::vector<double>{0.0, 40000.0, 40001.0, 50100.0}));
  ASSERT_EQ(passes.size(), 50001u);
  EXPECT_EQ(*passes.begin(), 1);
  EXPECT_EQ(*passes.rbegin(), 50001);
}

// The record time repeated at minute 40000 is an error at the pass that reads it, 40001; the
// records ending at minute 45000 stop the run there (777). Both lines give step and times whole.
TEST_P(FullValues, LateErrorsNameTheirStepAndTimes) {
  struct Case {
    const char *record, *edited, *line, *label1;
    double value1;
    const char* label2;
    double value2;
  };
  const Case cases[] = {
      {"BD40001.    60.0 200.000 100.487", "BD40000.    60.0 200.000 100.487", " ERROR NO. ",
       "IT=", 40001.0, "PARAM=", 40000.0},
      {"BD50100.    60.0 200.000 100.487", "BD45000.    60.0 200.000 100.487",
       "EXCEEDS LAST INFLOW DATA", "tTIME=", 45000.0, "TDAT=", 45000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    const CaseRun r = testing::run_edited("honest_clock", {{c.record, c.edited}}, GetParam());
    EXPECT_EQ(r.status, 1) << r.console;
    expect_inputs_kept(r, "honest_clock", "main.dat");
    int listed = 0;
    for (const std::string& l : lines_of(r.file("main.out"))) {
      if (!has(l, c.line)) continue;
      ++listed;
      EXPECT_EQ(after(l, c.label1), c.value1) << l;
      EXPECT_EQ(after(l, c.label2), c.value2) << l;
    }
    EXPECT_EQ(listed, 1);
  }
}

// The numbers of a card in fields of the given widths after its tag; false when a field
// holds no number (a title, asterisks).
bool numbers(const std::string& card, const std::vector<int>& widths, std::vector<double>& out) {
  out.clear();
  std::size_t at = 2;
  for (int w : widths) {
    if (at >= card.size()) break;
    const std::string f = card.substr(at, static_cast<std::size_t>(w));
    at += static_cast<std::size_t>(w);
    if (f.find_first_not_of(' ') == std::string::npos) {
      out.push_back(0.0);
      continue;
    }
    char* end = nullptr;
    out.push_back(std::strtod(f.c_str(), &end));
    if (end == f.c_str() ||
        f.find_first_not_of(' ', static_cast<std::size_t>(end - f.c_str())) != std::string::npos)
      return false;
  }
  return true;
}

// tests/cases/suspended_run: a concentration limit of 1000 on the time card and river miles
// in steps of half a mile on the section cards, wider or finer than their echo fields.
TEST_P(FullValues, EchoLogShowsTheValuesOfTheCards) {
  const CaseRun r = testing::run_case("suspended_run", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  expect_inputs_kept(r, "suspended_run", "");
  const std::vector<int> section{6, 8, 8, 8, 8, 8, 8, 8};
  const std::vector<int> time_card{6, 8, 8, 8, 8}, time_echo{6, 8, 8, 8, 16};
  std::vector<std::vector<double>> deck_sections, echo_sections;
  std::vector<double> deck_time, echo_time, v;
  for (const std::string& l : lines_of(testing::case_file("suspended_run", "main.dat"))) {
    if (l.rfind("TM", 0) == 0) {
      ASSERT_TRUE(numbers(l, time_card, deck_time)) << l;
    }
    if (l.rfind("S2", 0) == 0 && numbers(l, section, v)) deck_sections.push_back(v);
  }
  for (const std::string& l : lines_of(r.file("echo.out"))) {
    if (l.rfind("TM", 0) == 0) {
      EXPECT_TRUE(numbers(l, time_echo, echo_time)) << l;
    }
    if (l.rfind("S2", 0) == 0 && numbers(l, section, v)) echo_sections.push_back(v);
  }
  EXPECT_EQ(deck_time[3], 1000.0);
  EXPECT_EQ(echo_time, deck_time);
  ASSERT_EQ(deck_sections.size(), 21u);
  EXPECT_EQ(echo_sections, deck_sections);
}

}  // namespace
}  // namespace corvala
