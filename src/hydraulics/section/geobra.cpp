#include "hydraulics/section/geobra.h"

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geomtry.h"

namespace corvala {

namespace {
// A zero value takes the previous-step value; a zero previous-step value takes the value.
inline void zero_rule(float& now, float& prev) {
  if (now == 0.0f) now = prev;
  if (prev == 0.0f) prev = now;
}

// Conveyance slope of a section less than 0.5 ft deep, where the lower stage of the 0.5-ft
// difference would leave the channel dry: a backward difference over a quarter of the depth.
// Negative when the section is deep enough (or dry) for the usual difference.
float shallow_conveyance_slope(Model& m, int32_t J, float y1, float k1, float bed) {
  const float depth = y1 - bed;
  if (!(depth > 0.0f && depth < 0.5f)) return -1.0f;
  const float step = 0.25f * depth;
  float a, r, d, w, k;
  GEOMTRY(m, J, a, r, d, w, k, y1 - step);
  return (k1 - k) / step;
}
}  // namespace

void GEOBRA(Model& m, int32_t I) {
  const int32_t L = m.CURLINK;
  const int32_t J = work_section(m, I);

  m.QTEM(J) = m.Q(I, L);
  if (m.QP(I, L) == 0.0f) m.QP(I, L) = m.Q(I, L);
  if (m.YP(I, L) == 0.0f) m.YP(I, L) = m.Y(I, L);
  const float y1 = m.Y(I, L);
  const float y2 = m.Y(I, L) - 0.5f;

  const int32_t NP = static_cast<int32_t>(m.BOTBRA(I, L, 1));
  const float rough = m.FFACT(I, L);
  for (int32_t c = 1; c <= NP + 3; ++c) {
    m.CROSLOC(J, c) = m.CROBRA(I, L, c);
    m.BOTTOM(J, c) = m.BOTBRA(I, L, c);
    m.RN(J, c) = rough;
  }

  float a1, r1, d1, w1, k1;
  GEOMTRY(m, J, a1, r1, d1, w1, k1, y1);
  m.AREA(I, L) = a1;
  zero_rule(m.AREA(I, L), m.AREAP(I, L));
  m.WIDTH(I, L) = w1;
  zero_rule(m.WIDTH(I, L), m.WIDTHP(I, L));
  m.D(I, L) = d1;

  const float rpk_shallow = shallow_conveyance_slope(m, J, y1, k1, m.TALWEG(I, L));
  float a2, r2, d2, w2, k2;
  GEOMTRY(m, J, a2, r2, d2, w2, k2, y2);
  m.RK(I, L) = k1;
  zero_rule(m.RK(I, L), m.RKP(I, L));
  m.RKSEC = k1;
  const float rpk = rpk_shallow >= 0.0f ? rpk_shallow : (k1 - k2) * 2.0f;
  m.RPK(I, L) = rpk;
  zero_rule(m.RPK(I, L), m.RPKP(I, L));
  m.DADY(I, L) = (a1 - a2) * 2.0f;

  if (r2 == 0.0f) r2 = m.RHP(I, L);
  if (r1 == 0.0f) r1 = r2 + 0.5f;
  m.DRDY(I, L) = (r1 - r2) * 2.0f;
  // Wetted perimeter A/R at both stages; a lower stage without hydraulic radius (no area,
  // no earlier value) counts as having no wetted perimeter, as a dry one does.
  const float p2 = r2 != 0.0f ? a2 / r2 : 0.0f;
  m.DPDY(I, L) = (a1 / r1 - p2) * 2.0f;
  m.RPKSEC = rpk;
  m.RH(I, L) = r1;
  zero_rule(m.RH(I, L), m.RHP(I, L));

  m.VEL(I, L) = m.Q(I, L) / m.AREA(I, L);
  if (I > 1) {
    const float reach = m.REACH(I - 1, L);
    m.VELP(I - 1, L) = reach != 0.0f ? (m.VEL(I - 1, L) - m.VEL(I, L)) / reach : 0.0f;
    if (m.IBEDLV == 1 || m.IBEDLV == 2) m.AVTALW(I, L) = m.TALW(J);
  }
}

}  // namespace corvala
