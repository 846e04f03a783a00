// Small helpers shared by the steps of the time loop.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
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
