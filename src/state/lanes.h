// Four single-precision values side by side as one vector of the compiler's, for the work
// that handles neighbouring sections, reaches or size fractions together. Element
// by element the arithmetic is the same IEEE arithmetic as on single values; a comparison
// gives a mask of all ones (true) or zeros per element, and `mask ? a : b` chooses per
// element between values formed on every element.
#pragma once

#include <xmmintrin.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace corvala::lanes {

constexpr int32_t kWidth = 4;
using Vec = float __attribute__((vector_size(kWidth * sizeof(float))));
using Mask = int32_t __attribute__((vector_size(kWidth * sizeof(int32_t))));

inline Vec load(const float* p) {
  Vec v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(float* p, Vec v) { std::memcpy(p, &v, sizeof v); }
inline Vec splat(float x) { return Vec{} + x; }
// |v|: the sign bit cleared, as fabs does.
inline Vec abs_of(Vec v) { return reinterpret_cast<Vec>(reinterpret_cast<Mask>(v) & 0x7fffffff); }
// |v| with the sign of s, zero counting as positive.
inline Vec signed_as(Vec v, Vec s) {
  const Vec a = abs_of(v);
  return s < 0.0f ? -a : a;
}
// v where |v| <= limit, else limit with the sign of v (zero counting as positive).
inline Vec magnitude_within(Vec v, Vec limit) {
  return abs_of(v) > limit ? signed_as(limit, v) : v;
}
// Neither infinite nor not a number.
inline Mask finite(Vec v) { return abs_of(v) <= splat(std::numeric_limits<float>::max()); }
// Whether some element, or every element, of a mask is true.
inline bool any(Mask m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }
inline bool all(Mask m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }
// Bit k set for every true element k.
inline uint32_t bits(Mask m) {
  return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
}

}  // namespace corvala::lanes
