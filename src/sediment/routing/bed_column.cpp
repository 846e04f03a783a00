/*
 * Moves bed layers between points class by class, as plain per-class thickness arrays. column
 * reads a point's active and inactive layers, take_top or put_top change them, and store writes
 * them back. take_top keeps the active layer's thickness unchanged. put_top also keeps it
 * unchanged, except on a point whose active layer is empty.
 */
#include "sediment/routing/bed_column.h"

#include <cmath>

namespace corvala {
namespace {

// Thickness f taken from the top of a layer of composition `layer` (total s), class by class.
void take_from(Classes& layer, float s, float f, Classes& taken, int32_t n) {
  // Taking nothing or from an empty layer leaves both arrays unchanged; share is capped at 1, so
  // asking more than s empties the layer.
  if (!(s > 0.0f) || !(f > 0.0f)) return;
  const float share = std::min(f / s, 1.0f);
  for (int32_t k = 0; k < n; ++k) {
    const float part = layer[k] * share;
    taken[k] = taken[k] + part;
    layer[k] = layer[k] - part;
  }
}

}  // namespace

float total(const Classes& c, int32_t n) {
  float s = 0.0f;
  for (int32_t k = 0; k < n; ++k) s = s + c[k];
  return s;
}

Classes bed_below(const Model& m, int32_t J) {
  Classes below{};
  const int32_t n = class_count(m);
  float p_sum = 0.0f;
  // Negative fractions count as 0 before normalising: P = 2, -1, 2 gives 0.5, 0, 0.5; all zero
  // gives all-zero fractions.
  for (int32_t k = 1; k <= n; ++k) p_sum = p_sum + std::fmax(m.P(J, k), 0.0f);
  for (int32_t k = 1; k <= n; ++k)
    below[k - 1] = p_sum > 0.0f ? std::fmax(m.P(J, k), 0.0f) / p_sum : 0.0f;
  return below;
}

Column column(const Model& m, int32_t J, int32_t p, int32_t n) {
  Column c;
  for (int32_t k = 1; k <= n; ++k) {
    c.active[k - 1] = m.TKAN(J, p, k);
    c.inactive[k - 1] = m.TKIN(J, p, k);
  }
  return c;
}

void store(Model& m, int32_t J, int32_t p, const Column& c, float althk, int32_t n) {
  for (int32_t k = 1; k <= n; ++k) {
    m.TKAN(J, p, k) = c.active[k - 1];
    m.TKIN(J, p, k) = c.inactive[k - 1];
    m.PNN(J, p, k) = c.active[k - 1] / althk;
  }
}

Classes take_top(Column& c, float d, const Classes& below, int32_t n) {
  Classes taken{};
  const float thick = total(c.active, n);
  float rest = d;
  // Example: active 0.2, inactive 0.5, d 0.3 takes 0.2 then 0.1 from inactive; the refill then
  // moves 0.2 more, leaving inactive 0.2.
  const float from_active = std::min(rest, thick);
  take_from(c.active, thick, from_active, taken, n);
  rest = rest - from_active;
  const float inactive = total(c.inactive, n);
  const float from_inactive = std::min(rest, inactive);
  take_from(c.inactive, inactive, from_inactive, taken, n);
  rest = rest - from_inactive;
  for (int32_t k = 0; k < n; ++k) taken[k] = taken[k] + rest * below[k];
  // Refill.
  float need = thick - total(c.active, n);
  Classes refill{};
  const float left = total(c.inactive, n);
  const float from_left = std::min(need, left);
  take_from(c.inactive, left, from_left, refill, n);
  need = need - from_left;
  for (int32_t k = 0; k < n; ++k) c.active[k] = c.active[k] + refill[k] + need * below[k];
  return taken;
}

void put_top(Column& c, const Classes& put, float d, int32_t n) {
  const float thick = total(c.active, n);
  // Example: thick 0.1, d 0.4 gives keep 0.25, so the active layer keeps 0.1 of deposit and the
  // other 0.3 goes below with the old mixture. With no active layer the whole deposit goes to the
  // inactive layer.
  if (!(thick > 0.0f) || d >= thick) {
    const float keep = thick > 0.0f ? thick / d : 0.0f;
    for (int32_t k = 0; k < n; ++k) {
      c.inactive[k] = c.inactive[k] + c.active[k] + put[k] * (1.0f - keep);
      c.active[k] = put[k] * keep;
    }
    return;
  }
  // d of the old mixture passes down and d is added, so the active total stays thick.
  const float down = d / thick;
  for (int32_t k = 0; k < n; ++k) {
    const float passed = c.active[k] * down;
    c.inactive[k] = c.inactive[k] + passed;
    c.active[k] = c.active[k] - passed + put[k];
  }
}

}  // namespace corvala
