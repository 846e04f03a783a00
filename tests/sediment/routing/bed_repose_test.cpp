// The slope limit of the bed step on one section of seven points 10 ft apart under water at
// 103 ft: a slot the step cut past the angle of repose is eased with the bed's volume and every
// class kept; slopes of the survey, pier holes and rock stay.
#include "sediment/routing/bed_repose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "routing_fixture.h"
#include "sediment/routing/raise.h"

namespace corvala::testing {
namespace {

constexpr int32_t kPoints = 7;
const double kSlope = std::tan(32.0 * 3.14159265358979 / 180.0);

class BedRepose : public RoutingLink {
 protected:
  // One section, the points at `z` before the step; every point's layers of its own mixture.
  Model& section(const float* z) { return mixed_section(z, kPoints); }

  static double volume(const Model& m, int32_t k) { return bed_volume(m, 1, kPoints, k); }
};

struct SlotCase {
  const char* name;
  float before[kPoints];
  float after[kPoints];  // the points as the step left them
  int32_t pier_point;    // point (1-based) in a pier's scour hole, 0: none
  bool eased;            // the limit moves points
};

TEST_F(BedRepose, SlopesTheStepSteepenedAreEasedWithVolumeAndClassesKept) {
  const SlotCase cases[] = {
      // One point cut 20 ft into a flat bed: slid back to the repose slope on both sides.
      {"slot", {100, 100, 100, 100, 100, 100, 100}, {100, 100, 100, 80, 100, 100, 100}, 0, true},
      // Every point moved a little, one much: the same.
      {"slot in a scoured bed",
       {101, 100, 99, 99, 99, 100, 101},
       {100.8f, 99.7f, 98.6f, 84, 98.7f, 99.8f, 100.9f},
       0,
       true},
      // A step of the survey steeper than repose that the bed step did not steepen stays.
      {"surveyed step",
       {101, 101, 101, 90, 90, 90, 90},
       {101, 101, 101, 90, 90.2f, 90, 90},
       0,
       false},
      // The slot is a pier's scour hole: left as cut.
      {"pier hole",
       {100, 100, 100, 100, 100, 100, 100},
       {100, 100, 100, 80, 100, 100, 100},
       4,
       false},
      // Above the water (103 ft) nothing is judged.
      {"dry bank",
       {100, 100, 100, 100, 100, 110, 120},
       {100, 100, 100, 100, 100, 110, 125},
       0,
       false},
      // A slot cut beside a dry bank: the bank slides into it.
      {"slot below a dry bank",
       {100, 100, 100, 100, 100, 104, 106},
       {100, 100, 100, 100, 92, 104, 106},
       0,
       true},
      // The bed before a dry bank lowered whole, the point at its foot no slot (past the slope
      // to the bank but not to its wetted neighbour): the bank stays.
      {"bed lowered before a dry bank",
       {100, 100, 100, 100, 100, 104, 106},
       {94, 94, 94, 94, 95, 104, 106},
       0,
       false},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = section(c.before);
    const BedLevels before = bed_levels(m);
    for (int32_t i = 0; i < kPoints; ++i) m.BOTTOM(1, i + 3) = c.after[i];
    if (c.pier_point != 0) m.pier_cut(1, kLink, c.pier_point + 2) = 20.0f;
    const double bed = volume(m, 0), one = volume(m, 1), two = volume(m, 2);
    hold_repose(m, before);
    bool moved = false;
    for (int32_t i = 0; i < kPoints; ++i) moved = moved || m.BOTTOM(1, i + 3) != c.after[i];
    EXPECT_EQ(moved, c.eased);
    EXPECT_NEAR(volume(m, 0), bed, 1e-3 * 60.0);
    EXPECT_NEAR(volume(m, 1), one, 1e-3 * 60.0);
    EXPECT_NEAR(volume(m, 2), two, 1e-3 * 60.0);
    if (!c.eased) continue;
    for (int32_t p = 3; p < 2 + kPoints; ++p) {
      const double drop = std::fabs(m.BOTTOM(1, p + 1) - m.BOTTOM(1, p));
      EXPECT_LE(drop, kSlope * 10.0 + 1e-3) << "points " << p - 2 << " and " << p - 1;
    }
    // The composition of every point stays a mixture: its active fractions add up to one.
    for (int32_t p = 3; p < 3 + kPoints; ++p)
      EXPECT_NEAR(m.PNN(1, p, 1) + m.PNN(1, p, 2), 1.0, 1e-5) << "point " << p - 2;
  }
}

// The rock under a point is a floor the slide does not take it below.
TEST_F(BedRepose, RockUnderTheHigherPointStopsItsSlide) {
  const float flat[kPoints] = {100, 100, 100, 100, 100, 100, 100};
  Model& m = section(flat);
  const BedLevels before = bed_levels(m);
  m.BOTTOM(1, 6) = 80.0f;  // the slot, point 4
  m.NROCK = 1;
  m.IROCKIK(1) = 1;
  m.IROCKLK(1) = kLink;
  m.ROCKBOTTOM(1, kLink, 1) = static_cast<float>(kPoints);
  for (int32_t p = 3; p < 3 + kPoints; ++p) {
    m.ROCKCROSS(1, kLink, p) = m.CROSLOC(1, p);
    m.ROCKBOTTOM(1, kLink, p) = p == 6 ? 70.0f : 99.5f;
  }
  hold_repose(m, before);
  for (int32_t p = 3; p < 3 + kPoints; ++p) {
    if (p == 6) continue;
    EXPECT_GE(m.BOTTOM(1, p), 99.5f) << "point " << p - 2;
  }
  EXPECT_GT(m.BOTTOM(1, 6), 80.0f);  // the slot takes what slid off the rock's cover
}

}  // namespace
}  // namespace corvala::testing
