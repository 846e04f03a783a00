// The bed of an irregular reservoir at three bed steps (0.25, 0.05 and 0.02 day; decks from
// reservoir_step_decks.py: 41 valley sections of their own shapes, the pool held at 120 ft,
// 18,000 t/d of silt and sand, 60 days). With one stream tube the beds settle as the step
// shrinks. With three tubes of equal discharge each tube moves its own points by its own
// change, so a point that deepens draws its tube's flow onto itself and deepens further; the
// bed moving down the lateral slope between the tubes holds most of that, and the slope limit
// of the angle of repose the rest where points stand close. The channel points of these
// sections stand 100 ft and more apart, where that slope allows deep slots: what stays is
// listed (warning 36).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

const char* const kSteps[] = {"reservoir_step_a", "reservoir_step_b", "reservoir_step_c"};

struct EndBed {
  std::map<int, double> lowest;   // cross section -> its lowest point at the last print time
  std::map<int, double> notches;  // cross section -> its deepest point below the lower of its
                                  // two neighbours
  double notch = 0.0;             // the deepest of them
};

EndBed end_bed(const CaseRun& r) {
  EXPECT_EQ(r.status, 0) << r.console;
  EndBed bed;
  const auto blocks = testing::section_blocks(r.file("geometry.out"));
  if (blocks.empty()) {
    ADD_FAILURE() << "no geometry block";
    return bed;
  }
  for (const auto& [n, shape] : blocks.back().sections) {
    double low = 1e30, notch = 0.0;
    for (std::size_t i = 0; i < shape.size(); ++i) {
      low = std::min(low, shape[i].first);
      if (i == 0 || i + 1 == shape.size()) continue;
      const double side = std::min(shape[i - 1].first, shape[i + 1].first);
      notch = std::max(notch, side - shape[i].first);
    }
    bed.lowest[n] = low;
    bed.notches[n] = notch;
    bed.notch = std::max(bed.notch, notch);
  }
  return bed;
}

// The largest difference of the lowest points of the sections of two runs.
double largest_gap(const EndBed& a, const EndBed& b) {
  EXPECT_EQ(a.lowest.size(), 41u);
  EXPECT_EQ(a.lowest.size(), b.lowest.size());
  double gap = 0.0;
  for (const auto& [n, z] : a.lowest) {
    const auto other = b.lowest.find(n);
    if (other != b.lowest.end()) gap = std::max(gap, std::fabs(z - other->second));
  }
  return gap;
}

TEST(IrregularReservoir, OneTubeBedSettlesAsTheStepShrinks) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const EndBed a = end_bed(testing::run_case(kSteps[0], release));
    const EndBed b = end_bed(testing::run_case(kSteps[1], release));
    const EndBed c = end_bed(testing::run_case(kSteps[2], release));
    const double coarse = largest_gap(a, b), fine = largest_gap(b, c);
    EXPECT_LT(coarse, 1.5);
    EXPECT_LT(fine, 0.5);
    EXPECT_LT(fine, coarse);
    // The channel keeps its shape: its deepest point stays within 2 ft of the points beside it
    // (the decks set it 1 ft below the lower of them).
    EXPECT_LT(std::max({a.notch, b.notch, c.notch}), 2.0);
  }
}

// The same decks on three stream tubes at 0.05 and 0.02 day: the bed moving across the tubes
// down the slope between them keeps every point within 6 ft of the lower of the points beside
// it (the tubes alone cut single-point slots 17.6 and 19.2 ft deep, within the repose slope
// over the 100 ft and more to their neighbours).
TEST(IrregularReservoir, ThreeTubesCutNoDeepSlots) {
  const testing::DeckEdits three = {{"NT  1.00", "NT  3.00"}};
  const EndBed b = end_bed(testing::run_edited(kSteps[1], three, 38, "sed.dat"));
  const EndBed c = end_bed(testing::run_edited(kSteps[2], three, 38, "sed.dat"));
  EXPECT_LT(std::max(b.notch, c.notch), 6.0);
}

// The slots are listed (warning 36) once per section at the end of the run, with the deepest the
// point stood below its neighbours: the section of the deepest slot of the last print is among
// them with about that depth, and the one-tube beds, which keep their channel, list none.
TEST(IrregularReservoir, SlotsCutByTheTubesAreListedOncePerSection) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun one = testing::run_case(kSteps[0], release);
    EXPECT_TRUE(testing::warnings(one.file("main.out"), 36).empty());

    const CaseRun three =
        testing::run_edited(kSteps[0], {{"NT  1.00", "NT  3.00"}}, release, "sed.dat");
    const EndBed bed = end_bed(three);
    const auto slots = testing::warnings(three.file("main.out"), 36);
    std::map<int, double> listed;  // cross section (100 + network section) -> PARAM
    for (const auto& w : slots) {
      EXPECT_EQ(w.id1, 1);
      EXPECT_TRUE(listed.emplace(100 + w.id2, w.param).second) << "section listed twice";
    }
    // Every section whose end bed holds a slot of 4 ft or more is listed, at least 2 ft deep
    // (the cut that makes a slot). Its end depth may differ from the listed one where its
    // neighbours moved after the cut.
    int deep = 0;
    for (const auto& [n, notch] : bed.notches) {
      if (notch < 4.0) continue;
      ++deep;
      SCOPED_TRACE(n);
      ASSERT_TRUE(listed.count(n));
      EXPECT_GE(listed[n], 2.0);
    }
    EXPECT_GT(deep, 0);
    // The deepest slot of the end bed is listed at about its depth.
    const auto deepest =
        std::max_element(bed.notches.begin(), bed.notches.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_TRUE(listed.count(deepest->first));
    EXPECT_NEAR(listed[deepest->first], deepest->second, 0.2 * deepest->second);
  }
}

}  // namespace
}  // namespace corvala
