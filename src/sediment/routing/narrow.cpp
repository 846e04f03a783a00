#include "sediment/routing/narrow.h"

#include <cstdint>

#include "sediment/routing/bank_shift.h"

namespace corvala {

namespace {

// Left bank: points of tube 1 move right; those pushed past the tube's right boundary are
// stacked 0.01 ft apart beyond it.
void narrow_left(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float y1 = m.YLOC(J, 1);
  const float y2 = m.YLOC(J, 2);
  float xprev = 0.0f;
  const BankShift bank{y1, y2, S, true, 0.01f, true};
  shift_bank_points(m, J, last, bank, [&](int32_t p, float xold, int32_t shifted) {
    const float xp = m.CROSLOC(J, p);
    const float xm = m.CROSLOC(J, p - 1);
    if ((xm < y1 && y1 < xp) || shifted == 1) {
      DA = DA + (m.BOTTOM(J, p - 1) - m.BOTTOM(J, p)) * 0.5f * (xp - xold);
    } else {
      DA = DA + (m.BOTTOM(J, p) - m.BOTTOM(J, p - 1)) * 0.5f * (xp + xm - xprev - xold);
    }
    xprev = xold;
  });
  if (DA < 0.0f) DA = 0.0f;
}

// Right bank: points of tube nstube move left; those pushed past the tube's left boundary
// are stacked 0.001 ft apart beyond it. The first point beyond the outer boundary stays but
// adds its trapezoid.
void narrow_right(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float yn = m.YLOC(J, m.nstube);
  const float yo = m.YLOC(J, m.NSTUBE1);
  const BankShift bank{yn, yo, S, false, 0.001f, false};
  shift_bank_points(
      m, J, last, bank,
      [&](int32_t p, float xold, int32_t shifted) {
        const float xp = m.CROSLOC(J, p);
        const float xm = m.CROSLOC(J, p - 1);
        const float dz = m.BOTTOM(J, p) - m.BOTTOM(J, p - 1);
        if ((xm <= yn && yn < xp) || shifted == 1) {
          DA = DA + dz * 0.5f * (xold - xp);
        } else {
          DA = DA + dz * 0.5f * (2.0f * xold - xp - xm);
        }
      },
      [&](int32_t p) {
        const float x = m.CROSLOC(J, p);
        const float xm = m.CROSLOC(J, p - 1);
        if (xm < yo && yo < x) DA = DA + (m.BOTTOM(J, p) - m.BOTTOM(J, p - 1)) * 0.5f * (x - xm);
      });
  if (DA <= 0.0f) DA = 0.0f;
}

}  // namespace

void NARROW(Model& m, int32_t J, int32_t T, float& DA, float S) {
  shift_bank_tube(m, J, T, DA, S, narrow_left, narrow_right);
}

}  // namespace corvala
