// Clear water over a movable bed (clear_water_decks.py): no load enters, so whatever the water
// carries it picked up from the bed, and what leaves in suspension plus what the water still
// holds must be what the bed lost. Measured from what the programs write: the bed from
// geometry.out against the deck, the outflow from the concentration file at the outlet (blocks
// an hour or a quarter of an hour apart on these hour decks) times the discharge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

constexpr double kQ = 100.0;        // m3/s
constexpr double kSpacing = 160.0;  // m
constexpr double kWidth = 50.0;     // m
constexpr double kDepth = 1.621;    // m: the normal depth the deck starts from
constexpr double kPoros = 0.40;
constexpr double kConmax = 0.01;  // the default limit of one class
constexpr int kSections = 41;

// Area of a section (elevation, station) below the level z.
double area_below(const testing::Shape& s, double z) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const double z0 = std::min(s[i].first, z), z1 = std::min(s[i + 1].first, z);
    a += (s[i + 1].second - s[i].second) * (z - 0.5 * (z0 + z1));
  }
  return a;
}

// The mean over the tubes of a section's first class in one block.
double section_value(const testing::ConcentrationBlock& b, int I) {
  const auto it = b.find(I);
  if (it == b.end() || it->second.empty()) return 0.0;
  double c = 0.0;
  for (const auto& tube : it->second) c += tube.at(0);
  return c / static_cast<double>(it->second.size());
}

struct Clear {
  double bed_lost = 0.0;  // m3 of solids
  double out = 0.0;       // m3 of solids left in suspension
  double stored = 0.0;    // m3 of solids in the water at the end
  double outlet = 0.0;    // the outlet's last concentration
  double most = 0.0;      // the largest last concentration
};

Clear measure(const CaseRun& r, const std::string& folder) {
  Clear c;
  std::map<int, testing::Shape> deck;
  testing::Shape* cur = nullptr;
  for (const std::string& l : testing::lines_of(testing::case_file(folder, "main.dat"))) {
    if (l.rfind("XS", 0) == 0) cur = &deck[std::abs(testing::int_field(l, 2, 6)) % 100];
    if (l.rfind("XP", 0) == 0 && cur != nullptr) testing::add_points(l, *cur);
  }
  const std::vector<testing::SectionBlock> blocks = testing::section_blocks(r.file("geometry.out"));
  EXPECT_FALSE(blocks.empty());
  if (blocks.empty()) return c;
  for (const auto& [number, shape] : blocks.back().sections)
    c.bed_lost += (area_below(shape, 1000.0) - area_below(deck[std::abs(number) % 100], 1000.0)) *
                  kSpacing * (1.0 - kPoros);
  const std::string text = r.file("conc.out");
  const std::vector<testing::ConcentrationBlock> conc = testing::concentration_blocks(text);
  std::vector<double> hours;
  const std::string head = "this is suspended process !";
  for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1))
    hours.push_back(std::stod(text.substr(at + head.size(), 12)));
  EXPECT_EQ(hours.size(), conc.size());
  for (std::size_t k = 1; k < conc.size() && k < hours.size(); ++k)
    c.out += 0.5 * (section_value(conc[k - 1], 1) + section_value(conc[k], 1)) * kQ *
             (hours[k] - hours[k - 1]) * 3600.0;
  if (conc.empty()) return c;
  for (int I = 1; I <= kSections; ++I) {
    const double v = section_value(conc.back(), I);
    c.stored += v * kWidth * kDepth * kSpacing;
    c.most = std::max(c.most, v);
  }
  c.outlet = section_value(conc.back(), 1);
  return c;
}

std::ostream& operator<<(std::ostream& o, const Clear& c) {
  return o << "bed lost " << c.bed_lost << " out " << c.out << " stored " << c.stored << " outlet "
           << c.outlet;
}

class ClearWater : public ::testing::TestWithParam<int> {};

// A silt bed (0.016-0.0625 mm) under 100 m3/s, two days at quarter-hour and hourly steps, and
// at quarter-hour steps in three tubes of four sediment sub-steps. The water takes what the bed
// gives: where it sat at the concentration limit and carried 60 to 100 times what the bed lost,
// it carries 0.97 to 1.01 times the loss in both releases, one tube or three, at both steps
// (2.24 and 1.44 times at hourly steps while the water's advection of the pick-up profile made
// sediment the bed did not pay for). The bed's active layer of 50 diameters of its one class
// holds 1.6 mm: at hourly steps the water asks more of it near the head than that over a step,
// and warning 96 says the pick-up is held to it (a longer step takes less there).
TEST_P(ClearWater, WhatLeavesOverASiltBedIsWhatTheBedLost) {
  const std::string tm = "TM    0.     48.    0.25";
  const struct {
    const char* delt;
    bool tubes;  // three tubes of four sub-steps
  } runs[] = {{"    0.25", false}, {"      1.", false}, {"    0.25", true}};
  for (const auto& run : runs) {
    SCOPED_TRACE(::testing::Message() << run.delt << (run.tubes ? " three tubes" : ""));
    const CaseRun r =
        run.tubes
            ? testing::run_edited("clear_silt",
                                  {{"NT  1.00", "NT  3.00"}, {"NS  1.00", "NS  4.00"}}, GetParam(),
                                  "sed.dat")
            : testing::run_edited("clear_silt", {{tm, "TM    0.     48." + std::string(run.delt)}},
                                  GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const Clear c = measure(r, "clear_silt");
    EXPECT_GT(c.bed_lost, 1000.0) << c;
    EXPECT_LT(c.outlet, 0.2 * kConmax) << c;
    const double ratio = (c.out + c.stored) / c.bed_lost;
    EXPECT_NEAR(ratio, 1.0, 0.1) << c;
    const bool hourly = std::string(run.delt) == "      1.";
    EXPECT_EQ(testing::warnings(r.file("main.out"), 96).size(), hourly ? 1u : 0u);
  }
}

// A sand bed (0.35-0.45 mm) for a day at hourly steps: the water picks sand up under the bed
// exchange alone (IPROC 4), where release 3.8's limiter held it at zero all day, and with every
// process (IPROC 15), in both releases alike. Where the water carries what it picks up (15) the
// bed pays what leaves and stays: 1.00 (3.8) and 1.01 (3.6) times, 2.1 and 1.36 before. Without
// advection (4) nothing carries the water on, and the outlet's concentration times the
// discharge is no load that left (7 to 10 times the bed's loss).
TEST_P(ClearWater, ClearWaterPicksUpSandUnderEveryExchangeOption) {
  for (const char* iproc : {"       4", "      15"}) {
    SCOPED_TRACE(iproc);
    const CaseRun r =
        testing::run_edited("clear_sand",
                            {{"SW    24       1       1       1      15",
                              "SW    24       1       1       1" + std::string(iproc)}},
                            GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const Clear c = measure(r, "clear_sand");
    EXPECT_GT(c.most, 1e-4) << c;
    EXPECT_GT(c.bed_lost, c.stored) << c;
    if (std::string(iproc) == "      15")
      EXPECT_NEAR((c.out + c.stored) / c.bed_lost, 1.0, 0.05) << c;
  }
}

// sand_network: a metric sand river and its tributary join, a flood of ten days at hourly
// steps under IPROC 15. The specified pick-up holds the water far above what the flow carries
// and the bed pays for all the water carries out, as far as its active layer gives it over a
// step (warning 96): the run ends in both releases. Where the bed paid for more than that, link
// 3 lowered 4.3 m below its inflow end by hour 137 and the network solution could not go on at
// pass 143: a run that stops must name the pass and the node whose stage correction stays
// clipped (error 42 on the listing), where release 3.6 once stopped without a word.
TEST_P(ClearWater, ASandRiverAndItsTributaryEndOrNameTheirStop) {
  const CaseRun r = testing::run_case("sand_network", GetParam());
  if (r.console.find("STOP 9999") != std::string::npos) return;
  EXPECT_NE(r.console.find("STOP 1984"), std::string::npos) << r.console;
  EXPECT_NE(r.console.find("cannot be continued: the stage correction of node"), std::string::npos)
      << r.console;
  EXPECT_NE(r.file("main.out").find("ERROR NO. 42"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, ClearWater, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
