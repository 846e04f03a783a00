// A pool at rest under the standard-step profile, through both programs: the silt_reservoir
// deck holds 2000 cfs in a pool 2000 ft wide and 56 ft deep over ten miles (velocity 0.02
// ft/s). By Manning (n 0.030) its friction slope is (n V / (1.486 R^(2/3)))^2, about 5E-10,
// so the surface rises some 3E-5 ft from the dam to the head: level to the printed hundredth.
// A profile rule that raised every upstream step gaining less energy than the tolerance by
// 0.1 ft built a staircase of 1 ft up this pool.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

class LevelPool : public ::testing::TestWithParam<int> {};

TEST_P(LevelPool, TheSurfaceOfAPoolAtRestStaysLevel) {
  const testing::CaseRun r = testing::run_case("silt_reservoir", GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  // Manning's friction loss over the pool, from the deck's values.
  const double n = 0.030, q = 2000.0, width = 2000.0, depth = 56.0, length = 52800.0;
  const double v = q / (width * depth);
  const double r_h = width * depth / (width + 2.0 * depth);
  const double rise = std::pow(n * v / (1.486 * std::pow(r_h, 2.0 / 3.0)), 2.0) * length;
  ASSERT_LT(rise, 1e-3);
  const std::vector<testing::PrintTable> tables = testing::print_tables(r.file("main.out"));
  ASSERT_FALSE(tables.empty());
  for (const testing::PrintTable& t : tables)
    for (const testing::PrintRow& row : t.rows)
      EXPECT_NEAR(row[testing::print_column::kStage], 160.0, 0.005 + rise)
          << "time " << t.time << ": " << row.line;
}

INSTANTIATE_TEST_SUITE_P(Programs, LevelPool, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
