// A tributary of the example river that runs dry: its discharge series (series 1, node 1) at zero,
// at the day-5 or the day-20 record or at every record. The water-surface modes and the steady mode
// give a sound low-flow profile; the unsteady network modes, which cannot carry a dry link, stop
// naming the node, the series and the time; a record that brings the tributary's sediment without
// its water stops at the record. Judged from the printed tables: the water balance at the junction,
// subcritical flow on the mild tributaries, a water surface that rises upstream, no overflowed
// field; the inputs are left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace col = testing::print_column;
using testing::CaseRun;
using testing::has;

const std::string kRiver = "../../examples/river";
const std::string kMode = "CT     0       0       4       0       1       0       0";

std::string example_file(const std::string& name) {
  return testing::read_text(
      (std::filesystem::path(CORVALA_SOURCE_DIR) / "examples" / "river" / name).string());
}

// The boundary records whose series 1 and 2 (discharge and load of node 1) are replaced by `q` and
// `load` (F8.2 fields): the record at `time` ("5.0"), or every record when empty.
testing::DeckEdits dry_records(const std::string& time, const std::string& q,
                               const std::string& load) {
  testing::DeckEdits edits;
  for (const std::string& l : testing::lines_of(example_file("river.hyd"))) {
    if (l.rfind("BD", 0) != 0 ||
        (!time.empty() && l.substr(2, 6) != std::string(6 - time.size(), ' ') + time))
      continue;
    edits.push_back({l, l.substr(0, 16) + q + load + l.substr(32)});
  }
  return edits;
}

// The edits with the hydraulic mode of the control card set to `mode`.
testing::DeckEdits in_mode(testing::DeckEdits edits, int mode) {
  std::string ct = kMode;
  ct[23] = static_cast<char>('0' + mode);
  edits.push_back({kMode, ct});
  return edits;
}

CaseRun run_river(const testing::DeckEdits& edits, int release) {
  return testing::run_edited(kRiver, edits, release, "river.hyd");
}

// Every input as the user gave it: the edited main deck and the example's other files.
void inputs_kept(const CaseRun& r, const testing::DeckEdits& edits) {
  std::string hyd = example_file("river.hyd");
  for (const auto& [from, to] : edits) hyd.replace(hyd.find(from), from.size(), to);
  EXPECT_EQ(r.file("river.hyd"), hyd);
  for (const char* f : {"corv.dat", "river.lst", "river.sed", "river.sus", "river.lat"})
    EXPECT_EQ(r.file(f), example_file(f)) << f;
}

// Error 88 is listed with these places and value.
bool listed(const CaseRun& r, const std::string& where) {
  for (const std::string& l : testing::lines_of(r.file("river.out")))
    if (has(l, "ERROR NO. 88 IT=") && has(l, where)) return true;
  return false;
}

// Discharge, stage, velocity and hydraulic radius of link L, section I of a table.
struct Cell {
  double q, y, v, rh;
};
Cell cell(const testing::PrintTable& t, int L, int I) {
  for (const testing::PrintRow& r : t.rows)
    if (r.link() == L && r.sec() == I)
      return {r[col::kDischarge], r[col::kStage], r[col::kVelocity], r[col::kHydraulicRadius]};
  ADD_FAILURE() << "no row for link " << L << " section " << I;
  return {};
}

// A printed table is sound: every field a number; on the mild tributaries (links 1 and 2, slope
// about 0.0005) the flow subcritical (V^2 below g times the hydraulic radius, a wide channel's
// depth) and the water surface rising upstream wherever water flows; at node 3 the two tributaries'
// discharges make the main stem's (its lateral inflow joins lower down).
void sound_table(const testing::PrintTable& t) {
  SCOPED_TRACE("table at " + std::to_string(t.time));
  ASSERT_EQ(t.rows.size(), 21u);
  for (const testing::PrintRow& r : t.rows)
    EXPECT_EQ(r.line.find("**"), std::string::npos) << r.line;
  const int sections[] = {0, 5, 4};
  for (int L = 1; L <= 2; ++L)
    for (int I = 1; I <= sections[L]; ++I) {
      const Cell c = cell(t, L, I);
      EXPECT_LE(c.v * c.v, 32.2 * c.rh) << "link " << L << " section " << I;
      if (I > 1 && c.q > 0.0) {
        EXPECT_GE(c.y, cell(t, L, I - 1).y - 0.001) << "link " << L << " section " << I;
      }
    }
  EXPECT_NEAR(cell(t, 1, 1).q + cell(t, 2, 1).q, cell(t, 3, 6).q, 0.011);
}

using ReleaseAndMode = std::tuple<int, int>;
class DryTributary : public ::testing::TestWithParam<ReleaseAndMode> {};
INSTANTIATE_TEST_SUITE_P(ProgramsAndModes, DryTributary,
                         ::testing::Combine(::testing::Values(38, 36), ::testing::Values(4, 3)));

// Tributary 1 dry at day 5 (back to 3400 cfs by day 10) or at day 20 (2200 cfs by day 25): the
// sections left shallow or at their bed by the dry spell follow the returning flow instead of
// staying held at an old stage, so every table is sound, and the envelopes and the point series
// hold numbers.
TEST_P(DryTributary, WaterSurfaceModesFollowTheReturningFlow) {
  const auto [release, mode] = GetParam();
  for (const char* day : {"5.0", "20.0"}) {
    SCOPED_TRACE(std::string("dry at day ") + day);
    const testing::DeckEdits edits = in_mode(dry_records(day, "    0.00", "    0.00"), mode);
    const CaseRun r = run_river(edits, release);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999"));
    const std::vector<testing::PrintTable> tables = testing::print_tables(r.file("river.out"));
    ASSERT_EQ(tables.size(), 4u);
    for (const testing::PrintTable& t : tables) sound_table(t);
    for (const char* f : {"envelope.out", "point_link3.out", "point_outlet.out"})
      EXPECT_EQ(r.file(f).find("**"), std::string::npos) << f << "\n" << r.file(f);
    inputs_kept(r, edits);
  }
}

class DryTributaryNetwork : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Programs, DryTributaryNetwork, ::testing::Values(38, 36));

// Tributary 1 dry for the whole run. The steady mode holds its upstream node and carries the other
// tributary alone (the dry link at most the 0.01 cfs of the printed resolution); the unsteady modes
// stop 1984 with error 88 naming node 1, series 1 and the pass's time, and say so on the console.
TEST_P(DryTributaryNetwork, SteadyModeCarriesItUnsteadyModesNameTheNode) {
  const int release = GetParam();
  const testing::DeckEdits dry = dry_records("", "    0.00", "    0.00");
  {
    const testing::DeckEdits edits = in_mode(dry, 2);
    const CaseRun r = run_river(edits, release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<testing::PrintTable> tables = testing::print_tables(r.file("river.out"));
    ASSERT_EQ(tables.size(), 4u);
    for (const testing::PrintTable& t : tables) {
      sound_table(t);
      for (int I = 1; I <= 5; ++I) EXPECT_LE(std::fabs(cell(t, 1, I).q), 0.01);
    }
    inputs_kept(r, edits);
  }
  for (const int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    const testing::DeckEdits edits = in_mode(dry, mode);
    const CaseRun r = run_river(edits, release);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1984")) << r.console;
    EXPECT_TRUE(has(r.console, "node 1 brings 0 cfs from its series 1 at time ")) << r.console;
    EXPECT_TRUE(listed(r, "ID1=    1 ID2=    1 PARAM="));
    EXPECT_FALSE(has(r.file("river.out"), "END OF SIMULATION"));
    inputs_kept(r, edits);
  }
}

// The day-5 record gives tributary 1 its load of 380 tons a day with no water, or with a trickle of
// 0.05 cfs: the sediment would be nearly all of the inflow's weight. The run stops at the record,
// naming node 1, its series 1 and the time 5, before any pass uses it.
TEST_P(DryTributaryNetwork, LoadWithoutWaterStopsAtTheRecord) {
  const int release = GetParam();
  for (const char* q : {"    0.00", "    0.05"}) {
    SCOPED_TRACE(q);
    const testing::DeckEdits edits = dry_records("5.0", q, "  380.00");
    const CaseRun r = run_river(edits, release);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.console, "STOP 1")) << r.console;
    EXPECT_TRUE(has(r.console,
                    "(time 5) of the main deck \"river.hyd\": node 1 brings a "
                    "sediment load of 380 tons per day (series 2)"))
        << r.console;
    EXPECT_TRUE(listed(r, "ID1=    1 ID2=    1 PARAM=     5.000000000"));
    EXPECT_FALSE(has(r.file("river.out"), "END OF SIMULATION"));
    inputs_kept(r, edits);
  }
}

}  // namespace
}  // namespace corvala
