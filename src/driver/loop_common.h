// Small helpers shared by the steps of the time loop.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "input/errwar.h"
#include "state/fmath.h"
#include "state/limits.h"
#include "state/model.h"
#include "textio/record.h"

namespace corvala {

inline int32_t loop_links(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
inline int32_t loop_nodes(const Model& m) { return std::clamp(m.NODES, 0, JNODES); }

// A running maximum `a` (never NaN) raised to the magnitude `b` (no negative zero) when that
// is larger: what std::fmax(a, b) gives, a NaN magnitude leaving the maximum, but inline
// where std::fmax is a library call.
template <class T>
inline T raise_max(T a, T b) {
  return b > a ? b : a;
}

// A stage tolerance no finer than what the single-precision stages resolve: four units of the
// last place of the highest node stage (a unit is 0.001 ft at 9,000 ft). A correction below
// that is the rounding of the stages themselves, which no iteration removes.
inline float stage_tolerance(const Model& m, float tolerance) {
  float top = 0.0f;
  for (int32_t N = 1; N <= loop_nodes(m); ++N) top = std::fmax(top, std::fabs(m.YN(N)));
  const float unit = std::nextafter(top, std::numeric_limits<float>::infinity()) - top;
  return std::fmax(tolerance, 4.0f * unit);
}

// NINT of a single-precision value: the nearest integer, halves away from zero.
inline long nint(float v) { return std::lround(v); }

// Records under `fmt` on the console.
template <class... T>
void console_record(Model& m, std::string_view fmt, const T&... items) {
  for (const std::string& rec : textio::format_record(fmt, items...))
    m.io->console() << rec << '\n';
}

// One record under `fmt`, first on the console, then on the echo log.
template <class... T>
void console_and_echo(Model& m, std::string_view fmt, const T&... items) {
  console_record(m, fmt, items...);
  textio::write(*m.io, kEchoLog, fmt, items...);
}

// The console line of the time reached and the end time, in input time units.
inline void time_line(Model& m) {
  for (const std::string& rec :
       textio::format_record_fit("(2F8.1)", textio::Fit::implied, clock_time(m), m.TEND * m.UPD))
    m.io->console() << rec << '\n';
}

}  // namespace corvala
