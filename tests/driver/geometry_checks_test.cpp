#include "driver/geometry_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/prep_fixture.h"
#include "hydraulics/section/section_fixture.h"
#include "input/network_decks.h"

namespace corvala {
namespace {

using testing::Report;
using testing::reports;

constexpr int32_t kName = 7;

class PrepGeometry : public testing::PrepFixture {
 protected:
  // Link 1 (name 7) of n rectangular sections 20 ft wide, bed at 100 ft, stage 104 ft,
  // 400 cfs, n = 0.03, at the given river miles; reaches from the miles.
  Model& setup_link(const std::vector<float>& miles, int32_t isedi = 1) {
    Model& m = setup();
    m.LINKS = 1;
    m.ISEDI = isedi;
    m.LNKNAM(1) = kName;
    m.II(1) = static_cast<int32_t>(miles.size());
    for (int32_t I = 1; I <= m.II(1); ++I) {
      testing::set_net_section(m, I, 1, testing::rectangle(20, 10, 100), miles[I - 1]);
      m.NSEC(I, 1) = I;
      m.FFACT(I, 1) = 0.03f;
      m.D50R(I, 1) = m.D50P(I, 1) = 0.001f;
      m.Y(I, 1) = 104.0f;
      m.Q(I, 1) = 400.0f;
      if (I > 1) m.REACH(I - 1, 1) = std::fabs(miles[I - 1] - miles[I - 2]) * 5280.0f;
    }
    return m;
  }
};

// Every section: properties at the stage, SF = Q^2/K^2, the previous step equal to the
// initial state, the link marked wet.
TEST_F(PrepGeometry, InitialStateOfASoundLink) {
  Model& m = setup_link({1.0f, 1.1f, 1.2f});
  m.DRYBED(1) = 1;
  m.YP(2, 1) = 50.0f;
  check_section_geometry(m);
  EXPECT_EQ(m.DRYBED(1), 0);
  EXPECT_EQ(m.CURLINK, 1);
  EXPECT_TRUE(reports(out(kMainListing)).empty());
  for (int32_t I = 1; I <= 3; ++I) {
    EXPECT_FLOAT_EQ(m.AREA(I, 1), 80.0f);
    ASSERT_GT(m.RK(I, 1), 0.0f);
    EXPECT_FLOAT_EQ(m.SF(I, 1), 400.0f * 400.0f / (m.RK(I, 1) * m.RK(I, 1)));
    EXPECT_EQ(m.AREAP(I, 1), m.AREA(I, 1));
    EXPECT_EQ(m.YP(I, 1), m.Y(I, 1));
    EXPECT_EQ(m.DP(I, 1), m.D(I, 1));
    EXPECT_EQ(m.QP(I, 1), m.Q(I, 1));
    EXPECT_EQ(m.RKP(I, 1), m.RK(I, 1));
    EXPECT_EQ(m.RPKP(I, 1), m.RPK(I, 1));
  }
}

// The four checks in their order per section, with the link name and section index; the
// upstream end is not tested for 5 and 19, and 5 only with sediment routing on.
TEST_F(PrepGeometry, ErrorsSeventeenFourFiveNineteen) {
  for (int32_t isedi : {1, 0}) {
    SCOPED_TRACE(isedi);
    Model& m = setup_link({2.0f, 2.1f, 2.1f, 2.3f}, isedi);
    m.D50R(1, 1) = 0.0f;   // no bed material
    m.NSEC(2, 1) = -5;     // no cross-section record (and no geometry)
    m.NPOS(2, 1) = 0;      // -> 17; reach 2 of zero length -> 19
    m.FFACT(3, 1) = 0.0f;  // no roughness -> 4
    m.D50R(4, 1) = 0.0f;   // upstream end: not tested
    check_section_geometry(m);
    std::vector<Report> want;
    if (isedi == 1) want.push_back({2, 5, kName, 1, 0.0f});
    for (const Report& r : {Report{2, 17, kName, 2, 0.0f}, Report{2, 19, kName, 2, 0.0f},
                            Report{2, 4, kName, 3, 0.0f}})
      want.push_back(r);
    EXPECT_EQ(reports(out(kMainListing)), want);
    EXPECT_EQ(m.NERR, static_cast<int32_t>(want.size()));
    EXPECT_EQ(m.NWARN, 0);
  }
}

// A section without conveyance (no points, or no roughness) starts without friction slope
// instead of an infinite one, and nothing of the state is left infinite or NaN; a section
// with a record but no points is reported as warning 32.
TEST_F(PrepGeometry, NoConveyanceKeepsTheStateFinite) {
  Model& m = setup_link({1.0f, 1.1f, 1.2f});
  m.NPOS(2, 1) = 0;
  m.BOTBRA(2, 1, 1) = 0.0f;
  m.FFACT(3, 1) = 0.0f;
  check_section_geometry(m);
  const std::string listing = out(kMainListing);
  EXPECT_NE(listing.find("WARNING NO. 32 IT=  0 ID1=    7 ID2=    2"), std::string::npos)
      << listing;
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_EQ(reports(listing),
            (std::vector<Report>{{1, 32, kName, 2, 0.0f}, {2, 4, kName, 3, 0.0f}}));
  for (int32_t I = 1; I <= 3; ++I) {
    for (float v :
         {m.SF(I, 1), m.RK(I, 1), m.RKP(I, 1), m.RPK(I, 1), m.VEL(I, 1), m.AREA(I, 1), m.RH(I, 1)})
      EXPECT_TRUE(std::isfinite(v)) << I;
    if (I < 3) {
      EXPECT_TRUE(std::isfinite(m.VELP(I, 1))) << I;
    }
  }
  EXPECT_EQ(m.SF(2, 1), 0.0f);
  EXPECT_EQ(m.SF(3, 1), 0.0f);
  EXPECT_EQ(m.RK(2, 1), 0.0f);
}

// The ranges of the check table over every section; the reach below the upstream end only.
TEST_F(PrepGeometry, RangesOfThePhysicalData) {
  Model& m = setup_link({1.0f, 1.1f, 1.3f, 1.35f});
  m.REACH(4, 1) = 99999.0f;  // the upstream end's repeated reach does not count
  m.TALWEG(3, 1) = 95.0f;
  m.FFACT(2, 1) = 0.05f;
  m.D50P(4, 1) = 0.002f;
  const PhysicalRanges r = check_section_geometry(m);
  EXPECT_FLOAT_EQ(r.talweg_min, 95.0f);
  EXPECT_FLOAT_EQ(r.talweg_max, 100.0f);
  EXPECT_FLOAT_EQ(r.friction_min, 0.03f);
  EXPECT_FLOAT_EQ(r.friction_max, 0.05f);
  EXPECT_FLOAT_EQ(r.d50_min, 0.001f);
  EXPECT_FLOAT_EQ(r.d50_max, 0.002f);
  EXPECT_EQ(r.acf_min, 0.0f);
  EXPECT_EQ(r.acf_max, 0.0f);
  EXPECT_NEAR(r.reach_min, 264.0f, 0.01f);
  EXPECT_NEAR(r.reach_max, 1056.0f, 0.01f);
}

// A link of the full 300 sections: the reach of its upstream end has no cell and is not read.
TEST_F(PrepGeometry, FullLengthLink) {
  std::vector<float> miles(300);
  for (int k = 0; k < 300; ++k) miles[k] = 0.1f * static_cast<float>(k);
  Model& m = setup_link(miles);
  const PhysicalRanges r = check_section_geometry(m);
  EXPECT_TRUE(reports(out(kMainListing)).empty());
  EXPECT_GT(r.reach_min, 500.0f);
  EXPECT_GT(m.SF(300, 1), 0.0f);
}

}  // namespace
}  // namespace corvala
