// The routing frame of one link: the sub-steps share the time step, so the sediment a link
// moves over a step does not depend on the number of sub-steps; the conveyance table's layout
// for any number of tubes.
#include "sediment/routing/sedrout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "hydraulics/section/datatr.h"
#include "state/model.h"
#include "support/case_run.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;

struct Moved {
  std::vector<float> out, bed, in, load;
  float dtsed = 0.0f;
};

// Link 3 of the Y network (eleven sections, three tubes, four classes) routed in the first
// sediment step with NSUBST sub-steps and a known inflow; `set` changes the model before.
Moved route_link3(int32_t nsubst, const std::function<void(Model&)>& set = {}) {
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "sed_y", dir,
           fs::copy_options::recursive);
  EXPECT_EQ(chdir(dir.c_str()), 0);
  ModelPtr mp = new_model();
  Model& m = *mp;
  textio::UnitTable io;
  std::ostringstream console;
  io.set_console(console);
  m.release = Release::v38;
  m.io = &io;
  start_up(m);
  read_main_deck(m);
  prepare_model(m);
  EXPECT_EQ(m.NERR, 0);
  m.IT = 2;
  m.CURLINK = 3;
  m.NSECW = m.II(3);
  DATATR(m, +1);
  for (int32_t t = 1; t <= 3; ++t)
    for (int32_t k = 1; k <= 4; ++k) m.SEDIN(t, k, 3) = 100.0f * static_cast<float>(t + k);
  m.NSUBST = nsubst;
  if (set) set(m);
  SEDROUT(m);
  Moved r;
  r.dtsed = m.DTSED;
  for (int32_t I = 1; I <= m.II(3); ++I) r.load.push_back(m.QSTOT(I, 3));
  for (int32_t t = 1; t <= 3; ++t) {
    for (int32_t k = 1; k <= 4; ++k) {
      r.out.push_back(m.SEDOUT(t, k, 3));
      r.in.push_back(m.SEDIN(t, k, 3));
    }
    for (int32_t I = 1; I <= m.II(3); ++I) r.bed.push_back(m.BETUBE(I, 3, t));
  }
  io.close_all();
  return r;
}

// One step with 1 and with 4 sub-steps moves the same sediment out of the link and changes
// the bed by the same amount, within the splitting error; the step length and the link's
// inflow are as before the sub-steps.
TEST(SubSteps, OneAndFourSubStepsMoveTheSameSediment) {
  const Moved one = route_link3(1);
  const Moved four = route_link3(4);
  ASSERT_EQ(one.out.size(), four.out.size());
  float total = 0.0f;
  for (std::size_t i = 0; i < one.out.size(); ++i) {
    EXPECT_NEAR(four.out[i], one.out[i], 0.01f * std::fabs(one.out[i]) + 1e-3f) << i;
    EXPECT_FLOAT_EQ(four.in[i], one.in[i]);
    total += one.out[i];
  }
  EXPECT_GT(total, 0.0f);
  for (std::size_t i = 0; i < one.bed.size(); ++i)
    EXPECT_NEAR(four.bed[i], one.bed[i], 0.01f * std::fabs(one.bed[i]) + 1e-5f) << i;
  // The load as a rate does not depend on the sub-steps either: each converts its share of
  // the volume over its share of the step.
  for (std::size_t i = 0; i < one.load.size(); ++i)
    EXPECT_NEAR(four.load[i], one.load[i], 0.01f * std::fabs(one.load[i])) << i;
  EXPECT_FLOAT_EQ(one.dtsed, 1.0f);
  EXPECT_FLOAT_EQ(four.dtsed, 1.0f);
}

// A continuity that takes the suspended storage from the bed exchange reads the coefficients
// the routing forms for the link, not whatever an earlier link or step left.
TEST(SubSteps, StorageFromTheExchangeReadsTheLinksOwnCoefficients) {
  auto route = [](float left) {
    return route_link3(1, [left](Model& m) {
      m.ICONFRM = 1;
      m.IPROC = 15;
      for (int32_t I = 1; I <= m.II(3); ++I)
        for (int32_t k = 1; k <= 4; ++k)
          for (int32_t t = 1; t <= 3; ++t) m.ACOF(I, 3, k, t) = m.BCOF(I, 3, k, t) = left;
    });
  };
  const Moved a = route(0.0f);
  const Moved b = route(1.0e4f);
  ASSERT_EQ(a.out.size(), b.out.size());
  for (std::size_t i = 0; i < a.out.size(); ++i) EXPECT_EQ(a.out[i], b.out[i]) << i;
  for (std::size_t i = 0; i < a.bed.size(); ++i) EXPECT_EQ(a.bed[i], b.bed[i]) << i;
}

// One heading column and one conveyance per tube; three tubes keep the long-standing table.
TEST(ConveyanceTable, OneColumnPerTube) {
  EXPECT_EQ(conveyance_heading(3),
            "(10X,'CONVEYANCE TABLE FOR INDIVIDUAL STREAM TUBES',/,5X,'STA.   STRM TUBE-1   "
            "STRM TUBE-2   STRM TUBE-3',/,/)");
  EXPECT_EQ(conveyance_row(3), "(5X,I4,3E14.7)");
  const std::array<float, 5> conv{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  struct Case {
    int32_t tubes;
    std::string heading, row;
  };
  const Case cases[] = {
      {1, "     STA.   STRM TUBE-1", "        7 0.1000000E+01"},
      {2, "     STA.   STRM TUBE-1   STRM TUBE-2", "        7 0.1000000E+01 0.2000000E+01"},
      {5, "     STA.   STRM TUBE-1   STRM TUBE-2   STRM TUBE-3   STRM TUBE-4   STRM TUBE-5",
       "        7 0.1000000E+01 0.2000000E+01 0.3000000E+01 0.4000000E+01 0.5000000E+01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tubes);
    const auto head = textio::format_record(conveyance_heading(c.tubes));
    ASSERT_EQ(head.size(), 4u);
    EXPECT_EQ(head[1], c.heading);
    const auto row =
        textio::format_record(conveyance_row(c.tubes), 7, textio::seq(conv.data(), c.tubes));
    ASSERT_EQ(row.size(), 1u);  // a whole section on one line
    EXPECT_EQ(row[0], c.row);
  }
}

}  // namespace
}  // namespace corvala
