// The bundled example's boundary records, read over the whole run after its preparation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "hydraulics/network/inflow.h"
#include "state/file_units.h"
#include "state/model.h"
#include "support/case_run.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;

TEST(ExampleInflow, HydrographsOverTheWholeRun) {
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "examples" / "river", dir, fs::copy_options::recursive);
  ASSERT_EQ(chdir(dir.c_str()), 0);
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
  ASSERT_EQ(m.NERR, 0);
  ASSERT_EQ(m.ILATIN, 1);
  textio::skip_comment(io, kMainDeck);  // as the time loop does before its first pass

  // Quarter-day steps over the 30 days: records every 5 days up to day 30, then every 10.
  for (int s = 0; s <= 120; ++s) {
    m.TTIME = 0.25f * static_cast<float>(s);
    INFLOW(m);
    if (s == 10) {  // day 2.5: halfway between the records of days 0 and 5
      EXPECT_FLOAT_EQ(m.QTR(1), 2300.0f);
      EXPECT_FLOAT_EQ(m.QTR(3), 1150.0f);
      EXPECT_FLOAT_EQ(m.QTR(5), 108.3f);
      EXPECT_FLOAT_EQ(m.RI(3, 3) * m.REACH(3, 3), 46.0f);  // the side channel, cfs
      EXPECT_FLOAT_EQ(m.TEMPI, 60.0f);
    }
  }
  EXPECT_EQ(m.TBND, 40.0f);
  EXPECT_FLOAT_EQ(m.QTR(1), 2000.0f);
  // Day 60 has no record after it: a run ending on day 30 takes its values there, one ending
  // after day 60 stops.
  m.TTIME = 60.0f;
  INFLOW(m);
  EXPECT_FLOAT_EQ(m.QTR(1), 2000.0f);
  EXPECT_TRUE(m.records_held);
  m.records_held = false;
  m.TEND = 61.0f;
  try {
    INFLOW(m);
    ADD_FAILURE() << "no stop";
  } catch (const textio::StopRun& s) {
    EXPECT_EQ(s.code, 777);
  }
  io.close_all();
}

}  // namespace
}  // namespace corvala
