// The first case of the deck reference (examples/first_case) through both programs: one
// straight reach of ten trapezoidal sections whose outlet is held at normal depth, so that
// both output points run at the normal depth of the flood's discharge at every boundary record.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

using testing::has;

std::string example_dir() {
  return (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "first_case").string();
}

// Normal depth (ft) of the trapezoid (bed 40 ft, banks 2 to 1) at slope 0.001 and Manning n
// 0.030, with the conveyance summed over its three segments (two bank wedges and the bed),
// each with its own hydraulic radius, by bisection.
double normal_depth(double q) {
  const double b = 40.0, z = 2.0, n = 0.030, s = 0.001;
  const auto discharge = [&](double y) {
    const double wedge = 0.5 * z * y * y;
    const double r = wedge / (y * std::sqrt(1.0 + z * z));
    return 1.486 / n * (b * y * std::pow(y, 2.0 / 3.0) + 2.0 * wedge * std::pow(r, 2.0 / 3.0)) *
           std::sqrt(s);
  };
  double lo = 0.01, hi = 8.0;
  for (int k = 0; k < 60; ++k) {
    const double mid = 0.5 * (lo + hi);
    (discharge(mid) < q ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

struct Row {
  double t, y, q, talweg;
};

// The rows of a point series file: time, stage, discharge, ..., thalweg (columns 1, 2, 3, 6).
std::vector<Row> rows_of(const std::string& text) {
  std::vector<Row> rows;
  const std::vector<std::string> lines = testing::lines_of(text);
  for (std::size_t k = 3; k < lines.size(); ++k) {
    std::istringstream in(lines[k]);
    Row r{};
    double roughness = 0.0, vel = 0.0;
    if (in >> r.t >> r.y >> r.q >> roughness >> vel >> r.talweg) rows.push_back(r);
  }
  return rows;
}

class FirstCase : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, FirstCase, ::testing::Values(38, 36));

TEST_P(FirstCase, BothPointsRunAtNormalDepthAtEveryRecord) {
  const testing::CaseRun r = testing::run_case(example_dir(), GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "9999"));
  EXPECT_FALSE(has(r.file("first.out"), "WARNING NO.")) << "the first case lists no warning";
  for (const char* file : {"point_top.out", "point_outlet.out"}) {
    const std::vector<Row> rows = rows_of(r.file(file));
    ASSERT_EQ(rows.size(), 49u) << file;  // hours 0 to 48
    double peak = 0.0;
    for (const Row& row : rows) {
      peak = std::max(peak, row.q);
      // Between the boundary records (every 6 hours) the outlet stage is interpolated in time
      // along with the discharge, which the normal depth does not follow.
      if (std::fmod(row.t, 6.0) != 0.0) continue;
      // Two decimals are printed; the sand moves the bed by a few hundredths over the flood.
      const double tolerance = row.t <= 6.0 ? 0.011 : 0.05;
      EXPECT_NEAR(row.y - row.talweg, normal_depth(row.q), tolerance)
          << file << " hour " << row.t << " discharge " << row.q;
    }
    EXPECT_NEAR(peak, 1500.0, 0.1) << file;
  }
}

// The outlet on the normal-flow relation (IDSBC 1) instead of its stage series, in both
// water-surface modes, over a fixed bed (sediment off, so that the outlet keeps its trapezoid):
// every hour the outlet stands at the normal depth of the hour's discharge, in the rise, at the
// peak and in the recession alike, not at a stage moved from the last one.
TEST_P(FirstCase, NormalFlowOutletRunsAtNormalDepthInTheWaterSurfaceModes) {
  for (const std::string mode : {"3", "4"}) {
    SCOPED_TRACE("iunst " + mode);
    const testing::CaseRun r =
        testing::run_edited(example_dir(),
                            {{"CT     0       1       4", "CT     0       1       " + mode},
                             {"BC     0", "BC     1"},
                             {"IT    20       0       1", "IT    20       0       0"}},
                            GetParam(), "first.hyd");
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<Row> rows = rows_of(r.file("point_outlet.out"));
    ASSERT_EQ(rows.size(), 49u);
    for (const Row& row : rows)
      EXPECT_NEAR(row.y - row.talweg, normal_depth(row.q), 0.011)
          << "hour " << row.t << " discharge " << row.q;
  }
}

}  // namespace
}  // namespace corvala
