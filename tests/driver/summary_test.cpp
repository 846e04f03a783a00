#include "driver/summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/prep_fixture.h"
#include "textio/stop.h"

namespace corvala {
namespace {

using testing::records_of;

std::string rstrip(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& r : records_of(text)) out.push_back(rstrip(r));
  return out;
}

class PrepSummary : public testing::PrepFixture {
 protected:
  // Counts and switches of a small run: 3 tubes, steady flow, sediment routing, iso = 1,
  // formula 9, 30 days, active layer 50.
  Model& setup_run(int32_t links = 2) {
    Model& m = setup();
    m.LINKS = links;
    m.NODES = links + 1;
    for (int32_t L = 1; L <= links; ++L) {
      m.II(L) = L + 2;
      m.MU(L) = L;
      m.MD(L) = L + 1;
    }
    m.nstube = 3;
    m.iunst = 2;
    m.ISEDI = 1;
    m.iso = 1;
    m.ised = 9;
    m.TEND = 30.0f;
    m.UPD = 1.0f;
    m.tnalt = 50.0f;
    m.NITOUT = 4;
    m.NTEXT = 2;
    return m;
  }
};

// The check table in the deck's length unit (a metric deck here); the roughness row as it
// stands; the two last rows fixed.
TEST_F(PrepSummary, PhysicalDataTable) {
  Model& m = setup();
  m.UFAC = 0.3048f;
  PhysicalRanges r;
  r.talweg_min = 100.0f;
  r.talweg_max = 150.0f;
  r.friction_min = 0.025f;
  r.friction_max = 0.04f;
  r.d50_min = 0.001f;
  r.d50_max = 0.01f;
  r.acf_min = r.acf_max = 0.0f;
  r.reach_min = 500.0f;
  r.reach_max = 2000.0f;
  write_physical_data_table(m, r);
  const auto l = lines(out(kMainListing));
  ASSERT_EQ(l.size(), 5u + 2u + 1u + 7u + 4u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(l[k], "");
  const std::string pad49(49, ' ');
  EXPECT_EQ(l[5], std::string(29, ' ') + "PHYSICAL DATA CHECKS:         MINIMUM   MAXIMUM");
  EXPECT_EQ(l[6], std::string(29, ' ') + std::string(21, '-') + std::string(9, ' ') +
                      "-------   -------");
  EXPECT_EQ(l[8], pad49 + "TALWEG:     30.5      45.7");
  EXPECT_EQ(l[9], pad49 + "FRICTION:  0.250E-01 0.400E-01");
  EXPECT_EQ(l[12], pad49 + "REACH:      152.      610.");
  EXPECT_EQ(l[13], pad49 + "CR. ELEV.: 0.305E+04-0.305E+04");
  EXPECT_EQ(l[14], pad49 + "CR. WIDTH: 0.305E+05-0.305E+05");
}

// The summary line with both counts; errors stop the run with 1000 right after it,
// warnings alone do not, and the parameter headers follow.
TEST_F(PrepSummary, SummaryStopsOnErrorsOnly) {
  {
    Model& m = setup_run();
    m.NERR = 0;
    m.NWARN = 3;
    m.ISEDPR = 1;
    m.ICONPR = 1;
    finish_preparation(m);
    const auto l = lines(out(kMainListing));
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[4], "         PREPARATORY OPERATIONS COMPLETED WITH    0 ERRORS AND    3 WARNINGS");
    EXPECT_EQ(l[5], std::string(9, ' ') + std::string(70, '.'));
    EXPECT_EQ(l[6], "PARMETER READ");
    EXPECT_EQ(l[7], "nstube,iunst,isedi,iso,ised,ttend,tnal");
    EXPECT_EQ(l[8], "   3   2   1   1   9     30.   50.00");
    EXPECT_EQ(lines(out(kSedimentListing)), (std::vector<std::string>{l[7], l[8]}));
    EXPECT_EQ(lines(out(kConcentrationFile)),
              (std::vector<std::string>{l[7], l[8], "    4    2    3    4"}));
  }
  {
    Model& m = setup_run();
    m.NERR = 1;
    try {
      finish_preparation(m);
      ADD_FAILURE() << "no stop";
    } catch (const textio::StopRun& s) {
      EXPECT_EQ(s.code, 1000);
    }
    const std::string listing = out(kMainListing);
    EXPECT_NE(listing.find("COMPLETED WITH    1 ERRORS AND    0 WARNINGS"), std::string::npos);
    EXPECT_EQ(listing.find("PARMETER"), std::string::npos);
  }
}

// Sediment listing and concentration file only when asked for; more than ten links carry
// the section counts on to a second record of the concentration file.
TEST_F(PrepSummary, ParameterHeadersOfTheOtherFiles) {
  Model& m = setup_run(12);
  m.ISEDPR = 0;
  m.ICONPR = 1;
  finish_preparation(m);
  EXPECT_EQ(out(kSedimentListing), "");
  const auto c = lines(out(kConcentrationFile));
  ASSERT_EQ(c.size(), 4u);
  EXPECT_EQ(c[2], "    4   12    3    4    5    6    7    8    9   10   11   12");
  EXPECT_EQ(c[3], "   13   14");

  Model& n = setup_run();
  n.iso = 0;
  n.ICONPR = 1;
  finish_preparation(n);
  EXPECT_EQ(out(kConcentrationFile), "");
}

// Each node takes the stage of the last link end assigned to it, links in order; an end
// that names no node is passed over. The ramp and iteration counters start at 0.
TEST_F(PrepSummary, NodeStagesAndCounters) {
  Model& m = setup_run(3);
  m.MU(3) = 2;  // link 3 leaves node 2 too: its upstream stage wins at node 2
  m.MD(3) = 0;  // and its downstream end names no node
  for (int32_t L = 1; L <= 3; ++L) {
    m.Y(1, L) = 100.0f + static_cast<float>(L);
    m.Y(m.II(L), L) = 200.0f + static_cast<float>(L);
  }
  m.IDTCNT = m.IDTSTG = m.ITUNS = m.IDTRPT = 5;
  finish_preparation(m);
  EXPECT_EQ(m.YN(1), 201.0f);
  EXPECT_EQ(m.YN(2), 203.0f);
  EXPECT_EQ(m.YN(3), 102.0f);
  EXPECT_EQ(m.IDTCNT, 0);
  EXPECT_EQ(m.IDTSTG, 0);
  EXPECT_EQ(m.ITUNS, 0);
  EXPECT_EQ(m.IDTRPT, 0);
  EXPECT_EQ(m.DQTHR, 1.0f);
}

// The stored viscosities become ft2/s over 32..103 F.
TEST(PrepViscosity, TableScaled) {
  ModelPtr p = new_model();
  Model& m = *p;
  textio::UnitTable io;
  io.set_memory_only(true);
  io.open_memory(kMainListing);
  m.io = &io;
  m.UPD = 1.0f;
  finish_preparation(m);
  EXPECT_FLOAT_EQ(m.VISC(1), 1.92e-5f);
  EXPECT_FLOAT_EQ(m.VISC(43), 0.999e-5f);
  EXPECT_FLOAT_EQ(m.VISC(72), 0.716e-5f);
  EXPECT_EQ(m.TF(1), 32.0f);
  EXPECT_EQ(m.TF(72), 103.0f);
}

// The cross-section listing's header, written before the cross sections when asked for.
TEST_F(PrepSummary, SectionListingHeader) {
  Model& m = setup_run();
  m.IXSPR = 0;
  write_section_listing_header(m);
  EXPECT_EQ(out(kSectionListing), "");
  m.IXSPR = 1;
  write_section_listing_header(m);
  EXPECT_EQ(lines(out(kSectionListing)),
            (std::vector<std::string>{"nstube,iunst,isedi,iso,ised,ttend,tnal",
                                      "   3   2   1   1   9     30.   50.00", "    4    2"}));
}

}  // namespace
}  // namespace corvala
