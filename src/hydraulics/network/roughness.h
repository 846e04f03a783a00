// The roughness formulas: FFACT of every section recomputed from the flow and the bed
// material by the formula that the main deck selects with IFFACT, after every network
// solution and every sediment step.
//
// Every formula runs in one frame: links 1..LINKS, a link passed over while its downstream
// discharge |Q(1,L)| is below DRYQ; sections 1..II(L), a section passed over by the formula's
// own test (a governing value equal to 0); the value n of the section stored as
// FFACT = CFRIC x n^EFRIC, n in the deck's unit. Lengths are in ft throughout; a formula stated
// in mm or m converts its own values.
//
// The conveyance of a section divides by FFACT. Where a formula gives no positive finite
// roughness (a logarithmic denominator at small relative depth, a zero slope or discharge,
// a negative discharge raised to a fractional power) the section keeps its previous FFACT,
// and the first such section of each link and section in a run is reported as warning 55.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "state/model.h"
#include "state/physics.h"

namespace corvala {

using RoughnessFormula = void (*)(Model& m);

inline constexpr int32_t kRoughnessCodes = 21;

// The routine of roughness code `code` for the release that runs; nullptr outside 1..21.
RoughnessFormula roughness_formula(const Model& m, int32_t code);

// The roughness update of the driver: FRICT1 for IFFACT = 1 under any friction law; the
// formula of codes 2..21 only under the Manning law (IFRLAW = 1); nothing otherwise, so
// FFACT keeps its deck values.
void roughness_update(Model& m);

namespace roughness {

// Fixed unit factors of the formulas.
inline constexpr float kCmsPerCfs = 0.028316846f;
inline constexpr float kSixth = 0.16666667f;
inline constexpr float kTwoThirds = 0.6666667f;

// CFRIC x n^EFRIC, taken on the value in the deck's unit (a Chezy C in m^(1/2)/s on a metric
// deck) and kept in feet; NaN when n is not a positive finite number, so that it is never
// stored.
inline float scaled(const Model& m, float n) {
  if (!(n > 0.0f) || !std::isfinite(n)) return NAN;
  const float unit = roughness_deck_factor(m);
  return m.CFRIC * powf(n * unit, m.EFRIC) / unit;
}

// Stores `value` as FFACT(I,L) when it is a positive finite roughness; otherwise the section
// keeps its FFACT and, once per section and run, warning 55 is reported.
void store(Model& m, int32_t I, int32_t L, float value);

// The common frame. `value(I, L)` gives the new FFACT of section I of link L (already
// scaled), or nothing when the formula's section test passes the section over.
template <class Value>
void over_sections(Model& m, Value&& value) {
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    if (std::fabs(m.Q(1, L)) < m.DRYQ) continue;
    for (int32_t I = 1; I <= m.II(L); ++I) {
      const std::optional<float> v = value(I, L);
      if (v) store(m, I, L, *v);
    }
  }
}

// The frame of a formula whose section test is a governing value of 0 (a grain size, a depth,
// a hydraulic radius): `value(I, L, g)` is asked only where g = governing(I, L) is not 0.
template <class Governing, class Value>
void over_sections_where(Model& m, const Governing& governing, Value&& value) {
  over_sections(m, [&](int32_t I, int32_t L) -> std::optional<float> {
    const float g = governing(I, L);
    if (g == 0.0f) return std::nullopt;
    return value(I, L, g);
  });
}

}  // namespace roughness
}  // namespace corvala
