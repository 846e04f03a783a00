// The check that the sections of a link lie close enough for the steady profile just computed
// over them: a step between two sections averages their friction slopes, which holds only
// while the flow changes little from one to the other.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Warns (34, once per reach) at the reach of link L from network section I (downstream) to
// I + 1 when the conveyance ratio RK(I + 1) / RK(I) lies outside 0.7..1.4, or when the flow
// is subcritical at one end and supercritical at the other (Froude numbers fr_down, fr_up).
// A reach that carries no discharge has no friction loss to average and is passed over.
void check_reach(Model& m, int32_t L, int32_t I, float fr_down, float fr_up);

// Every reach of link L after a profile has left the conveyance RK of each section at its
// stage; froude(I) gives the Froude number of network section I at that stage. Reads only.
template <class Froude>
void check_reach_spacing(Model& m, int32_t L, Froude froude) {
  float fr_down = m.II(L) >= 1 ? froude(1) : 0.0f;
  for (int32_t I = 1; I < m.II(L); ++I) {
    const float fr_up = froude(I + 1);
    check_reach(m, L, I, fr_down, fr_up);
    fr_down = fr_up;
  }
}

}  // namespace corvala
