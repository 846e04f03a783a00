#include "hydraulics/section/geobra.h"

#include <bit>
#include <cmath>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geomtry.h"

namespace corvala {

namespace {
// A zero value takes the previous-step value; a zero previous-step value takes the value.
inline void zero_rule(float& now, float& prev) {
  if (now == 0.0f) now = prev;
  if (prev == 0.0f) prev = now;
}

inline uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

// Step of the conveyance slope of a section less than 0.5 ft deep, where the lower stage of
// the 0.5-ft difference would leave the channel dry: a backward difference over a quarter of
// the depth. 0 when the section is deep enough (or dry) for the usual difference.
float shallow_step(float y1, float bed) {
  const float depth = y1 - bed;
  if (!(depth > 0.0f && depth < 0.5f)) return 0.0f;
  return 0.25f * depth;
}

float conveyance_at(Model& m, int32_t J, float ws) {
  SectionProps p{};
  GEOMTRY(m, J, p.A, p.R, p.D, p.W, p.K, ws);
  return p.K;
}

// True when two neighbouring points of network section I of link L coincide: a walk then
// lists them on the main listing, so its results are not kept. Known not to where the
// section's last walk found none and its link's points have not been stored back since.
bool repeated_points(const Model& m, int32_t I, int32_t L) {
  if (m.section_eval(I, L).geometry == m.geometry_count(L) + 1u) return false;
  const int32_t NP = static_cast<int32_t>(m.BOTBRA(I, L, 1));
  for (int32_t c = 3; c <= NP + 3; ++c) {
    const float dx = std::fabs(m.CROBRA(I, L, c) - m.CROBRA(I, L, c - 1));
    const float dy = std::fabs(m.BOTBRA(I, L, c) - m.BOTBRA(I, L, c - 1));
    if (dx * dx + dy * dy == 0.0f) return true;
  }
  return false;
}

// Walks section I at its stage y1 and 0.5 ft lower (and a quarter of the depth lower when
// shallow) in working slot J, the slot left as the walk 0.5 ft lower leaves it. Each walk
// depends only on the points and its stage, so their order matters only for the lines that
// coincident points write: such a section is walked in the order of the stages above.
SectionEval walk(Model& m, int32_t I, int32_t L, int32_t J, float y1) {
  SectionEval e{};
  const bool repeated = repeated_points(m, I, L);
  load_section_points(m, I, L, J);
  const float y2 = y1 - 0.5f;
  const float step = shallow_step(y1, m.TALWEG(I, L));
  SectionProps p1{}, p2{};
  float k_step = 0.0f;
  if (repeated) {
    GEOMTRY(m, J, p1.A, p1.R, p1.D, p1.W, p1.K, y1);
    if (step > 0.0f) k_step = conveyance_at(m, J, y1 - step);
    GEOMTRY(m, J, p2.A, p2.R, p2.D, p2.W, p2.K, y2);
  } else {
    if (step > 0.0f) k_step = conveyance_at(m, J, y1 - step);
    if (!section_at_two_stages(m, J, y1, p1, y2, p2)) {
      GEOMTRY(m, J, p1.A, p1.R, p1.D, p1.W, p1.K, y1);
      GEOMTRY(m, J, p2.A, p2.R, p2.D, p2.W, p2.K, y2);
    }
  }
  e.rpk_shallow = step > 0.0f ? (p1.K - k_step) / step : -1.0f;
  e.a1 = p1.A;
  e.r1 = p1.R;
  e.d1 = p1.D;
  e.w1 = p1.W;
  e.k1 = p1.K;
  e.a2 = p2.A;
  e.r2 = p2.R;
  e.w2 = p2.W;
  e.k2 = p2.K;
  e.talw = m.TALW(J);
  e.stage = bits(y1);
  e.rough = bits(m.FFACT(I, L));
  e.bed = bits(m.TALWEG(I, L));
  e.geometry = repeated ? 0u : m.geometry_count(L) + 1u;
  return e;
}

bool kept(const Model& m, const SectionEval& e, int32_t I, int32_t L, float y1) {
  return e.geometry == m.geometry_count(L) + 1u && e.stage == bits(y1) &&
         e.rough == bits(m.FFACT(I, L)) && e.bed == bits(m.TALWEG(I, L));
}
}  // namespace

void load_section_points(Model& m, int32_t I, int32_t L, int32_t J) {
  const int32_t NP = static_cast<int32_t>(m.BOTBRA(I, L, 1));
  const float rough = m.FFACT(I, L);
  for (int32_t c = 1; c <= NP + 3; ++c) {
    m.CROSLOC(J, c) = m.CROBRA(I, L, c);
    m.BOTTOM(J, c) = m.BOTBRA(I, L, c);
    m.RN(J, c) = rough;
  }
}

SectionProps network_section_at(Model& m, int32_t I, int32_t L, float y) {
  m.CURLINK = L;
  const int32_t J = work_section(m, I);
  load_section_points(m, I, L, J);
  SectionProps p{};
  GEOMTRY(m, J, p.A, p.R, p.D, p.W, p.K, y);
  return p;
}

bool evaluation_repeats(const Model& m, int32_t I, int32_t L) {
  const SectionEval& e = m.section_eval(I, L);
  return kept(m, e, I, L, m.Y(I, L)) && e.r2 != 0.0f;
}

void GEOBRA(Model& m, int32_t I, bool reuse) {
  const int32_t L = m.CURLINK;
  const int32_t J = work_section(m, I);

  m.QTEM(J) = m.Q(I, L);
  if (m.QP(I, L) == 0.0f) m.QP(I, L) = m.Q(I, L);
  if (m.YP(I, L) == 0.0f) m.YP(I, L) = m.Y(I, L);
  const float y1 = m.Y(I, L);

  SectionEval& kept_eval = m.section_eval(I, L);
  if (!reuse || !kept(m, kept_eval, I, L, y1)) kept_eval = walk(m, I, L, J, y1);
  const SectionEval e = kept_eval;  // read once, not again after every store below

  m.AREA(I, L) = e.a1;
  zero_rule(m.AREA(I, L), m.AREAP(I, L));
  m.WIDTH(I, L) = e.w1;
  zero_rule(m.WIDTH(I, L), m.WIDTHP(I, L));
  m.D(I, L) = e.d1;

  const float k1 = e.k1;
  m.RK(I, L) = k1;
  zero_rule(m.RK(I, L), m.RKP(I, L));
  m.RKSEC = k1;
  const float rpk = e.rpk_shallow >= 0.0f ? e.rpk_shallow : (k1 - e.k2) * 2.0f;
  m.RPK(I, L) = rpk;
  zero_rule(m.RPK(I, L), m.RPKP(I, L));
  m.DADY(I, L) = (e.a1 - e.a2) * 2.0f;

  float r1 = e.r1, r2 = e.r2;
  if (r2 == 0.0f) r2 = m.RHP(I, L);
  if (r1 == 0.0f) r1 = r2 + 0.5f;
  m.DRDY(I, L) = (r1 - r2) * 2.0f;
  // Wetted perimeter A/R at both stages; a lower stage without hydraulic radius (no area,
  // no earlier value) counts as having no wetted perimeter, as a dry one does.
  const float p2 = r2 != 0.0f ? e.a2 / r2 : 0.0f;
  m.DPDY(I, L) = (e.a1 / r1 - p2) * 2.0f;
  m.RPKSEC = rpk;
  m.RH(I, L) = r1;
  zero_rule(m.RH(I, L), m.RHP(I, L));

  m.VEL(I, L) = m.Q(I, L) / m.AREA(I, L);
  if (I > 1) {
    velocity_gradient(m, I, L);
    if (m.IBEDLV == 1 || m.IBEDLV == 2) m.AVTALW(I, L) = e.talw;
  }
}

}  // namespace corvala
