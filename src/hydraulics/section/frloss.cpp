/*
 * Averages the friction slopes at the two ends of the reach into one head loss over its length.
 */
#include "hydraulics/section/frloss.h"

namespace corvala {

void FRLOSS(Model& m, float& HF, int32_t I) {
  const float q1 = m.QTEM(I) / m.RK1;
  const float q2 = m.QTEM(I) / m.RK2;
  const float s1 = q1 * q1;
  const float s2 = q2 * q2;
  // Example: Q=100, RK1=1000, RK2=2000, DXR=100 give slopes 0.01 and 0.0025, so HF=0.625.
  HF = 0.5f * m.DXR * (s1 + s2);
}

}  // namespace corvala
