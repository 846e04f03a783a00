// Beds a river can have, read from what the programs write (decks from tube_bed_decks.py):
// no point left below its neighbours past the slope submerged sand stands at, every wetted
// point of a section moving with a tube, and no section run dry under its flow in the
// water-surface modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

// The slope of the angle of repose (32 degrees), and what geometry.out's two decimals may add.
const double kRepose = std::tan(32.0 * 3.14159265358979 / 180.0);
constexpr double kPrinted = 0.011;  // ft

// The deepest a point of any section of any print stands below both its neighbours beyond
// what the repose slope over the run to each allows (0 when none does), with its place.
struct Excess {
  double depth = 0.0;
  double time = 0.0;
  int section = 0;
};
Excess past_repose(const std::string& geometry) {
  Excess worst;
  const auto blocks = testing::section_blocks(geometry);
  for (std::size_t b = 1; b < blocks.size(); ++b) {
    for (const auto& [n, s] : blocks[b].sections) {
      for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const double left = s[i].second - s[i - 1].second, right = s[i + 1].second - s[i].second;
        if (!(left > 0.0 && right > 0.0)) continue;  // a wall
        const double below = std::min(s[i - 1].first - s[i].first - kRepose * left,
                                      s[i + 1].first - s[i].first - kRepose * right);
        if (below > worst.depth) worst = {below, blocks[b].time, n};
      }
    }
  }
  return worst;
}

// Three tubes on a river of irregular sections over a year: at daily and at 6-hourly steps no
// wetted point ends a step below both its neighbours past the repose slope (the 6-hourly run
// cut one 1.9 ft past it before the bed step held the slopes; the daily run left one 0.33 ft
// past the slope to a bank the falling water had left dry).
TEST(ThreeTubeRiver, NoPointStandsBelowItsNeighboursPastTheReposeSlope) {
  for (int release : {38, 36}) {
    for (const char* folder : {"tube_river_day", "tube_river_6h"}) {
      SCOPED_TRACE(std::string(folder) + " " + std::to_string(release));
      const CaseRun r = testing::run_case(folder, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const auto blocks = testing::section_blocks(r.file("geometry.out"));
      ASSERT_EQ(blocks.size(), 5u);  // the deck and four prints
      const Excess e = past_repose(r.file("geometry.out"));
      EXPECT_LE(e.depth, kPrinted) << "section " << e.section << " at " << e.time;
    }
  }
}

// The largest difference between two runs' beds at one point, and at a section's lowest
// point, over the print times from print `first` on.
struct BedGap {
  double point = 0.0;
  double lowest = 0.0;
};
BedGap bed_gap(const CaseRun& a, const CaseRun& b, std::size_t blocks = 5, std::size_t first = 1) {
  BedGap g;
  const auto ba = testing::section_blocks(a.file("geometry.out"));
  const auto bb = testing::section_blocks(b.file("geometry.out"));
  EXPECT_EQ(ba.size(), blocks);  // the deck and the prints
  EXPECT_EQ(bb.size(), ba.size());
  for (std::size_t k = first; k < std::min(ba.size(), bb.size()); ++k) {
    EXPECT_EQ(ba[k].time, bb[k].time);
    EXPECT_EQ(ba[k].sections.size(), bb[k].sections.size());
    for (std::size_t n = 0; n < std::min(ba[k].sections.size(), bb[k].sections.size()); ++n) {
      const auto& pa = ba[k].sections[n].second;
      const auto& pb = bb[k].sections[n].second;
      EXPECT_EQ(pa.size(), pb.size());
      double la = 1e30, lb = 1e30;
      for (std::size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        g.point = std::max(g.point, std::fabs(pa[i].first - pb[i].first));
        la = std::min(la, pa[i].first);
        lb = std::min(lb, pb[i].first);
      }
      g.lowest = std::max(g.lowest, std::fabs(la - lb));
    }
  }
  return g;
}

// A river deck `name`_day and `name`_6h of `days` days run at daily, 6-hourly and 1.5-hourly
// steps (the 6-hourly deck edited).
struct StepRuns {
  CaseRun day, six, fine;
};
StepRuns step_runs(const std::string& name, const std::string& days, int release) {
  const testing::DeckEdits quarter = {
      {"TM    0.  " + days + "  0.2500", "TM    0.  " + days + "  0.0625"},
      {"DT 9999.  0.2500", "DT 9999.  0.0625"}};
  StepRuns r{testing::run_case(name + "_day", release), testing::run_case(name + "_6h", release),
             testing::run_edited(name + "_6h", quarter, release, "main.dat")};
  for (const CaseRun* c : {&r.day, &r.six, &r.fine}) EXPECT_EQ(c->status, 0) << c->console;
  return r;
}

// Three tubes over the river's year at daily, 6-hourly and 1.5-hourly steps: the bed moving
// across the tubes down the slope between them holds the middle tube, which in the spring
// flood carries a third of the flow over a tenth of the width, from scouring on into the
// channel, so the beds at the three steps stay within 5 ft of each other at every point (the
// tubes alone: 14.5 and 14.8 ft apart at a point). Measured: 3.40 ft between daily and
// 6-hourly steps, 4.71 ft between 6-hourly and 1.5-hourly at one point of day 273, the root
// mean square over every point of every print 0.95 and 1.05 ft. The largest gap depends on the
// order the tube boundaries would be taken in: handled one after another from the first tube
// the two figures were 3.62 and 2.89 ft, from the last 5.73 and 4.18, at the same root mean
// square. One tube, for scale: 3.35 ft between daily and 6-hourly steps, 1.14 ft between
// 6-hourly and 1.5-hourly.
TEST(ThreeTubeRiver, BedsAtThreeStepsStayWithinFiveFeet) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const StepRuns r = step_runs("tube_river", "365.00", release);
    const BedGap coarse = bed_gap(r.day, r.six), finer = bed_gap(r.six, r.fine);
    EXPECT_LT(coarse.point, 4.5);
    EXPECT_LT(finer.point, 5.0);
    EXPECT_LT(finer.lowest, 2.5);
  }
}

// A river of a main channel between floodplains through a flood season (tube_season_day and
// _6h, sections a mile apart), whose beds with one tube agree within 0.3 ft at daily and
// 6-hourly steps. With three tubes its season ends with the beds of daily and 6-hourly steps
// within 1.75 ft at every point (1.69 ft; 1.5 ft while the tube boundaries were taken one after
// another from the first tube; the tubes alone: 10.0 ft apart, six and eight
// sections slotted), no slot and no point past the repose slope at either step, and its beds
// at 6-hourly and 1.5-hourly steps within a foot and a half at every point of every print
// (the tubes alone: 11.8 ft). On the falling limb daily steps are still long for three tubes:
// a tube's day of change outgrows its active layer, which turns from all fine to all coarse
// from one day to the next, and at the print of day 100 the beds stand up to 1.70 ft from the
// 6-hourly bed.
TEST(ThreeTubeFloodSeason, BedsAgreeWithinAFootAndAHalfOnceTheStepSuitsOneTube) {
  const testing::DeckEdits one = {{"NT  3.00", "NT  1.00"}};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const StepRuns r = step_runs("tube_season", "150.00", release);
    const CaseRun day1 = testing::run_edited("tube_season_day", one, release, "sed.dat");
    const CaseRun six1 = testing::run_edited("tube_season_6h", one, release, "sed.dat");
    for (const CaseRun* c : {&day1, &six1}) ASSERT_EQ(c->status, 0) << c->console;
    EXPECT_LT(bed_gap(day1, six1, 4).point, 0.5);
    EXPECT_LT(bed_gap(r.day, r.six, 4, 3).point, 1.75);  // the season's end
    EXPECT_LT(bed_gap(r.six, r.fine, 4).point, 1.5);
    for (const CaseRun* c : {&r.day, &r.six}) {
      const Excess e = past_repose(c->file("geometry.out"));
      EXPECT_LE(e.depth, kPrinted) << "section " << e.section << " at " << e.time;
      EXPECT_TRUE(testing::warnings(c->file("main.out"), 36).empty());
    }
  }
}

// The same season with its sand of one class (0.25 to 0.5 mm), so that no active layer sorts
// it: three tubes at daily and 6-hourly steps agree within a foot and a half at every point of
// every print and cut no slot (the tubes alone: 4.8 ft apart, two and five sections slotted).
TEST(ThreeTubeFloodSeason, OneSandClassAgreesAtDailyStepsAtEveryPrint) {
  const testing::DeckEdits one_class = {
      {"NF  2.00", "NF  1.00"},
      {"SC 0.125    0.25\nSC  0.25    0.50", "SC  0.25    0.50"},
      {"BM    -1    0.00    0.40    1.00", "BM    -1    0.00    1.00"},
      {"TR    -1       1    0.00    0.40    1.00", "TR    -1       1    0.00    1.00"}};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun day = testing::run_edited("tube_season_day", one_class, release, "sed.dat");
    const CaseRun six = testing::run_edited("tube_season_6h", one_class, release, "sed.dat");
    for (const CaseRun* c : {&day, &six}) {
      ASSERT_EQ(c->status, 0) << c->console;
      EXPECT_TRUE(testing::warnings(c->file("main.out"), 36).empty());
    }
    EXPECT_LT(bed_gap(day, six, 4).point, 1.5);
  }
}

// Sand settling in a shallow pool of 390 ft between vertical walls (too slow to carry it, so
// every tube takes an equal share): one, three and five tubes lay the same layer on every
// wetted point of the section it settles in, the corners at the walls included.
TEST(WideRectangle, OneThreeAndFiveTubesDepositTheSameDepthAtEveryPoint) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    std::vector<std::vector<double>> deposits;
    for (const char* tubes : {"NT  1.00", "NT  3.00", "NT  5.00"}) {
      const CaseRun r = testing::run_edited("tube_box", {{"NT  1.00", tubes}}, release, "sed.dat");
      ASSERT_EQ(r.status, 0) << r.console;
      const auto blocks = testing::section_blocks(r.file("geometry.out"));
      ASSERT_EQ(blocks.size(), 2u);
      // The top section (its label negative, the link's last).
      const auto& start = blocks.front().sections.back().second;
      const auto& end = blocks.back().sections.back().second;
      ASSERT_EQ(start.size(), end.size());
      std::vector<double> d;
      for (std::size_t i = 1; i + 1 < start.size(); ++i) d.push_back(end[i].first - start[i].first);
      deposits.push_back(d);
    }
    const double layer = deposits[0][1];
    EXPECT_GT(layer, 0.1);
    for (std::size_t t = 0; t < deposits.size(); ++t) {
      SCOPED_TRACE(t);
      ASSERT_EQ(deposits[t].size(), 17u);  // the two corners and fifteen points between
      // The first point of each GR record after the first (points 5, 10 and 15 here) is
      // printed to the tenth.
      for (std::size_t i = 0; i < deposits[t].size(); ++i)
        EXPECT_NEAR(deposits[t][i], layer, (i + 1) % 5 == 0 ? 0.055 : 0.015) << "point " << i + 1;
    }
  }
}

// Clear water for ten days over a wide rectangle under uniform flow (tube_flume, 1950 ft between
// vertical walls, steps of a tenth of a day): the top section scours, and the scour runs down
// the reach, evenly across. Three and five tubes leave the bed of one tube at every point of
// every section (at daily steps the reach oscillated, one tube against another, by up to
// 0.2 ft).
TEST(WideRectangle, OneThreeAndFiveTubesScourTheSameUnderUniformFlow) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    std::vector<std::vector<double>> one;  // one tube: per section, the change of each point
    for (const char* tubes : {"NT  1.00", "NT  3.00", "NT  5.00"}) {
      SCOPED_TRACE(tubes);
      const CaseRun r =
          testing::run_edited("tube_flume", {{"NT  1.00", tubes}}, release, "sed.dat");
      ASSERT_EQ(r.status, 0) << r.console;
      const auto blocks = testing::section_blocks(r.file("geometry.out"));
      ASSERT_EQ(blocks.size(), 2u);
      const auto& start = blocks.front().sections;
      const auto& end = blocks.back().sections;
      ASSERT_EQ(start.size(), 11u);
      ASSERT_EQ(end.size(), 11u);
      std::vector<std::vector<double>> changes;
      for (std::size_t k = 0; k < end.size(); ++k) {
        const auto& was = start[k].second;
        const auto& now = end[k].second;
        ASSERT_EQ(was.size(), 19u);
        ASSERT_EQ(now.size(), was.size());
        std::vector<double> c;
        for (std::size_t i = 0; i < now.size(); ++i) c.push_back(now[i].first - was[i].first);
        changes.push_back(c);
      }
      if (one.empty()) {
        one = changes;
        EXPECT_LT(one.back()[1], -0.5);  // the top section
        continue;
      }
      for (std::size_t k = 0; k < changes.size(); ++k) {
        // The first point of each GR record after the first (points 5, 10 and 15) is printed
        // to the tenth: two levels a hair apart may print a tenth apart.
        for (std::size_t i = 1; i + 1 < changes[k].size(); ++i)
          EXPECT_NEAR(changes[k][i], one[k][i], i % 5 == 0 ? 0.11 : 0.025)
              << "section " << end[k].first << " point " << i;
      }
    }
  }
}

// The rows of a point series that no river shows: no depth under a positive discharge, a
// velocity (of the section or of a tube) beyond 50 ft/s, or a field of asterisks.
std::vector<std::string> impossible_rows(const std::string& series) {
  std::vector<std::string> bad;
  const auto lines = testing::lines_of(series);
  if (lines.size() < 3) return {"no point series"};
  int tubes = 0;
  {
    std::istringstream head(lines[1]);
    int link = 0, section = 0;
    head >> link >> section >> tubes;
  }
  for (std::size_t k = 3; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find('*') != std::string::npos) {
      bad.push_back(l);
      continue;
    }
    std::istringstream in(l);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    if (v.size() < 8u + static_cast<std::size_t>(tubes)) continue;
    const double y = v[1], q = v[2], vel = v[4], bed = v[5];
    bool fast = std::fabs(vel) > 50.0;
    for (int t = 0; t < tubes; ++t) fast = fast || std::fabs(v[8 + t]) > 50.0;
    if ((q > 0.0 && !(y - bed > 0.0)) || fast) bad.push_back(l);
  }
  return bad;
}

std::string joined(const std::vector<std::string>& rows) {
  std::string s;
  for (const std::string& r : rows) s += r + "\n";
  return s;
}

// The first case at thirty times its boundary loads under both water-surface modes, and a
// rectangle fed sixty times its capacity on hourly steps (mode 4): the deposit fills the top
// sections to their water surface, and the profile keeps at least the critical depth over
// them (release 3.8 printed the first case's top section with stage on the bed, 1,400 cfs
// passing and velocities of thousands of ft/s; the rectangle, 45 such rows). The rectangle's
// fills are named (warning 44).
TEST(WaterSurfaceModes, NoSectionRunsDryUnderItsFlow) {
  const std::string first = std::string(CORVALA_SOURCE_DIR) + "/examples/first_case";
  testing::DeckEdits loads;
  for (const std::string& l : testing::lines_of(testing::read_text(first + "/first.hyd"))) {
    if (l.rfind("BD", 0) != 0) continue;
    char field[16];
    std::snprintf(field, sizeof field, "%8.1f", std::stod(l.substr(24, 8)) * 30.0);
    loads.push_back({l, l.substr(0, 24) + field + l.substr(32)});
  }
  for (const char* mode : {"4", "3"}) {
    testing::DeckEdits edits = loads;
    edits.push_back({"CT     0       1       4", std::string("CT     0       1       ") + mode});
    for (int release : {38, 36}) {
      SCOPED_TRACE(std::string("first case, mode ") + mode + ", release " +
                   std::to_string(release));
      const CaseRun r = testing::run_edited(first, edits, release, "first.hyd");
      ASSERT_EQ(r.status, 0) << r.console;
      for (const char* f : {"point_top.out", "point_outlet.out"})
        EXPECT_EQ(joined(impossible_rows(r.file(f))), "") << f;
    }
  }
  for (int release : {38, 36}) {
    SCOPED_TRACE(std::string("overloaded reach, release ") + std::to_string(release));
    const CaseRun r = testing::run_case("overload_reach", release);
    ASSERT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(joined(impossible_rows(r.file("point1.out"))), "");
    EXPECT_FALSE(testing::warnings(r.file("main.out"), 44).empty());
  }
}

// The pairs of mirror images about `axis` of the sections of print `b` that part beyond what
// geometry.out prints (the first point of a record to tenths, the others to hundredths), as
// "section at station", and the number of pairs compared.
struct Parting {
  std::vector<std::string> pairs;
  int compared = 0;
};
Parting mirror_parting(const testing::SectionBlock& b, double axis) {
  Parting out;
  for (const auto& [label, pts] : b.sections) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const std::size_t j = pts.size() - 1 - i;  // the mirror image of point i
      if (j <= i) break;
      EXPECT_NEAR(pts[i].second + pts[j].second, 2.0 * axis, 1e-6) << label;
      const double printed = (i % 5 == 0 || j % 5 == 0) ? 0.055 : 0.01;
      if (std::fabs(pts[i].first - pts[j].first) > printed + 1e-6) {
        std::ostringstream o;
        o << label << " at " << pts[i].second << ": " << pts[i].first << " / " << pts[j].first;
        out.pairs.push_back(o.str());
      }
      ++out.compared;
    }
  }
  return out;
}

// A prismatic reach whose section is symmetric about station 500 (tube_mirror,
// tube_mirror_decks.py), fed 30,000 tons a day on hourly steps of four sub-steps for a day: the
// tubes split it into mirror images, and every boundary's exchange of bed across the tubes is
// formed from the same bed, so every point and its mirror image keep the same bed at every print
// on 3 and 5 tubes, within what geometry.out prints (the first point of a record to tenths).
// Handled one boundary after another from the first tube, 5 tubes left a point 0.06 ft off its
// mirror image.
TEST(MirrorSection, SymmetricSectionKeepsASymmetricBedOnThreeAndFiveTubes) {
  for (const char* tubes : {"NT  5.00", "NT  3.00"}) {
    for (int release : {38, 36}) {
      SCOPED_TRACE(std::string(tubes) + ", release " + std::to_string(release));
      const CaseRun r =
          testing::run_edited("tube_mirror", {{"NT  5.00", tubes}}, release, "sed.dat");
      ASSERT_EQ(r.status, 0) << r.console;
      const auto blocks = testing::section_blocks(r.file("geometry.out"));
      ASSERT_EQ(blocks.size(), 5u);  // the deck and four prints
      int pairs = 0;
      for (const auto& b : blocks) {
        const Parting p = mirror_parting(b, 500.0);
        EXPECT_EQ(joined(p.pairs), "") << "at " << b.time;
        pairs += p.compared;
      }
      EXPECT_EQ(pairs, 5 * 11 * 8);
    }
  }
}

// The steps, from the first, whose stream-tube split gives every tube the width of its mirror
// image, as the echo log's tube lines print it (m to three decimals): the lines of a step are
// those of its `nsec` sections, `ntube` each.
int steps_with_mirrored_tubes(const std::string& echo, int nsec, int ntube) {
  std::vector<double> width;
  for (const std::string& l : testing::lines_of(echo)) {
    const std::size_t at = l.find(" width=");
    if (l.rfind("stream stube:", 0) == 0 && at != std::string::npos)
      width.push_back(std::stod(l.substr(at + 7)));
  }
  const std::size_t per_step = static_cast<std::size_t>(nsec * ntube);
  EXPECT_EQ(width.size() % per_step, 0u);
  int steps = 0;
  for (std::size_t s = 0; s + per_step <= width.size(); s += per_step, ++steps) {
    for (std::size_t k = s; k < s + per_step; k += static_cast<std::size_t>(ntube))
      for (int t = 0; t < ntube; ++t)
        if (std::fabs(width[k + t] - width[k + ntube - 1 - t]) > 0.0011) return steps;
  }
  return steps;
}

// A prismatic sand reach of three size classes whose section is symmetric about station 100
// (mirror_classes, mirror_heavy: mirror_classes_decks.py), fed 30,000 and 200,000 tons a day
// for 72 hourly steps, printed every six hours, on 3 and 5 tubes: every tube gives its classes
// from the bed the step left before it takes its neighbours', so every point keeps the bed of
// its mirror image at every print while the split into tubes mirrors the section. Moved one
// boundary after another from the first tube, the classes parted the beds (on five tubes 0.3 ft
// from the first print at 200,000 tons a day, 0.06 ft by hour 42 at 30,000). Under the heavy load
// the top sections fill to their water surface within the first day, where the rounding of the
// split into tubes tips the section to one side (the options page says why): the tubes part from
// step 26 (five tubes) and 28 (three), and from there on nothing holds the beds together.
TEST(MirrorSection, ThreeClassesKeepAMirroredBedWhileTheTubesMirrorTheSection) {
  struct Case {
    const char* folder;
    int least_mirrored_steps;  // of the 72
  };
  for (const Case& c : {Case{"mirror_classes", 72}, Case{"mirror_heavy", 24}}) {
    for (int ntube : {5, 3}) {
      for (int release : {38, 36}) {
        SCOPED_TRACE(std::string(c.folder) + ", " + std::to_string(ntube) + " tubes, release " +
                     std::to_string(release));
        const CaseRun r = testing::run_edited(
            c.folder, {{"NT  5.00", "NT  " + std::to_string(ntube) + ".00"}}, release, "sed.dat");
        ASSERT_EQ(r.status, 0) << r.console;
        const int mirrored = steps_with_mirrored_tubes(r.file("echo.out"), 12, ntube);
        EXPECT_GE(mirrored, c.least_mirrored_steps);
        const auto blocks = testing::section_blocks(r.file("geometry.out"));
        ASSERT_EQ(blocks.size(), 13u);  // the deck and twelve prints
        int checked = 0;
        for (const auto& b : blocks) {
          if (b.time > mirrored + 1e-6) continue;  // hours: a step an hour
          EXPECT_EQ(joined(mirror_parting(b, 100.0).pairs), "") << "at hour " << b.time;
          ++checked;
        }
        EXPECT_GE(checked, 1 + c.least_mirrored_steps / 6);
      }
    }
  }
}

}  // namespace
}  // namespace corvala
