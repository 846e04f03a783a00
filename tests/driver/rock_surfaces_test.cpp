// The rock surfaces at the last print time: the header and point records of every rock line
// with a section, five points a record, the surface as eroded times the length factor; none
// before the last print time; a line that matches no section is left out.
#include "driver/rock_surfaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "state/file_units.h"
#include "support/model_fixture.h"

namespace corvala {
namespace {

inline namespace rock_surfaces_test {

class RockSurfaces : public testing::SharedModel {
 protected:
  void SetUp() override {
    io_ = std::make_unique<testing::MemoryUnits>();
    io_->io.open_memory(kRockLineEnd);
  }

  // Print times 2 and 5 (hours, one-hour steps); rock lines of 6, 0 and 5 points, the second
  // in no section; the surface of the first eroded below its value as read.
  Model& run(int32_t completed_steps) {
    Model& m = fresh(Release::v38);
    m.io = &io_->io;
    m.UFAC = 0.3048f;
    testing::set_clock(m, completed_steps, 1.0f);
    m.NITOUT = 2;
    m.TOUT(1) = 2.0f;
    m.TOUT(2) = 5.0f;
    m.NROCK = 3;
    const int32_t np[3] = {6, 0, 5};
    for (int32_t j = 1; j <= 3; ++j) {
      m.NAMROCK(j) = 10 * j;
      m.NPROCK(j) = np[j - 1];
      m.IROCKIK(j) = j == 2 ? 0 : j;
      m.IROCKLK(j) = j == 2 ? 0 : 1;
      m.ROCKBEDC(j) = 0.5f;
      m.ROCKWIDC(j) = 1.0f;
      for (int32_t p = 1; p <= np[j - 1]; ++p) {
        m.ROCKBOTTOM(j, 1, p + 2) = (100.0f + static_cast<float>(p)) / 0.3048f;
        m.ROCKCROSS(j, 1, p + 2) = 10.0f * static_cast<float>(p) / 0.3048f;
      }
    }
    m.ROCKBOTTOM(1, 1, 4) = m.ROCKBOTTOM(1, 1, 4) - 1.0f / 0.3048f;  // point 2 eroded 1 m
    return m;
  }

  std::vector<std::string> lines() {
    std::vector<std::string> out;
    std::istringstream s(io_->io.output(kRockLineEnd));
    for (std::string l; std::getline(s, l);) out.push_back(l);
    return out;
  }

  std::unique_ptr<testing::MemoryUnits> io_;
};

TEST_F(RockSurfaces, WrittenAtTheLastPrintTimeOnly) {
  for (const int32_t steps : {1, 2, 4}) {
    write_rock_surfaces(run(steps));
    EXPECT_TRUE(lines().empty()) << steps;
  }
  write_rock_surfaces(run(5));
  const std::vector<std::string> want = {
      "RS    10       6    0.50    1.00     0.0     0.0     0.0     0.0     0.0",
      "RR 101.0   10.00  101.00   20.00  103.00   30.00  104.00   40.00  105.00   50.00",
      "RR 106.0   60.00",
      "RS    30       5    0.50    1.00     0.0     0.0     0.0     0.0     0.0",
      "RR 101.0   10.00  102.00   20.00  103.00   30.00  104.00   40.00  105.00   50.00",
  };
  EXPECT_EQ(lines(), want);
}

}  // namespace rock_surfaces_test
}  // namespace
}  // namespace corvala
