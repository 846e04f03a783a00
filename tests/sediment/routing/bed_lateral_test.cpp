// Bed moving across the stream tubes on one section of seven points 10 ft apart under water at
// 103 ft, all surveyed at 100 ft: what the run has lowered in one tube more than in its
// neighbour is filled from the neighbour down the slope between them, the bed's volume and
// every class kept, as much over one step as over two steps of half its length.
#include "sediment/routing/bed_lateral.h"

#include <gtest/gtest.h>

#include <vector>

#include "routing_fixture.h"
#include "sediment/routing/raise.h"

namespace corvala::testing {
namespace {

constexpr int32_t kPoints = 7;

class BedLateral : public RoutingLink {
 protected:
  // One section of `tubes` tubes (boundaries at 15 and 45 ft for three, at 25 ft for two),
  // surveyed flat at 100 ft and now at `z`; each tube carries 500 tons a day.
  Model& section(const float* z, int32_t tubes) {
    Model& m = mixed_section(z, kPoints);
    m.nstube = tubes;
    m.NSTUBE1 = tubes + 1;
    const std::vector<float> lines = tubes == 3   ? std::vector<float>{0, 15, 45, 60}
                                     : tubes == 2 ? std::vector<float>{0, 25, 60}
                                                  : std::vector<float>{0, 60};
    for (int32_t b = 0; b <= tubes; ++b) m.YLOC(1, b + 1) = lines[static_cast<std::size_t>(b)];
    for (int32_t t = 1; t <= tubes; ++t) {
      m.QSTUBE(1, kLink, t) = 500.0f;
      m.WIDST(1, t) = lines[static_cast<std::size_t>(t)] - lines[static_cast<std::size_t>(t - 1)];
    }
    m.BEDSTARTN(kLink) = 1;
    for (int32_t p = 3; p < 3 + kPoints; ++p) m.BEDSTART(1, kLink, p) = 100.0f;
    return m;
  }

  static double volume(const Model& m, int32_t k) { return bed_volume(m, 1, kPoints, k); }
};

struct ExchangeCase {
  const char* name;
  float z[kPoints];
  int32_t tubes;
  bool moves;
};

TEST_F(BedLateral, TheTubeTheRunLoweredMoreIsFilledFromItsNeighboursWithVolumeAndClassesKept) {
  const ExchangeCase cases[] = {
      {"middle tube scoured", {100, 100, 98, 98, 98, 100, 100}, 3, true},
      {"middle tube filled", {100, 100, 101, 101, 101, 100, 100}, 3, true},
      // The same change everywhere makes no lateral slope.
      {"whole bed scoured", {98, 98, 98, 98, 98, 98, 98}, 3, false},
      // A single tube has no neighbour.
      {"one tube", {100, 100, 98, 98, 98, 100, 100}, 1, false},
  };
  for (const ExchangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = section(c.z, c.tubes);
    const double bed = volume(m, 0), one = volume(m, 1), two = volume(m, 2);
    slide_across_tubes(m);
    bool moved = false;
    for (int32_t i = 0; i < kPoints; ++i) moved = moved || m.BOTTOM(1, i + 3) != c.z[i];
    EXPECT_EQ(moved, c.moves);
    EXPECT_NEAR(volume(m, 0), bed, 1e-4 * 60.0);
    EXPECT_NEAR(volume(m, 1), one, 1e-4 * 60.0);
    EXPECT_NEAR(volume(m, 2), two, 1e-4 * 60.0);
    if (!c.moves) continue;
    // The middle tube's points draw towards their neighbours' and do not pass them.
    const float side = m.BOTTOM(1, 3), middle = m.BOTTOM(1, 5);
    EXPECT_LT(std::fabs(middle - side), std::fabs(c.z[2] - c.z[0]));
    EXPECT_EQ(middle < side, c.z[2] < c.z[0]);
    for (int32_t p = 3; p < 3 + kPoints; ++p)
      EXPECT_NEAR(m.PNN(1, p, 1) + m.PNN(1, p, 2), 1.0, 1e-5) << "point " << p - 2;
  }
}

// Two tubes: the bed moved over a step is the bed moved over two steps of half its length.
TEST_F(BedLateral, TwoHalfStepsMoveWhatOneStepMoves) {
  const float z[kPoints] = {100, 100, 100, 97, 97, 97, 97};
  Model& whole = section(z, 2);
  whole.DTSED = 0.1f;
  slide_across_tubes(whole);
  std::vector<float> once;
  for (int32_t p = 3; p < 3 + kPoints; ++p) once.push_back(whole.BOTTOM(1, p));
  EXPECT_GT(once[3] - z[3], 0.2f);

  Model& halves = section(z, 2);
  halves.DTSED = 0.05f;
  slide_across_tubes(halves);
  slide_across_tubes(halves);
  for (int32_t p = 3; p < 3 + kPoints; ++p)
    EXPECT_NEAR(halves.BOTTOM(1, p), once[static_cast<std::size_t>(p - 3)], 1e-4) << p - 2;
}

}  // namespace
}  // namespace corvala::testing
