// Small arithmetic helpers for single-precision formulas. std::pow(float, int) promotes to
// double; these keep the arithmetic in the type of the argument.
#pragma once

#include <cmath>
#include <cstdint>

namespace corvala {

template <class T>
constexpr T sq(T x) {
  return x * x;
}

template <class T>
constexpr T cube(T x) {
  return x * x * x;
}

// x**n for an integer exponent, by repeated multiplication in the type of x, as a compiled
// integer power is evaluated (n < 0 gives 1 / x**|n|).
template <class T>
constexpr T ipow(T x, int32_t n) {
  if (n < 0) return T(1) / ipow(x, -n);
  T r = T(1);
  T b = x;
  while (n > 0) {
    if (n & 1) r *= b;
    n >>= 1;
    if (n > 0) b *= b;
  }
  return r;
}

// x**y in single precision.
inline float fpow(float x, float y) { return powf(x, y); }

}  // namespace corvala
