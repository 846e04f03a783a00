// The bundled reservoir example through both programs: it ends normally, the water of both
// inflows passes the dam, a delta builds at the head of the pool, the spillway crest holds at
// its bed limit and the valley below the dam is lowered by the clear water that leaves the
// reservoir. With its tributary dry it lists both warnings due.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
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
  const testing::CaseRun r = testing::run_case(
      (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "reservoir").string(), GetParam());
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
  // The delta at the head of the pool: 4.9 ft at its front, 6.9 ft at section 18, thinning
  // upstream.
  EXPECT_NEAR(deg[17], -4.9, 0.2);
  EXPECT_NEAR(deg[18], -6.9, 0.2);
  for (int I = 19; I <= 24; ++I) EXPECT_GT(deg[I], deg[I - 1]) << I;
  for (int I = 11; I <= 16; ++I) EXPECT_NEAR(deg[I], 0.0, 0.1) << I;  // the deep pool
  EXPECT_NEAR(deg[10], 0.0, 0.05);                                    // the crest at its limit
  // The valley below the dam: lowered by 1.0 ft at the outlet to 11.3 ft next to the toe.
  EXPECT_NEAR(deg[1], 1.0, 0.2);
  EXPECT_NEAR(deg[8], 11.3, 0.3);
  for (int I = 2; I <= 8; ++I) EXPECT_GT(deg[I], deg[I - 1]) << I;
}

// The envelope file holds, per section, the run's highest stage, lowest thalweg and largest
// velocity: at each output point (link 3: the head, the toe of the dam, the outlet), those of
// its point series over the whole run, whatever the stage did in the pass that made them.
TEST_P(ReservoirExample, EnvelopesAreThoseOfThePointSeries) {
  const testing::CaseRun r = testing::run_case(
      (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "reservoir").string(), GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<std::string> envelope = testing::lines_of(r.file("envelope.out"));
  const testing::Column kVelocity{33, 8};
  for (const auto& [file, I] : {std::pair{"point_head.out", 21}, std::pair{"point_toe.out", 9},
                                std::pair{"point_outlet.out", 1}}) {
    SCOPED_TRACE(file);
    double ymax = -1e9, tmin = 1e9, vmax = -1e9;
    for (const testing::ListingLine& row : testing::point_series(r.file(file))) {
      ymax = std::max(ymax, row[testing::series_column::kStage]);
      tmin = std::min(tmin, row[testing::series_column::kThalweg]);
      vmax = std::max(vmax, row[kVelocity]);
    }
    bool found = false;
    for (const std::string& line : envelope) {
      if (line.size() < 65 || line.find_first_not_of(" 0123456789.-") != std::string::npos ||
          std::stoi(line.substr(0, 5)) != 3 || std::stoi(line.substr(5, 5)) != I)
        continue;
      found = true;
      EXPECT_NEAR(std::stod(line.substr(25, 10)), ymax, 0.0051) << line;
      EXPECT_NEAR(std::stod(line.substr(35, 10)), tmin, 0.0051) << line;
      EXPECT_NEAR(std::stod(line.substr(45, 10)), vmax, 0.00051) << line;
    }
    EXPECT_TRUE(found);
  }
}

// The example with its tributary dry and the bed exchange of process option 4: from the
// second step the tubes of the dry tributary have no shear velocity (warning 12) while the
// spillway crest scours down to its lower limit (warning 43). Both conditions last; each is
// listed once, and neither hides the other.
TEST_P(ReservoirExample, DryTributaryAndHeldCrestAreBothListedOnce) {
  namespace fs = std::filesystem;
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "examples" / "reservoir", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string deck;
  for (std::string l : testing::lines_of(testing::read_text(dir + "/reservoir.hyd"))) {
    if (l.rfind("SW", 0) == 0) l.replace(32, 8, "       4");           // IPROC
    if (l.rfind("BD", 0) == 0) l.replace(32, 16, "    0.00    0.00");  // tributary Q, load
    deck += l + "\n";
  }
  testing::write_file(dir, "reservoir.hyd", deck);
  const testing::CaseRun r = testing::run_in(dir, GetParam());
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<std::string> lines = testing::lines_of(r.file("reservoir.out"));
  for (const char* warning :
       {"WARNING NO. 12 IT=  2 ID1=    6 ID2=    2", "WARNING NO. 43 IT=  2"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return has(l, warning); }),
              1)
        << warning;
  }
}

}  // namespace
}  // namespace corvala
