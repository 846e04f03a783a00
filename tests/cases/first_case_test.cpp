// The first case of the deck reference (examples/first_case) through both programs: one
// straight reach of ten trapezoidal sections whose outlet is held at normal depth, so that
// both output points run at the normal depth of the flood's discharge at every boundary record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_folder.h"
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

// The rows of a point series file by their columns (F8 fields: a value of 10,000 ft fills
// its field): time, stage, discharge and thalweg.
std::vector<Row> rows_by_columns(const std::string& text) {
  std::vector<Row> rows;
  const std::vector<std::string> lines = testing::lines_of(text);
  const auto field = [](const std::string& l, std::size_t k) {
    return std::stod(l.substr(8 * k, 8));
  };
  for (std::size_t k = 3; k < lines.size(); ++k)
    rows.push_back(
        {field(lines[k], 0), field(lines[k], 1), field(lines[k], 2), field(lines[k], 5)});
  return rows;
}

// A value of the deck raised 10,000 ft, written back into its columns [at, at + w): with
// three decimals under the field's implied point, or as F8.2 with its point.
std::string raised(const std::string& line, std::size_t at, std::size_t w, bool implied) {
  const double v = std::stod(line.substr(at, w)) + 10000.0;
  char buf[32];
  if (implied) {
    std::snprintf(buf, sizeof buf, "%8lld", std::llround(v * 1000.0));
  } else {
    std::snprintf(buf, sizeof buf, "%8.2f", v);
  }
  return line.substr(0, at) + buf + line.substr(at + w);
}

// The first case raised 10,000 ft (sections shifted, thalwegs, stages and outlet stages
// raised) runs; the first block of its geometry.out, pasted into the deck in place of its
// cross sections, reads back and runs to the same stages.
TEST_P(FirstCase, AGeometryBlockOfElevationsPast10000FtPastesBack) {
  testing::Folder f("examples/first_case");
  std::string deck;
  for (std::string line : testing::lines_of(f.read("first.hyd"))) {
    if (line.rfind("XS", 0) == 0) line = line.substr(0, 16) + "10000.00" + line.substr(24);
    if (line.rfind("S2", 0) == 0) line = raised(raised(line, 8, 8, true), 16, 8, true);
    if (line.rfind("BD", 0) == 0) line = raised(line, 32, 8, false);
    deck += line + "\n";
  }
  f.write_input("first.hyd", deck);
  const testing::CaseRun a = testing::run_in(f.dir, GetParam());
  ASSERT_EQ(a.status, 0) << a.console;
  // The sections as the first sediment step wrote them, up to the first print time.
  std::string block;
  for (const std::string& line : testing::lines_of(a.file("geometry.out"))) {
    if (line.find("ttime=") != std::string::npos) break;
    if (line.rfind("NS", 0) == 0) block += "XS" + line.substr(2) + "\n";
    if (line.rfind("GR", 0) == 0) block += "XP" + line.substr(2) + "\n";
  }
  ASSERT_EQ(block.find('*'), std::string::npos) << block;
  std::string pasted;
  bool sections = false;
  for (const std::string& line : testing::lines_of(deck)) {
    if (line.rfind("XS", 0) == 0 || line.rfind("XP", 0) == 0) {
      if (!sections) pasted += block;
      sections = true;
      continue;
    }
    pasted += line + "\n";
  }
  f.write_input("first.hyd", pasted);
  const testing::CaseRun b = testing::run_in(f.dir, GetParam());
  ASSERT_EQ(b.status, 0) << b.console;
  for (const char* file : {"point_top.out", "point_outlet.out"}) {
    const std::vector<Row> ra = rows_by_columns(a.file(file)), rb = rows_by_columns(b.file(file));
    ASSERT_EQ(ra.size(), 49u) << file;
    ASSERT_EQ(rb.size(), ra.size()) << file;
    for (std::size_t k = 0; k < ra.size(); ++k) {
      EXPECT_GT(ra[k].talweg, 10000.0) << file << " row " << k;
      EXPECT_EQ(rb[k].y, ra[k].y) << file << " row " << k;
      EXPECT_EQ(rb[k].talweg, ra[k].talweg) << file << " row " << k;
    }
  }
}

}  // namespace
}  // namespace corvala
