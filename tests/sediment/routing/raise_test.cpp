// Vertical change of the points of one tube: the shift of the wetted points, the water
// surface and the bed-elevation limits, and points on a tube boundary.
#include "sediment/routing/raise.h"

#include <gtest/gtest.h>

#include "routing_fixture.h"

namespace corvala::testing {
namespace {

class RaiseDeepen : public RoutingLink {};

struct MoveCase {
  const char* name;
  bool raise;
  int32_t tube;
  float dz;
  float cbhi, cbli;
  float z[6];  // elevations of the six points after the call
};

// Two tubes split at station 20 (the third point lies on the boundary, in both tubes).
TEST_F(RaiseDeepen, WettedPointsOfTheTubeMoveWithinTheLimits) {
  const MoveCase cases[] = {
      {"raise tube 1", true, 1, 0.5f, 9999, -9999, {105, 100.5f, 98.5f, 98.5f, 100, 106}},
      {"raise tube 2", true, 2, 0.5f, 9999, -9999, {105, 100, 98.5f, 99, 100.5f, 106}},
      // Lifted above the water surface (103): the point fills up to it, no higher.
      {"raise above water", true, 1, 4.0f, 9999, -9999, {105, 103, 102, 98.5f, 100, 106}},
      // The upper limit cuts wetted and dry points alike.
      {"raise under cap", true, 2, 0.5f, 100.2f, -9999, {105, 100, 98.5f, 99, 100.2f, 100.2f}},
      {"raise by nothing", true, 2, 0.0f, 9999, -9999, {105, 100, 98, 98.5f, 100, 106}},
      {"deepen tube 1", false, 1, 0.5f, 9999, -9999, {105, 99.5f, 97.5f, 98.5f, 100, 106}},
      // Down to or below the lower limit: exactly on it.
      {"deepen to floor", false, 2, 0.5f, 9999, 98.0f, {105, 100, 98, 98, 99.5f, 106}},
      // Blank limit fields (0.0) set no limit: the bed is not cut to datum.
      {"raise without limits", true, 2, 0.5f, 0, 0, {105, 100, 98.5f, 99, 100.5f, 106}},
      {"deepen without limits", false, 1, 0.5f, 0, 0, {105, 99.5f, 97.5f, 98.5f, 100, 106}},
  };
  for (const MoveCase& c : cases) {
    Model& m = link(2);
    m.nstube = 2;
    set_points(m, 1);
    m.YLOC(1, 2) = 20.0f;
    m.YLOC(1, 3) = 50.0f;
    m.CBHI(1) = c.cbhi;
    m.CBLI(1) = c.cbli;
    if (c.raise) {
      RAISE(m, 1, c.tube, c.dz);
    } else {
      DEEPEN(m, 1, c.tube, c.dz);
    }
    for (int32_t i = 0; i < 6; ++i)
      EXPECT_FLOAT_EQ(m.BOTTOM(1, i + 3), c.z[i]) << c.name << " " << i;
    EXPECT_EQ(m.NSTUBE1, 3);
  }
}

// A point on the boundary of two tubes is moved by the call of each.
TEST_F(RaiseDeepen, BoundaryPointMovesWithBothTubes) {
  Model& m = link(2);
  m.nstube = 2;
  set_points(m, 1);
  m.YLOC(1, 2) = 20.0f;
  m.YLOC(1, 3) = 50.0f;
  RAISE(m, 1, 1, 0.25f);
  RAISE(m, 1, 2, 0.25f);
  EXPECT_FLOAT_EQ(m.BOTTOM(1, 5), 98.5f);
  EXPECT_FLOAT_EQ(m.BOTTOM(1, 4), 100.25f);
  EXPECT_FLOAT_EQ(m.BOTTOM(1, 6), 98.75f);
}

// The cells before `first` never move with the tube, whatever the order of the stations and
// whether the tube holds points or only lies between two.
TEST_F(RaiseDeepen, NoCellBeforeTheFirstMovesWithTheTube) {
  struct Case {
    const char* name;
    float x[6];      // stations of the six points
    float yloc[4];   // tube boundaries
    int32_t moving;  // cells that move with tube 2
  };
  const Case cases[] = {
      {"points on the boundaries", {0, 10, 20, 30, 40, 50}, {0, 20, 30, 50}, 2},
      {"tube 2 between two points", {0, 10, 20, 30, 40, 50}, {0, 12, 18, 50}, 2},
      {"tube 2 right of every point", {0, 10, 20, 30, 40, 50}, {0, 50, 60, 70}, 1},
      {"stations out of order", {0, 30, 20, 10, 40, 50}, {0, 15, 35, 50}, 2},
  };
  for (const Case& c : cases) {
    Model& m = link(2);
    m.nstube = 3;
    set_points(m, 1);
    for (int32_t i = 0; i < 6; ++i) m.CROSLOC(1, i + 3) = c.x[i];
    for (int32_t t = 1; t <= 4; ++t) m.YLOC(1, t) = c.yloc[t - 1];
    for (int32_t T = 1; T <= 3; ++T) {
      const TubeCells cells = tube_cells(m, 1, T);
      int32_t moving = 0;
      for (int32_t p = 3; p <= cells.last; ++p) {
        const bool moves = moves_with_tube(m, cells, 1, T, p);
        EXPECT_FALSE(moves && p < cells.first) << c.name << " tube " << T << " cell " << p;
        moving += moves ? 1 : 0;
      }
      if (T == 2) {
        EXPECT_EQ(moving, c.moving) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace corvala::testing
