// The lateral shift of a bank tube's points, shared by NARROW and WIDEN.
#pragma once

#include <algorithm>
#include <cstdint>

#include "state/model.h"

namespace corvala {

// How one bank moves: the points whose stations lie in [lo, hi] move S ft toward hi (right)
// or toward lo. A point carried past that end is set on it plus step ft times a count: the
// points pushed past so far (count_pushed), or the points shifted so far.
struct BankShift {
  float lo, hi;       // ft
  float S;            // ft
  bool right;         // toward hi
  float step;         // ft
  bool count_pushed;  // else count the points shifted
};

// Shifts the points 3..last of working section J in station order. After each shift,
// moved(p, xold, shifted) books the point's area (xold its station before the shift, shifted
// the points shifted so far); passed(p) is called in turn for every point left in place.
template <class Moved, class Passed>
inline void shift_bank_points(Model& m, int32_t J, int32_t last, const BankShift& b, Moved&& moved,
                              Passed&& passed) {
  int32_t shifted = 0, pushed = 0;
  for (int32_t p = 3; p <= last; ++p) {
    const float x = m.CROSLOC(J, p);
    if (!(b.lo <= x && x <= b.hi)) {
      passed(p);
      continue;
    }
    ++shifted;
    float xp = b.right ? x + b.S : x - b.S;
    if (b.right ? xp > b.hi : xp < b.lo) {
      ++pushed;
      xp = (b.right ? b.hi : b.lo) + b.step * static_cast<float>(b.count_pushed ? pushed : shifted);
    }
    m.CROSLOC(J, p) = xp;
    moved(p, x, shifted);
  }
}

template <class Moved>
inline void shift_bank_points(Model& m, int32_t J, int32_t last, const BankShift& b,
                              Moved&& moved) {
  shift_bank_points(m, J, last, b, moved, [](int32_t) {});
}

// The shift of bank tube T of working section J by S ft: `left` moves the left bank when T is
// 1, `right` the right bank when T is nstube, each over the points 3 to `last`. DA starts at
// 0; NSTUBE1 is set to nstube + 1.
template <class Bank>
inline void shift_bank_tube(Model& m, int32_t J, int32_t T, float& DA, float S, Bank left,
                            Bank right) {
  m.NSTUBE1 = m.nstube + 1;
  DA = 0.0f;
  const int32_t last = std::min(static_cast<int32_t>(m.BOTTOM(J, 1) + 2.0f), JCELLS - 1);
  if (T == 1) left(m, J, DA, S, last);
  if (T == m.nstube) right(m, J, DA, S, last);
}

}  // namespace corvala
