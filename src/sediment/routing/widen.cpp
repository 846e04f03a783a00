#include "sediment/routing/widen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvala {

namespace {

// Left bank: the points from S ft left of tube 1 to its right boundary move left.
void widen_left(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float lo = m.YLOC(J, 1) - S;
  const float y2 = m.YLOC(J, 2);
  if (!(m.XLTI(J) <= lo)) return;
  int32_t shifted = 0;
  float xprev = 0.0f;
  for (int32_t p = 3; p <= last; ++p) {
    const float x = m.CROSLOC(J, p);
    if (!(lo <= x && x <= y2)) continue;
    ++shifted;
    const float xold = x;
    m.CROSLOC(J, p) = x - S;
    if (m.CROSLOC(J, p) < lo) m.CROSLOC(J, p) = lo + 0.1f * static_cast<float>(shifted);
    const float xp = m.CROSLOC(J, p);
    const float bm = m.BOTTOM(J, p - 1);
    const float b = m.BOTTOM(J, p);
    if (xp <= y2 && y2 < m.CROSLOC(J, p + 1)) {
      // The tube's last point closes the moved bank face.
      if (shifted < 2) DA = DA + S * 0.5f * (bm - b);
      DA = DA + S * (bm - b);
      DA = DA + S * 0.5f * (b - m.BOTTOM(J, p + 1));
      continue;
    }
    if (shifted >= 2) {
      DA = DA + (bm - b) * 0.5f * std::fabs(xp - xprev + m.CROSLOC(J, p - 1) - xold);
    }
    xprev = xold;
  }
  if (DA < 0.0f) DA = 0.0f;
}

// Right bank: the points from the left boundary of tube nstube to S ft beyond its right
// boundary move right, unless the bank limit holds the bank.
void widen_right(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float yn = m.YLOC(J, m.nstube);
  const float hi = m.YLOC(J, m.NSTUBE1) + S;
  if (!(hi <= m.XRGHTI(J))) return;
  int32_t shifted = 0, pushed = 0;
  float xprev = 0.0f;
  for (int32_t p = 3; p <= last; ++p) {
    const float x = m.CROSLOC(J, p);
    if (!(yn <= x && x <= hi)) continue;
    ++shifted;
    const float xold = x;
    m.CROSLOC(J, p) = x + S;
    if (m.CROSLOC(J, p) > hi) {
      ++pushed;
      m.CROSLOC(J, p) = hi + 0.001f * static_cast<float>(pushed);
    }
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
  }
  if (DA <= 0.0f) DA = 0.0f;
}

}  // namespace

void WIDEN(Model& m, int32_t J, int32_t T, float& DA, float S) {
  m.NSTUBE1 = m.nstube + 1;
  DA = 0.0f;
  const int32_t last = std::min(static_cast<int32_t>(m.BOTTOM(J, 1) + 2.0f), JCELLS - 1);
  if (T == 1) widen_left(m, J, DA, S, last);
  if (T == m.nstube) widen_right(m, J, DA, S, last);
}

}  // namespace corvala
