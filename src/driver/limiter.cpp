#include "driver/limiter.h"

#include <cmath>

#include "driver/loop_common.h"
#include "driver/previous_step.h"
#include "hydraulics/section/geobra.h"

namespace corvala {

namespace {

// A change beyond the limit is cut to the largest one the previous-step copy still takes
// (quotient below `stupid`), and the section's properties follow the stage. A section
// shallow in the previous step so rises over a few steps instead of staying held for good:
// the cut stage is the next pass's previous-step stage, whatever the bed does after it.
// The cut stage is off by a rounding at most, so a few nudges towards the previous stage
// find it; where none does (a limit whose stage is no finite number), the previous stage
// stands.
float clip_to_limit(Model& m, int32_t I, int32_t L, float depth, float r) {
  constexpr int kMostNudges = 16;
  const float yp = m.YP(I, L);
  const auto within = [&](float y) { return m.stupid > std::fabs((y - yp) / depth); };
  float y = yp + std::copysign(m.stupid, r) * depth;
  for (int k = 0; k < kMostNudges && !within(y) && y != yp; ++k) y = std::nextafter(y, yp);
  if (!within(y)) y = yp;
  m.Y(I, L) = y;
  m.ACCEPTED(I, L) = 1;
  m.CURLINK = L;
  GEOBRA(m, I);
  return (y - yp) / depth;
}

// A change beyond the limit against the previous-step stage is cut to it.
void limit_section(Model& m, int32_t I, int32_t L) {
  const float depth = previous_depth(m, I, L, m.YP(I, L));
  if (!(depth > 0.0f)) {
    // A section dry in the previous step has no relative change: its stage is accepted, also
    // as the next pass's previous-step stage.
    if (m.Y(I, L) != m.YP(I, L)) {
      report_once(m, err::LimiterDryDepth, m.LNKNAM(L), I, depth * m.UFAC);
      m.ACCEPTED(I, L) = 1;
    }
    return;
  }
  const float r = (m.Y(I, L) - m.YP(I, L)) / depth;
  if (std::fabs(r) > m.stupid) clip_to_limit(m, I, L, depth, r);
}

// The growth rate follows the change of the whole pass, from the stage it started with: the
// network modes have made their solution the previous-step state before the limiter runs.
// A section dry at the start of the pass has no relative change.
void update_growth_rate(Model& m, int32_t I, int32_t L) {
  const float start = m.YPASS(I, L);
  const float depth = previous_depth(m, I, L, start);
  if (!(depth > 0.0f)) return;
  const float r = (m.Y(I, L) - start) / depth;
  if (r > m.WATERGROWRATE(I, L)) m.WATERGROWRATE(I, L) = r;
}

}  // namespace

void limit_stages(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      limit_section(m, I, L);
      update_growth_rate(m, I, L);
    }
}

void record_envelopes(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      // The start values (-9999, 9999) mark a section no pass has reached yet.
      if (m.YMAX(I, L) == -9999.0f || m.Y(I, L) > m.YMAX(I, L)) m.YMAX(I, L) = m.Y(I, L);
      if (m.TALWMIN(I, L) == 9999.0f || m.TALWEG(I, L) < m.TALWMIN(I, L))
        m.TALWMIN(I, L) = m.TALWEG(I, L);
      if (m.VELMAX(I, L) == -9999.0f || m.VEL(I, L) > m.VELMAX(I, L)) m.VELMAX(I, L) = m.VEL(I, L);
    }
}

}  // namespace corvala
