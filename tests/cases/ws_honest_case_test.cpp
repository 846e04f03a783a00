// Warnings that last step after step are listed once per place, with their count at the end
// of the run (warning 1). Answers from what the runs list.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::CaseRun;

// A numbered line of the main listing: kind ("WARNING" or "ERROR"), number and fields.
struct Report {
  std::string kind;
  int no, it, id1, id2;
  double param;
};

std::vector<Report> reports(const std::string& listing) {
  static const std::regex line(
      R"((WARNING|ERROR) NO\. *(\d+) IT= *(\d+) ID1= *(-?\d+) ID2= *(-?\d+) PARAM= *(\S+))");
  std::vector<Report> out;
  for (std::sregex_iterator it(listing.begin(), listing.end(), line), end; it != end; ++it)
    out.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4]),
                   std::stoi((*it)[5]), std::stod((*it)[6])});
  return out;
}

std::vector<Report> numbered(const std::string& listing, const std::string& kind, int no) {
  std::vector<Report> out;
  for (const Report& r : reports(listing))
    if (r.kind == kind && r.no == no) out.push_back(r);
  return out;
}

// The listing holds the number once, at step `it` with ID1 and ID2; its PARAM is returned.
double listed_once(const std::string& listing, const std::string& kind, int no, int it, int id1,
                   int id2) {
  const std::vector<Report> found = numbered(listing, kind, no);
  EXPECT_EQ(found.size(), 1u) << kind << " " << no << "\n" << listing;
  if (found.empty()) return std::nan("");
  EXPECT_EQ(found[0].it, it) << kind << " " << no;
  EXPECT_EQ(found[0].id1, id1) << kind << " " << no;
  EXPECT_EQ(found[0].id2, id2) << kind << " " << no;
  return found[0].param;
}

// The end of the run counts the repeats of warning `no` at one place: warning 1, listed once.
double repeats_counted(const std::string& listing, int no) {
  const std::vector<Report> w1 = numbered(listing, "WARNING", 1);
  EXPECT_EQ(w1.size(), 1u) << listing;
  if (w1.empty()) return std::nan("");
  EXPECT_EQ(w1[0].id1, no);
  EXPECT_EQ(w1[0].id2, 1);
  return w1[0].param;
}

std::string mode_card(int iunst) { return "CT     0       0       " + std::to_string(iunst); }

class WsHonest : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, WsHonest, ::testing::Values(38, 36));

// Held to two steady iterations a pass, the steady solution converges in none of its passes
// (2, 3 and 4, the last stopped by its clipped correction): warning 56 is listed once, in pass
// 2, and the end of the run counts the two passes after it.
TEST_P(WsHonest, SteadyNonConvergenceListedOnceWithItsCount) {
  const CaseRun r = testing::run_edited(
      "roughness",
      {{"IT    20       9       1", "IT     2       1       1"}, {mode_card(0), mode_card(2)}},
      GetParam());
  const std::string listing = r.file("main.out");
  listed_once(listing, "WARNING", 56, 2, 0, 0);
  EXPECT_DOUBLE_EQ(repeats_counted(listing, 56), 2.0);
}

}  // namespace
}  // namespace corvala
