#include "driver/previous_step.h"

#include <algorithm>
#include <cmath>

#include "driver/loop_common.h"

namespace corvala {

namespace {

void keep_section(Model& m, int32_t I, int32_t L, Keep what, int32_t tubes) {
  // A stage the limiter accepted in the last pass, cut to the limit or over a previous depth of
  // zero, is kept: neither a bed moved by the sediment step since nor a dry previous step may
  // hold the section at an old stage for good.
  const bool accepted = what == Keep::Section && m.ACCEPTED(I, L) != 0;
  if (what == Keep::Section) m.ACCEPTED(I, L) = 0;
  // The rise of the bed under the last pass's stages by its sediment step.
  const bool moved = what == Keep::Section && m.sediment_pass != 0 && m.sediment_pass == m.IT - 1;
  const float rise = moved ? m.TALWEG(I, L) - m.bed_before_sediment(I, L) : 0.0f;
  m.yp_bed_rise(I, L) = m.yp_bed_rise(I, L) + rise;
  const float depth = previous_depth(m, I, L, m.YP(I, L));
  if (!accepted && depth == 0.0f) return;
  if (!accepted && !(m.stupid > std::fabs((m.Y(I, L) - m.YP(I, L)) / depth))) return;
  keep_section_flow(m, I, L);
  m.yp_bed_rise(I, L) = rise;
  if (what == Keep::Flow) return;
  m.AREAP(I, L) = m.AREA(I, L);
  m.WIDTHP(I, L) = m.WIDTH(I, L);
  for (int32_t t = 1; t <= tubes; ++t) {
    m.AREA4P(I, L, t) = m.AREA4(I, L, t);
    m.Q4P(I, L, t) = m.Q4(I, L, t);
    m.VEL4P(I, L, t) = m.VEL4(I, L, t);
    m.VELP4P(I, L, t) = m.VELP4(I, L, t);
  }
}

}  // namespace

void keep_previous_step(Model& m, Keep what) {
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      keep_section(m, I, L, what, tubes);
      if (what == Keep::Section) m.YPASS(I, L) = m.YP(I, L);
    }
}

void note_beds_before_sediment(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) m.bed_before_sediment(I, L) = m.TALWEG(I, L);
  m.sediment_pass = m.IT;
}

}  // namespace corvala
