// Width adjustment on the width_y network, whose main stem (link 3) is a trapezoid widening
// downstream from a 100 ft to a 300 ft bed, so that its load falls along the link and its
// banks win the width test. No deck switches the adjustment on: a run of the programs never
// moves a bank. Switched on in the state of the loaded link, the width test of one step flags
// the bank tubes, and the next step moves their banks by the sediment they gain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/main_deck.h"
#include "driver/prepare.h"
#include "driver/startup.h"
#include "hydraulics/section/datatr.h"
#include "sediment/routing/sedrout.h"
#include "state/model.h"
#include "support/case_run.h"
#include "textio/units.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::has;

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The network section numbers of the routing-table rows whose kind of change is `kind`.
std::multiset<int> rows_of_kind(const std::string& listing, const std::string& kind) {
  std::multiset<int> out;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    // (5X,I5,E10.2,F9.2,5X,A5,...): the kind sits in columns 35-39.
    if (line.size() >= 39 && line.compare(34, 5, kind) == 0)
      out.insert(std::stoi(line.substr(5, 5)));
  }
  return out;
}

// Every step of a run prints the routing tables (print-every-step on), under both programs:
// every section of every table changes its depth, none its width.
TEST(WidthAdjustment, RealInputNeverMovesABank) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const testing::CaseRun r = testing::run_case("width_y", release);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
    const std::string sed = r.file("sed.out");
    // 3.8 prints every step (8 steps, 3 links, 3 tubes, 2 sub-steps); 3.6 the first step and
    // the last print time.
    const int tables = count(sed, "SEDIMENT ROUTING RESULTS FOR STREAM TUBE NO.");
    EXPECT_EQ(tables, release == 38 ? 144 : 36);
    // Links 1 and 2 have 8 sections, link 3 has 11: 9 rows per table on average.
    EXPECT_EQ(rows_of_kind(sed, "DEPTH").size(), static_cast<std::size_t>(tables * 9));
    EXPECT_FALSE(has(sed, "WIDTH"));
  }
}

// The main stem of width_y loaded as the time loop loads it, with a known inflow per tube.
class ForcedWidth : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = testing::scratch_dir();
    fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "width_y", dir,
             fs::copy_options::recursive);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    io_.set_console(console_);
    Model& m = *mp_;
    m.release = Release::v38;
    m.io = &io_;
    start_up(m);
    read_main_deck(m);
    prepare_model(m);
    ASSERT_EQ(m.NERR, 0);
    m.CURLINK = kLink;
    m.NSECW = m.II(kLink);
    DATATR(m, +1);
    for (int32_t t = 1; t <= 3; ++t)
      for (int32_t k = 1; k <= 4; ++k) m.SEDIN(t, k, kLink) = 100.0f * static_cast<float>(t + k);
    m.NSUBST = 1;
  }

  std::string listing() {
    io_.close_all();
    std::ifstream in("sed.out");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static constexpr int32_t kLink = 3;
  ModelPtr mp_ = new_model();
  textio::UnitTable io_;
  std::ostringstream console_;
};

// Width test every second step (NMIN 2): it runs after step 4 and the bank tubes it flags
// take the bank path in step 5, where the routing table shows their change as "WIDTH"; the
// test is not due after step 5, so the flags are gone. Each bank moves by the imbalance of
// its tube: advance x face height x mean reach x (1 - POROS) = sediment gained.
TEST_F(ForcedWidth, FlaggedBankTubesMoveTheirBanksByTheSedimentTheyGain) {
  Model& m = *mp_;
  ASSERT_EQ(m.iso, 0);  // no suspended exchange in the imbalance
  m.NMIN = 2;
  for (int32_t it = 2; it <= 4; ++it) {
    m.MINSW = it == 4 ? 1 : 0;
    m.IT = it;
    SEDROUT(m);
  }
  const int32_t n = m.NSECW;
  std::vector<int32_t> flagged;
  std::vector<float> left_toe(n + 1), right_toe(n + 1);
  for (int32_t J = 1; J <= n; ++J) {
    EXPECT_EQ(m.ISWCW(J, 1) + m.ISWCW(J, 2) + m.ISWCW(J, 3), 0) << J;  // the load falls
    EXPECT_EQ(m.ISWCN(J, 2), 0) << J;
    EXPECT_EQ(m.ISWCN(J, 1), m.ISWCN(J, 3)) << J;
    if (m.ISWCN(J, 3) == 1) flagged.push_back(J);
    left_toe[J] = m.CROSLOC(J, 5);   // (20, bed): in tube 1
    right_toe[J] = m.CROSLOC(J, 6);  // (20 + bed width, bed): in tube 3
  }
  ASSERT_GE(flagged.size(), 2u);

  m.IT = 5;
  SEDROUT(m);
  for (int32_t J = 1; J <= n; ++J)
    for (int32_t t = 1; t <= m.nstube; ++t) {
      EXPECT_EQ(m.ISWCN(J, t), 0) << J;
      EXPECT_EQ(m.ISWCW(J, t), 0) << J;
    }

  // The state holds tube 3, routed last: its loads, bank changes and depths of step 5. A
  // flagged section whose load arriving is at least its capacity (it gains sediment) takes the
  // bank path; one whose capacity exceeds it changes its depth.
  const float solids = 1.0f - m.POROS;
  std::set<int> width_rows;
  int32_t banks = 0;
  for (int32_t J : flagged) {
    SCOPED_TRACE(J);
    width_rows.insert(n - J + 1);
    float gained = 0.0f, moved = 0.0f;
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      const float in = J == 1 ? m.SEDIN(3, k, kLink) : m.QBN(J - 1, k);
      gained += in - m.QBN(J, k) + m.QLT(J, 3, k);
      moved += in + m.QBN(J, k);
    }
    if (gained < 0.0f) {
      EXPECT_EQ(m.CROSLOC(J, 6), right_toe[J]);
      continue;
    }
    ++banks;
    const int32_t up = std::max(J - 1, 1), down = std::min(J + 1, n);
    const float dx_down = J == n ? m.STA(J) - m.STA(J - 1) : m.STA(J + 1) - m.STA(J);
    const float dx_up = J == 1 ? m.STA(2) - m.STA(1) : m.STA(J) - m.STA(J - 1);
    const float face = (2.0f * m.HYDRAST(J, 3) + m.HYDRAST(up, 3) + m.HYDRAST(down, 3)) / 4.0f;
    const float reach = (std::fabs(dx_down) + std::fabs(dx_up)) / 2.0f;
    const float advance = m.BE(J);
    EXPECT_NEAR(advance * face * reach * solids, gained, 1e-5f * moved);
    // The right bank came in by the advance.
    EXPECT_NEAR(m.CROSLOC(J, 6), right_toe[J] - advance, 1e-4f);
  }
  EXPECT_GE(banks, 1);
  // No bank of an unflagged section moved.
  for (int32_t J = 1; J <= n; ++J) {
    if (std::find(flagged.begin(), flagged.end(), J) != flagged.end()) continue;
    EXPECT_EQ(m.CROSLOC(J, 5), left_toe[J]) << J;
    EXPECT_EQ(m.CROSLOC(J, 6), right_toe[J]) << J;
  }

  // Only step 5 could print "WIDTH": the rows of the flagged sections, in the tables of
  // tubes 1 and 3.
  const std::multiset<int> rows = rows_of_kind(listing(), "WIDTH");
  std::multiset<int> expected;
  for (int N : width_rows) expected.insert({N, N});
  EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace corvala
