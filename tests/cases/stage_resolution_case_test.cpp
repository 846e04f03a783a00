// Stage tolerances against what single-precision stages resolve: the first case's river and
// flood raised by 8,900 ft (to 9,000 ft, where a stage's last place is 0.001 ft), routed by the
// steady network mode on 10-second steps with a stage tolerance of 0.0005 ft, converges as it
// does at 100 ft: no warning 56, and the depths at both output points are those of the river
// at 100 ft within what the printed hundredths of stage and thalweg resolve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

const std::string kExample =
    (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "first_case").string();

std::string fixed(double v, int w, int d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%*.*f", w, d, v);
  return buf;
}

double field(const std::string& line, std::size_t at, std::size_t w) {
  return std::stod(line.substr(at, w));
}

// The first case with every elevation raised by `raise` ft, its times in seconds (the flood's
// hours as they stand), 10-second steps, the steady network mode and EPSHYD 0.0005 ft.
std::string raised_deck(double raise) {
  std::string out;
  for (std::string l : testing::lines_of(testing::read_text(kExample + "/first.hyd"))) {
    const std::string tag = l.substr(0, 2);
    if (tag == "S2") {
      l = l.substr(0, 8) + fixed(field(l, 8, 8) + raise, 8, 3) +
          fixed(field(l, 16, 8) + raise, 8, 3) + l.substr(24);
    } else if (tag == "XP") {
      std::string r = "XP" + fixed(field(l, 2, 6) + raise, 6, 1);
      for (std::size_t at = 8, k = 1; at + 8 <= l.size(); at += 8, ++k)
        r += fixed(field(l, at, 8) + (k % 2 == 0 ? raise : 0.0), 8, 2);
      l = r;
    } else if (tag == "BD") {
      l = "BD" + fixed(field(l, 2, 6) * 3600.0, 6, 0) + l.substr(8, 24) +
          fixed(field(l, 32, 8) + raise, 8, 3);
    } else if (tag == "TM") {
      l = "TM    0. 172800.     10.      0.      0.      0.      0.      0.";
    } else if (tag == "CT") {
      l = "CT     0       3       2       0       1       0       0";
    } else if (tag == "PT") {
      l = "PT 43200.  64800.  86400. 172800.";
    } else if (tag == "DT") {
      l = "DT99999.     10.";
    } else if (tag == "TL") {
      l = "TL .0005" + l.substr(8);
    }
    out += l + "\n";
  }
  return out;
}

testing::CaseRun run_raised(double raise, int release) {
  const std::string dir = testing::scratch_dir();
  std::filesystem::copy(kExample, dir, std::filesystem::copy_options::recursive);
  testing::write_file(dir, "first.hyd", raised_deck(raise));
  return testing::run_in(dir, release);
}

int lines_with(const std::string& listing, const std::string& part) {
  int n = 0;
  for (const std::string& l : testing::lines_of(listing)) n += testing::has(l, part) ? 1 : 0;
  return n;
}

// Depth (stage less thalweg) of every row of a point series file.
std::vector<double> depths(const std::string& series) {
  std::vector<double> d;
  for (const testing::ListingLine& row : testing::point_series(series))
    d.push_back(row[testing::series_column::kStage] - row[testing::series_column::kThalweg]);
  return d;
}

class StageResolution : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, StageResolution, ::testing::Values(38, 36));

TEST_P(StageResolution, SteadyIterationAtNineThousandFeetConvergesAsAtOneHundred) {
  const testing::CaseRun low = run_raised(0.0, GetParam());
  const testing::CaseRun high = run_raised(8900.0, GetParam());
  ASSERT_EQ(low.status, 0) << low.console;
  ASSERT_EQ(high.status, 0) << high.console;
  for (const testing::CaseRun* r : {&low, &high}) {
    EXPECT_EQ(lines_with(r->file("first.out"), "WARNING NO. 56"), 0);
    EXPECT_EQ(lines_with(r->file("first.out"), "WARNING NO.  1"), 0);
  }
  for (const char* point : {"point_top.out", "point_outlet.out"}) {
    const std::vector<double> a = depths(low.file(point)), b = depths(high.file(point));
    ASSERT_EQ(a.size(), 17281u) << point;
    ASSERT_EQ(b.size(), a.size()) << point;
    double worst = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::fabs(a[k] - b[k]));
    // Stage and thalweg are each printed to the hundredth: two runs that agree may print
    // depths two hundredths apart.
    EXPECT_LE(worst, 0.0201) << point;
  }
}

}  // namespace
}  // namespace corvala
