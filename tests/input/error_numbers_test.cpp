#include "input/error_numbers.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace corvala {
namespace {

// The faults of a table: a number outside the two-column field of the listing line (1..99),
// an entry without a meaning, or a number given two meanings in its series (warnings apart
// from errors, fatal errors in the error series) unless every entry of it is marked shared.
std::vector<std::string> table_faults(std::span<const ErrorNumber> table) {
  std::vector<std::string> faults;
  std::map<std::pair<int, int32_t>, std::vector<const ErrorNumber*>> by_number;
  for (const ErrorNumber& e : table) {
    const std::string what = e.meaning != nullptr ? e.meaning : "(no meaning)";
    if (e.no < 1 || e.no > 99) faults.push_back("outside 1..99: " + what);
    if (e.meaning == nullptr || *e.meaning == '\0') faults.push_back("no meaning");
    const int series = e.kind == Severity::Warning ? 1 : 2;
    by_number[{series, e.no}].push_back(&e);
  }
  for (const auto& [key, entries] : by_number) {
    if (entries.size() < 2) continue;
    for (const ErrorNumber* e : entries)
      if (!e->shared)
        faults.push_back((key.first == 1 ? "warning " : "error ") + std::to_string(key.second) +
                         " used twice: " + e->meaning);
  }
  return faults;
}

TEST(ErrorNumbers, TableHasOneMeaningPerNumberInEachSeries) {
  const std::vector<std::string> faults = table_faults(kErrorNumbers);
  for (const std::string& f : faults) ADD_FAILURE() << f;
  // The system's own double use of error 52 is the only shared number.
  for (const ErrorNumber& e : kErrorNumbers) {
    if (e.shared) {
      EXPECT_EQ(e.no, 52) << e.meaning;
    }
  }
}

TEST(ErrorNumbers, CheckFindsFaultsOfATable) {
  struct Case {
    std::vector<ErrorNumber> table;
    size_t faults;
  };
  const Case cases[] = {
      // The same number in the two series is no fault.
      {{{7, Severity::Warning, "w"}, {7, Severity::Error, "e"}}, 0},
      {{{7, Severity::Error, "a"}, {7, Severity::Error, "b"}}, 2},
      {{{7, Severity::Error, "a"}, {7, Severity::Fatal, "b"}}, 2},
      {{{7, Severity::Error, "a", true}, {7, Severity::Error, "b", true}}, 0},
      {{{7, Severity::Error, "a", true}, {7, Severity::Error, "b"}}, 1},
      {{{0, Severity::Warning, "a"}, {100, Severity::Error, "b"}}, 2},
      {{{5, Severity::Error, ""}}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(table_faults(c.table).size(), c.faults);
}

// The table's kinds are the reporter's KIND codes; numbers used by later steps keep their
// system values.
TEST(ErrorNumbers, KindsAreTheReporterCodes) {
  EXPECT_EQ(static_cast<int32_t>(Severity::Warning), 1);
  EXPECT_EQ(static_cast<int32_t>(Severity::Error), 2);
  EXPECT_EQ(static_cast<int32_t>(Severity::Fatal), 3);
  EXPECT_EQ(err::NodeGroupSingular.no, 2);
  EXPECT_EQ(err::NodeGroupSingular.kind, Severity::Error);
}

}  // namespace
}  // namespace corvala
