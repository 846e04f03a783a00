// The bundled reservoir example through both programs: it ends normally in well under a
// minute, the water of both inflows passes the dam, a delta builds at the head of the pool,
// the spillway crest holds at its bed limit and the valley below the dam is lowered by the
// clear water that leaves the reservoir.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::has;

// Thalweg lowering (DEG, ft; negative: deposit) of link 3 in the last print table, by section.
std::vector<double> lowering(const std::string& listing) {
  std::vector<double> deg(26, 0.0);
  const std::vector<testing::PrintTable> tables = testing::print_tables(listing);
  if (tables.empty()) return deg;
  for (const testing::PrintRow& row : tables.back().rows)
    if (row.link() == 3) deg.at(row.sec()) = row[testing::print_column::kLowering];
  return deg;
}

class ReservoirExample : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, ReservoirExample, ::testing::Values(38, 36));

TEST_P(ReservoirExample, DeltaAboveTheDamAndScourBelow) {
  const auto start = std::chrono::steady_clock::now();
  const testing::CaseRun r = testing::run_case(
      (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "reservoir").string(), GetParam());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string listing = r.file("reservoir.out");
  ASSERT_TRUE(has(listing, "END OF SIMULATION"));
  // Every pass, the outlet carries what the river and the tributary bring (no storage in
  // the water-surface mode).
  const std::vector<testing::ListingLine> rows = testing::point_series(r.file("point_outlet.out"));
  for (const testing::ListingLine& row : rows)
    EXPECT_GE(row[testing::series_column::kDischarge], 4000.0 - 0.05) << row.line;
  EXPECT_EQ(rows.size(), 121u);
  const std::vector<double> deg = lowering(listing);
  // The delta at the head of the pool: 5.0 ft at its front, 7.4 ft at section 18, thinning
  // upstream.
  EXPECT_NEAR(deg[17], -5.0, 0.2);
  EXPECT_NEAR(deg[18], -7.4, 0.2);
  for (int I = 19; I <= 24; ++I) EXPECT_GT(deg[I], deg[I - 1]) << I;
  for (int I = 11; I <= 16; ++I) EXPECT_NEAR(deg[I], 0.0, 0.1) << I;  // the deep pool
  EXPECT_NEAR(deg[10], 0.0, 0.05);                                    // the crest at its limit
  // The valley below the dam: lowered by 1.1 ft at the outlet to 11.9 ft next to the toe.
  EXPECT_NEAR(deg[1], 1.1, 0.2);
  EXPECT_NEAR(deg[8], 11.9, 0.3);
  for (int I = 2; I <= 8; ++I) EXPECT_GT(deg[I], deg[I - 1]) << I;
}

}  // namespace
}  // namespace corvala
