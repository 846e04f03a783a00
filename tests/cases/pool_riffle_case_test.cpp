// The example river cut into 300 sections per link on a pool-and-riffle bed (ws_pool_riffle,
// pool_riffle_decks.py): the water-surface profile turns critical every few sections, and every
// control starts a walk upstream. At print level 0 the walks are run after the downstream march,
// the last first; at print level 1 each runs when it is due (its steps may write to the
// listing). Both programs must give the same profiles both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala::testing {
namespace {

// True when every line of `part` stands in `whole`, in the same order.
bool is_subsequence(const std::string& part, const std::string& whole) {
  const std::vector<std::string> a = lines_of(part), b = lines_of(whole);
  std::size_t j = 0;
  for (const std::string& line : a) {
    while (j < b.size() && b[j] != line) ++j;
    if (j == b.size()) return false;
    ++j;
  }
  return true;
}

TEST(PoolRiffleCase, WalksAfterTheMarchGiveTheProfilesOfWalksWhenDue) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun after = run_case("ws_pool_riffle", release);
    const CaseRun due =
        run_edited("ws_pool_riffle", {{"PL  0.00", "PL  1.00"}}, release, "river.sed");
    ASSERT_EQ(after.status, 0) << after.console;
    ASSERT_EQ(due.status, 0) << due.console;
    ASSERT_TRUE(has(after.console, "STOP 9999"));
    // Highest stages, the point series and the water-depth file do not depend on the print
    // level; the main listing at level 1 adds the profiles of every call to what level 0 lists
    // (the flow tables at the print times, the warnings on reach lengths).
    for (const char* f : {"envelope.out", "point_link3.out", "point_outlet.out", "ws_depth.out"}) {
      ASSERT_TRUE(after.has(f)) << f;
      EXPECT_EQ(after.file(f), due.file(f)) << f;
    }
    EXPECT_TRUE(has(due.file("river.out"), "RESULTS OF BACKWATER COMPUTATIONS"));
    EXPECT_TRUE(is_subsequence(after.file("river.out"), due.file("river.out")));
  }
}

// Two coincident points in the cross section at the ends of links 1, 2 and 3: every evaluation
// with them under water notes them on the main listing. The walks then run when due at every
// print level, so that the listing notes every evaluation the walks make (run after the march,
// the walks that later ones overtake would make none).
TEST(PoolRiffleCase, CoincidentPointsKeepEveryNoteOfTheWalks) {
  const DeckEdits repeated = {{"110.16  363.50", "110.00  333.50"}};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun level0 = run_edited("ws_pool_riffle", repeated, release, "river.hyd");
    const std::string due_dir = scratch_dir();
    std::filesystem::copy(level0.dir, due_dir, std::filesystem::copy_options::recursive);
    std::string sed = level0.file("river.sed");
    sed.replace(sed.find("PL  0.00"), 8, "PL  1.00");
    write_file(due_dir, "river.sed", sed);
    const CaseRun level1 = run_in(due_dir, release);
    ASSERT_EQ(level0.status, 0) << level0.console;
    ASSERT_EQ(level1.status, 0) << level1.console;
    const auto notes = [](const CaseRun& r) {
      int n = 0;
      for (const std::string& line : lines_of(r.file("river.out")))
        n += has(line, "point repeated");
      return n;
    };
    EXPECT_GT(notes(level0), 0);
    EXPECT_EQ(notes(level0), notes(level1));
    EXPECT_EQ(level0.file("envelope.out"), level1.file("envelope.out"));
  }
}

// The example river as shipped, sediment step and all, on a sawtooth bed of 300 sections per link
// (bed_pool_riffle, pool_riffle_decks.py), 0.01-day steps for 3 days. Release 3.6 once filled a
// pool of link 4 by 2.7 ft in its first steps; the upstream step into it found no stage (the
// raised bed's critical energy above what the reach below brought) and kept its last trial, 10 ft
// above the section below, which then drowned two miles of the link. A step that finds no stage
// takes the critical one (warning 80): no table of the main listing has neighbouring subcritical
// sections more than 2 ft of stage apart.
TEST(PoolRiffleBed, NoStepInASubcriticalWaterSurface) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = run_case("bed_pool_riffle", release);
    ASSERT_EQ(r.status, 0) << r.console;
    ASSERT_TRUE(has(r.console, "STOP 9999"));
    // Rows of the flow tables: link, section, station, stage, ..., FR2, concentration.
    int pairs = 0, link = 0, section = 0;
    double stage = 0.0, fr2 = 0.0, largest = 0.0;
    std::string where;
    for (const std::string& line : lines_of(r.file("river.out"))) {
      std::istringstream in(line);
      std::vector<std::string> f;
      for (std::string w; in >> w;) f.push_back(w);
      if (f.size() != 17 || f[2].find('.') == std::string::npos) {
        link = 0;
        continue;
      }
      const int L = std::stoi(f[0]), I = std::stoi(f[1]);
      const double s = std::stod(f[3]), q = std::stod(f[15]);
      if (L == link && I == section + 1 && q < 1.0 && fr2 < 1.0) {
        ++pairs;
        if (std::fabs(s - stage) > largest) {
          largest = std::fabs(s - stage);
          where = line;
        }
      }
      link = L;
      section = I;
      stage = s;
      fr2 = q;
    }
    EXPECT_GT(pairs, 1000);
    EXPECT_LT(largest, 2.0) << where;
  }
}

}  // namespace
}  // namespace corvala::testing
