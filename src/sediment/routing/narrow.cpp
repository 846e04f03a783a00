#include "sediment/routing/narrow.h"

#include <algorithm>
#include <cstdint>

namespace corvala {

namespace {

// Left bank: points of tube 1 move right; those pushed past the tube's right boundary are
// stacked 0.01 ft apart beyond it.
void narrow_left(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float y1 = m.YLOC(J, 1);
  const float y2 = m.YLOC(J, 2);
  int32_t shifted = 0, pushed = 0;
  float xprev = 0.0f;
  for (int32_t p = 3; p <= last; ++p) {
    const float x = m.CROSLOC(J, p);
    if (!(y1 <= x && x <= y2)) continue;
    ++shifted;
    const float xold = x;
    m.CROSLOC(J, p) = x + S;
    if (m.CROSLOC(J, p) > y2) {
      ++pushed;
      m.CROSLOC(J, p) = y2 + 0.01f * static_cast<float>(pushed);
    }
    const float xp = m.CROSLOC(J, p);
    const float xm = m.CROSLOC(J, p - 1);
    if ((xm < y1 && y1 < xp) || shifted == 1) {
      DA = DA + (m.BOTTOM(J, p - 1) - m.BOTTOM(J, p)) * 0.5f * (xp - xold);
    } else {
      DA = DA + (m.BOTTOM(J, p) - m.BOTTOM(J, p - 1)) * 0.5f * (xp + xm - xprev - xold);
    }
    xprev = xold;
  }
  if (DA < 0.0f) DA = 0.0f;
}

// Right bank: points of tube nstube move left; those pushed past the tube's left boundary
// are stacked 0.001 ft apart beyond it. The first point beyond the outer boundary stays but
// adds its trapezoid.
void narrow_right(Model& m, int32_t J, float& DA, float S, int32_t last) {
  const float yn = m.YLOC(J, m.nstube);
  const float yo = m.YLOC(J, m.NSTUBE1);
  int32_t shifted = 0;
  for (int32_t p = 3; p <= last; ++p) {
    const float x = m.CROSLOC(J, p);
    const float xm = m.CROSLOC(J, p - 1);
    const float dz = m.BOTTOM(J, p) - m.BOTTOM(J, p - 1);
    if (xm < yo && yo < x) {
      DA = DA + dz * 0.5f * (x - xm);
      continue;
    }
    if (!(yn <= x && x <= yo)) continue;
    ++shifted;
    const float xold = x;
    m.CROSLOC(J, p) = x - S;
    if (m.CROSLOC(J, p) < yn) m.CROSLOC(J, p) = yn + 0.001f * static_cast<float>(shifted);
    const float xp = m.CROSLOC(J, p);
    if ((xm <= yn && yn < xp) || shifted == 1) {
      DA = DA + dz * 0.5f * (xold - xp);
    } else {
      DA = DA + dz * 0.5f * (2.0f * xold - xp - xm);
    }
  }
  if (DA <= 0.0f) DA = 0.0f;
}

}  // namespace

void NARROW(Model& m, int32_t J, int32_t T, float& DA, float S) {
  m.NSTUBE1 = m.nstube + 1;
  DA = 0.0f;
  const int32_t last = std::min(static_cast<int32_t>(m.BOTTOM(J, 1) + 2.0f), JCELLS - 1);
  if (T == 1) narrow_left(m, J, DA, S, last);
  if (T == m.nstube) narrow_right(m, J, DA, S, last);
}

}  // namespace corvala
