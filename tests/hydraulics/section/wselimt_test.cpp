#include "hydraulics/section/wselimt.h"

#include <gtest/gtest.h>

#include <string>

#include "hydraulics/section/section_fixture.h"
#include "state/file_units.h"

namespace corvala {
namespace {

using testing::set_work_section;

using Wselimt = testing::SharedModel;

// Lowest and highest points of each working section (walls and count cell left out), and
// the bed of every profile depth at the lowest point; sections beyond NSECW stay.
TEST_F(Wselimt, StageLimitsAndBedLevels) {
  Model& m = fresh(Release::v38);
  m.NSECW = 4;
  set_work_section(m, 1, {{0, 12}, {5, 3}, {9, 4}, {14, 11}}, 0.03f);
  set_work_section(m, 2, {{0, 6}, {10, 6}, {20, 6}}, 0.03f);  // flat
  set_work_section(m, 3, {{4, 2}}, 0.03f);                    // one point between the walls
  set_work_section(m, 4, {}, 0.03f);                          // no points
  m.WSEMIN(5) = m.WSEMAX(5) = m.Z(5) = 42.0f;
  m.NPOINTS(5) = 42;
  m.IPRT = 1;
  WSELIMT(m);
  BOTSLOP(m);
  struct Want {
    int32_t np;
    float lo, hi;
  };
  const Want want[] = {
      {4, 3.0f, 12.0f}, {3, 6.0f, 6.0f}, {1, 2.0f, 2.0f}, {0, 99999.0f, -99999.0f}};
  for (int32_t I = 1; I <= 4; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(m.NPOINTS(I), want[I - 1].np);
    EXPECT_EQ(m.WSEMIN(I), want[I - 1].lo);
    EXPECT_EQ(m.WSEMAX(I), want[I - 1].hi);
    EXPECT_EQ(m.Z(I), want[I - 1].lo);
  }
  EXPECT_EQ(m.NPOINTS(5), 42);
  EXPECT_EQ(m.WSEMIN(5), 42.0f);
  EXPECT_EQ(m.WSEMAX(5), 42.0f);
  EXPECT_EQ(m.Z(5), 42.0f);
}

// The option word is noted on "ws_depth.out" from print level 2 on, once per call.
TEST_F(Wselimt, BotslopNotesTheOptionByPrintLevel) {
  for (int32_t iprt : {1, 2}) {
    Model& m = fresh(Release::v38);
    testing::MemoryUnits u;
    u.io.open_memory(kWsDepthOut);
    m.io = &u.io;
    m.IPRT = iprt;
    m.BEDOPT.assign("THALWEG");
    BOTSLOP(m);
    EXPECT_EQ(u.io.output(kWsDepthOut),
              iprt >= 2
                  ? std::string(10, ' ') + "BOTTOM ELEVATIONS DETERMINED USING OPTION:  THALWEG \n"
                  : std::string())
        << iprt;
    m.io = nullptr;
  }
}

}  // namespace
}  // namespace corvala
