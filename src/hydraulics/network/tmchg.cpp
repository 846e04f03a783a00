#include "hydraulics/network/tmchg.h"

#include <algorithm>

namespace corvala {

namespace {

struct RampStage {
  float dt, dytol;  // factors of DT0 and DYTOL0
};

constexpr RampStage kStages[10] = {{0.0f, 50.0f}, {0.5f, 50.0f}, {1.0f, 50.0f}, {2.0f, 15.0f},
                                   {5.0f, 7.0f},  {10.0f, 5.0f}, {20.0f, 4.0f}, {30.0f, 3.0f},
                                   {40.0f, 2.0f}, {50.0f, 1.0f}};

}  // namespace

void TMCHG(Model& m) {
  int32_t stage = m.IDTSTG;
  if (m.IDTCNT <= m.NDTSTP && m.IDTCNT >= 1 && m.IDTCNT <= 20) stage = std::min(m.IDTCNT, 10);
  if (stage < 1 || stage > 10) return;
  const RampStage& s = kStages[stage - 1];
  // The first stage divides the base step by 5.
  m.DT = stage == 1 ? m.DT0 / 5.0f : m.DT0 * s.dt;
  m.DYTOL = m.DYTOL0 * s.dytol;
}

}  // namespace corvala
