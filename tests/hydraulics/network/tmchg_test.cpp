// The time-step ramp: the stage by the counters and the factors of every stage.
#include "hydraulics/network/tmchg.h"

#include <gtest/gtest.h>

#include "support/model_fixture.h"

namespace corvala {
namespace {

class Tmchg : public testing::SharedModel {};

TEST_F(Tmchg, StageSequence) {
  struct Case {
    int32_t IDTCNT, NDTSTP, IDTSTG;
    float DT, DYTOL;  // expected; DT0 = 10, DYTOL0 = 0.01; -1 = unchanged
  };
  const Case cases[] = {
      {1, 5, 0, 2.0f, 0.5f},      {2, 5, 0, 5.0f, 0.5f},      {3, 5, 0, 10.0f, 0.5f},
      {4, 5, 0, 20.0f, 0.15f},    {5, 5, 0, 50.0f, 0.07f},    {6, 30, 0, 100.0f, 0.05f},
      {7, 30, 0, 200.0f, 0.04f},  {8, 30, 0, 300.0f, 0.03f},  {9, 30, 0, 400.0f, 0.02f},
      {10, 30, 0, 500.0f, 0.01f}, {15, 30, 0, 500.0f, 0.01f}, {20, 30, 0, 500.0f, 0.01f},
      {25, 30, 2, 5.0f, 0.5f},  // beyond 20 the stage comes from IDTSTG
      {6, 5, 1, 2.0f, 0.5f},      {6, 5, 10, 500.0f, 0.01f},  {0, 0, 1, 2.0f, 0.5f},
      {6, 5, 0, -1.0f, -1.0f},    {6, 5, 11, -1.0f, -1.0f},
  };
  Model& m = fresh(Release::v38);
  m.DT0 = 10.0f;
  m.DYTOL0 = 0.01f;
  for (const Case& c : cases) {
    m.IDTCNT = c.IDTCNT;
    m.NDTSTP = c.NDTSTP;
    m.IDTSTG = c.IDTSTG;
    m.DT = -1.0f;
    m.DYTOL = -1.0f;
    TMCHG(m);
    EXPECT_FLOAT_EQ(m.DT, c.DT) << c.IDTCNT << " " << c.NDTSTP << " " << c.IDTSTG;
    EXPECT_FLOAT_EQ(m.DYTOL, c.DYTOL) << c.IDTCNT << " " << c.NDTSTP << " " << c.IDTSTG;
  }
}

}  // namespace
}  // namespace corvala
