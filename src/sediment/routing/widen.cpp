#include "sediment/routing/widen.h"

#include <cmath>
#include <cstdint>

#include "sediment/routing/bank_shift.h"

namespace corvala {

namespace {

// Left bank: the points from S ft left of tube 1 to its right boundary move left.
void widen_left(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float lo = m.YLOC(J, 1) - S;
  const float y2 = m.YLOC(J, 2);
  if (!(m.XLTI(J) <= lo)) return;
  float xprev = 0.0f;
  const BankShift bank{lo, y2, S, false, 0.1f, false};
  shift_bank_points(m, J, last, bank, [&](int32_t p, float xold, int32_t shifted) {
    const float xp = m.CROSLOC(J, p);
    const float bm = m.BOTTOM(J, p - 1);
    const float b = m.BOTTOM(J, p);
    if (xp <= y2 && y2 < m.CROSLOC(J, p + 1)) {
      // The tube's last point closes the moved bank face.
      if (shifted < 2) DA = DA + S * 0.5f * (bm - b);
      DA = DA + S * (bm - b);
      DA = DA + S * 0.5f * (b - m.BOTTOM(J, p + 1));
      return;
    }
    if (shifted >= 2) {
      DA = DA + (bm - b) * 0.5f * std::fabs(xp - xprev + m.CROSLOC(J, p - 1) - xold);
    }
    xprev = xold;
  });
  if (DA < 0.0f) DA = 0.0f;
}

// Right bank: the points from the left boundary of tube nstube to S ft beyond its right
// boundary move right, unless the bank limit holds the bank.
void widen_right(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float yn = m.YLOC(J, m.nstube);
  const float hi = m.YLOC(J, m.NSTUBE1) + S;
  if (!(hi <= m.XRGHTI(J))) return;
  float xprev = 0.0f;
  const BankShift bank{yn, hi, S, true, 0.001f, true};
  shift_bank_points(m, J, last, bank, [&](int32_t p, float xold, int32_t shifted) {
    const float xp = m.CROSLOC(J, p);
    const float xm = m.CROSLOC(J, p - 1);
    const float dz = m.BOTTOM(J, p) - m.BOTTOM(J, p - 1);
    if (xm <= yn && yn < xp) {
      // The tube's first point opens the moved bank face.
      DA = DA + S * 0.5f * dz;
      xprev = xold;
    }
    if (shifted >= 2) DA = DA + dz * 0.5f * std::fabs(xp - xprev + xm - xold);
    xprev = xold;
  });
  if (DA <= 0.0f) DA = 0.0f;
}

}  // namespace

void WIDEN(Model& m, int32_t J, int32_t T, float& DA, float S) {
  shift_bank_tube(m, J, T, DA, S, widen_left, widen_right);
}

}  // namespace corvala
