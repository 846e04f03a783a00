// Release 3.8's rating-curve cap through both programs on the example river: a rating card
// far below the formula's loads (AC 4.605e-6, BC 1.5) makes 3.8 replace the capacities, and each
// section where it does is listed once (warning 14) with the capacity it replaced; release
// 3.6 has no cap and lists nothing. With the example's own rating both releases carry the
// same loads and the cap lists nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::warnings;
using Warning = testing::WarningLine;
using testing::has;

const std::string kRiver = std::string(CORVALA_SOURCE_DIR) + "/examples/river";

// The example's rating cards with AC 4.605e-6 (Q in cfs): the rating load of a 1,000-cfs tube
// is 0.15 t/d.
const testing::DeckEdits kLowRating = {
    {"RC 1.000  5.0000   1.500", "RC 1.0004.605E-6   1.500"},
    {"RC 2.000  5.0000   1.500", "RC 2.0004.605E-6   1.500"},
    {"RC 3.000  5.0000   1.500", "RC 3.0004.605E-6   1.500"},
    {"RC 4.000  5.0000   1.500", "RC 4.0004.605E-6   1.500"},
};

// The console's explanations of warning 14: (capacity, share) in tons per day.
std::vector<std::pair<double, double>> cap_lines(const std::string& console) {
  std::vector<std::pair<double, double>> out;
  for (const std::string& l : testing::lines_of(console)) {
    const std::size_t at = l.find(": capacity ");
    if (!has(l, "warning 14: link") || at == std::string::npos) continue;
    double capacity = 0.0, share = 0.0;
    if (std::sscanf(l.c_str() + at,
                    ": capacity %lf tons/day above 100 times the rating-curve share %lf", &capacity,
                    &share) == 2)
      out.emplace_back(capacity, share);
  }
  return out;
}

// Total load column (qstot, t/d) of a point series file, one value per row.
std::vector<double> loads(const std::string& series) {
  std::vector<double> out;
  for (const testing::ListingLine& row : testing::point_series(series)) {
    std::istringstream in(row.line);
    std::string field;
    for (int k = 0; k < 7 && in >> field; ++k) {
    }
    out.push_back(std::stod(field));
  }
  return out;
}

// Sections per link of the example (links 1 to 4).
constexpr int kSections[] = {0, 5, 4, 6, 6};

TEST(RatingCap, ListedOncePerSectionWhereRelease38ReplacesACapacity) {
  const CaseRun r38 = testing::run_edited(kRiver, kLowRating, 38, "river.sed");
  ASSERT_EQ(r38.status, 0) << r38.console;
  const std::string listing = r38.file("river.out");
  const std::vector<Warning> held = warnings(listing, 14);
  ASSERT_FALSE(held.empty()) << listing;
  std::set<std::pair<int, int>> places;
  for (const Warning& w : held) {
    ASSERT_TRUE(w.id1 >= 1 && w.id1 <= 4) << w.id1;
    EXPECT_TRUE(w.id2 >= 1 && w.id2 <= kSections[w.id1]) << w.id1 << " " << w.id2;
    EXPECT_GE(w.it, 1);
    EXPECT_GT(w.param, 0.0);
    EXPECT_TRUE(places.insert({w.id1, w.id2}).second) << "listed twice: " << w.id1 << " " << w.id2;
  }
  // The main stem's sections (links 3 and 4) are all held from the first sediment step.
  for (int L = 3; L <= 4; ++L)
    for (int s = 1; s <= kSections[L]; ++s) EXPECT_TRUE(places.count({L, s})) << L << " " << s;
  // The repeats are counted at the end of the run.
  bool counted = false;
  for (const Warning& w : warnings(listing, 1)) counted = counted || w.id1 == 14;
  EXPECT_TRUE(counted) << listing;
  // The console names the capacity and the share that replaced it, once per listed place.
  const std::vector<std::pair<double, double>> told = cap_lines(r38.console);
  ASSERT_EQ(told.size(), held.size()) << r38.console;
  for (std::size_t k = 0; k < told.size(); ++k) {
    EXPECT_NEAR(told[k].first, held[k].param, 1e-5 * held[k].param);
    EXPECT_GT(told[k].first, 100.0 * told[k].second);
  }

  const CaseRun r36 = testing::run_edited(kRiver, kLowRating, 36, "river.sed");
  ASSERT_EQ(r36.status, 0) << r36.console;
  EXPECT_TRUE(warnings(r36.file("river.out"), 14).empty());
  EXPECT_FALSE(has(r36.console, "warning 14"));
}

// The example's rating gives a 1,000-cfs tube some 160,000 t/d, far above what its formula
// carries: the cap never acts, and both releases carry the same loads past link 3's outlet and
// the river's outlet, over 500 t/d at the flood, and lower link 3's bed.
TEST(RatingCap, ExampleRiverCarriesTheSameLoadUnderBothReleases) {
  const CaseRun r38 = testing::run_case(kRiver, 38);
  const CaseRun r36 = testing::run_case(kRiver, 36);
  ASSERT_EQ(r38.status, 0) << r38.console;
  ASSERT_EQ(r36.status, 0) << r36.console;
  EXPECT_TRUE(warnings(r38.file("river.out"), 14).empty());
  EXPECT_FALSE(has(r38.console, "warning 14"));
  for (const char* point : {"point_link3.out", "point_outlet.out"}) {
    const std::vector<double> q38 = loads(r38.file(point));
    const std::vector<double> q36 = loads(r36.file(point));
    ASSERT_EQ(q38.size(), q36.size()) << point;
    ASSERT_GT(q38.size(), 70u) << point;
    for (std::size_t k = 0; k < q38.size(); ++k) EXPECT_EQ(q38[k], q36[k]) << point << " " << k;
    EXPECT_GT(*std::max_element(q38.begin(), q38.end()), 500.0) << point;
  }
  for (const CaseRun* r : {&r38, &r36}) {
    const std::vector<testing::ListingLine> rows =
        testing::point_series(r->file("point_link3.out"));
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back()[testing::series_column::kThalweg],
              rows.front()[testing::series_column::kThalweg] - 0.1);
  }
}

}  // namespace
}  // namespace corvala
