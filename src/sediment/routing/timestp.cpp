#include "sediment/routing/timestp.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/readdat.h"
#include "input/errwar.h"
#include "sediment/routing/bed_column.h"
#include "sediment/routing/bed_lateral.h"
#include "sediment/routing/bed_repose.h"
#include "sediment/routing/inflow_share.h"
#include "sediment/routing/tubelod.h"

namespace corvala {

namespace {

// Points sharing a station with a neighbour are moved apart a little, so that the bed
// lengths below never divide by a zero run. Equal elevations stay: the bed lengths divide by
// a rise only where the water line cuts a segment, whose ends then differ, and lowering them
// would take bed away that no load carries.
void separate_neighbours(Model& m, int32_t J, int32_t p) {
  if (m.CROSLOC(J, p - 1) == m.CROSLOC(J, p)) m.CROSLOC(J, p - 1) = m.CROSLOC(J, p - 1) - 0.001f;
  if (m.CROSLOC(J, p) == m.CROSLOC(J, p + 1)) m.CROSLOC(J, p) = m.CROSLOC(J, p) - 0.0015f;
}

// Wetted bed length from point p toward neighbour q (q = p + 1 on the right, p - 1 on the
// left) that the point stands for in tube t: none at the last point or above the water; the
// whole bed up to the tube boundary when the boundary comes before the neighbour; the whole
// wetted part when the water line cuts the segment; half the segment otherwise.
float bed_length(const Model& m, int32_t J, int32_t t, int32_t p, int32_t q, int32_t end) {
  const float ws = m.WSE(J);
  const float sp = m.CROSLOC(J, p), zp = m.BOTTOM(J, p);
  const float sq = m.CROSLOC(J, q), zq = m.BOTTOM(J, q);
  if (p == end || zp >= ws) return 0.0f;
  const bool right = q > p;
  const bool boundary_first = right ? m.YLOC(J, t + 1) <= sq : sq <= m.YLOC(J, t);
  if (boundary_first) {
    const float d = right ? m.YLOC(J, t + 1) - sp : sp - m.YLOC(J, t);
    if (sq == sp) return std::fabs(d);  // stations too large to be moved apart
    const float rise = std::fabs(zq - zp) * d / std::fabs(sq - sp);
    return std::sqrt(d * d + rise * rise);
  }
  if (zq >= ws) {
    const float h = ws - zp;
    const float run = std::fabs(sq - sp) * h / std::fabs(zq - zp);
    return std::sqrt(run * run + h * h);
  }
  return 0.5f * std::sqrt((sq - sp) * (sq - sp) + (zq - zp) * (zq - zp));
}

// The section's own fractions and a full active layer, for a tube without wetted bed.
void section_fractions(Model& m, int32_t J, float althk) {
  const int32_t nfrac = class_count(m);
  for (int32_t k = 1; k <= nfrac; ++k) {
    m.TKA(J, k) = althk * m.P(J, k);
    m.TKI(J, k) = 0.0f;
    m.PN(J, k) = m.P(J, k);
  }
}

}  // namespace

float active_layer_thickness(const Model& m, int32_t J) {
  const int32_t nfrac = class_count(m);
  return nfrac >= 1 ? m.ALTSEC(net_section(m, J), m.CURLINK) * m.DD(nfrac) : 0.0f;
}

void first_step_composition(Model& m, int32_t J, bool points) {
  const int32_t nfrac = class_count(m);
  const float althk = active_layer_thickness(m, J);
  m.ALTHK = althk;
  float S = 0.0f;
  for (int32_t k = 1; k <= nfrac; ++k) S = S + m.P(J, k);
  const int32_t n = last_point_cell(m, J);
  for (int32_t k = 1; k <= nfrac; ++k) {
    if (S != 0.0f) m.PN(J, k) = m.P(J, k) / S;
    m.TKA(J, k) = althk * m.PN(J, k);
    m.TKI(J, k) = 0.0f;
    if (m.FIXBED == 0) m.P(J, k) = m.PN(J, k);
    if (!points) continue;
    for (int32_t p = 1; p <= n; ++p) {
      m.PNN(J, p, k) = m.PN(J, k);
      m.TKAN(J, p, k) = m.TKA(J, k);
      m.TKIN(J, p, k) = 0.0f;
    }
  }
}

void tube_composition(Model& m, int32_t J, int32_t t) {
  const int32_t nfrac = class_count(m);
  const bool tracked = m.FIXBED == 0;
  const float althk = active_layer_thickness(m, J);
  m.ALTHK = althk;
  // The layers of the tube, class k at k - 1, summed over its points weighted by bed length.
  std::array<float, JNFRAC> tka{}, tki{}, pn{};
  const int32_t n = last_point_cell(m, J);
  const float left = m.YLOC(J, t), right = m.YLOC(J, t + 1);
  float W = 0.0f;
  for (int32_t p = 3; p <= n; ++p) {
    separate_neighbours(m, J, p);
    const float s = m.CROSLOC(J, p);
    if (s < left || s > right) continue;
    const float w = bed_length(m, J, t, p, p + 1, n) + bed_length(m, J, t, p, p - 1, 3);
    W = W + w;
    if (!tracked) continue;
    for (int32_t k = 1; k <= nfrac; ++k) {
      tka[k - 1] = tka[k - 1] + w * m.TKAN(J, p, k);
      tki[k - 1] = tki[k - 1] + w * m.TKIN(J, p, k);
      pn[k - 1] = pn[k - 1] + w * m.PNN(J, p, k);
    }
  }
  if (!tracked) return;
  if (n < 3 || W == 0.0f) {
    section_fractions(m, J, althk);
    return;
  }
  // The means and the scaling run over every class slot (those past NFRAC hold zeros and are
  // not stored), so that they take whole vectors; the total adds the classes in order.
  for (int32_t i = 0; i < JNFRAC; ++i) {
    tka[i] = tka[i] / W;
    tki[i] = tki[i] / W;
    pn[i] = pn[i] / W;
  }
  float S = 0.0f;
  for (int32_t k = 1; k <= nfrac; ++k) S = S + tka[k - 1];
  if (S != 0.0f) {
    if (althk == 0.0f) {
      // Without an active-layer thickness the fractions of the scaled layer have no value:
      // the tube keeps the mean fractions of its points.
      report_once(m, err::ActiveLayerWithoutThickness, net_section(m, J), m.LNKNAM(m.CURLINK),
                  althk);
      tka.fill(0.0f);
    } else {
      for (int32_t i = 0; i < JNFRAC; ++i) {
        tka[i] = althk * tka[i] / S;
        pn[i] = tka[i] / althk;
      }
    }
  }
  for (int32_t k = 1; k <= nfrac; ++k) {
    m.TKA(J, k) = tka[k - 1];
    m.TKI(J, k) = tki[k - 1];
    m.PN(J, k) = pn[k - 1];
  }
}

void TIMESTP(Model& m) {
  READDAT(m);
  m.NSTUBE1 = m.nstube + 1;
  const int32_t nsec = std::clamp(m.NSECW, 0, JIMAX);
  const int32_t ntube = std::clamp(m.nstube, 0, JNTUBE);
  const int32_t nfrac = class_count(m);
  const bool bill = m.bed_pass == BedPass::bill;
  const bool first = m.ITM1 <= 1 && !bill;
  if (!bill) share_inflow_by_capacity(m);
  const BedLevels before = bed_levels(m);
  for (int32_t t = 1; t <= ntube; ++t) {
    // In the first step every tube starts from the sections' bed; the points are created
    // from it once, before the first tube, so that each tube's result written back to its
    // points stays for the tubes after it.
    if (first)
      for (int32_t J = 1; J <= nsec; ++J) first_step_composition(m, J, t == 1);
    for (int32_t k = 1; k <= nfrac; ++k)
      for (int32_t J = 1; J <= nsec; ++J) m.QBN(J, k) = 0.0f;
    if (!first)
      for (int32_t J = 1; J <= nsec; ++J) tube_composition(m, J, t);
    TUBELOD(m, t);
  }
  // The bill of the last exchange moves no load, so nothing more crosses between the tubes.
  if (!bill) slide_across_tubes(m);
  hold_repose(m, before);
  const int32_t L = m.CURLINK;
  for (int32_t J = 1; J <= nsec; ++J) {
    const int32_t I = net_section(m, J);
    float total = 0.0f;
    for (int32_t t = 1; t <= ntube; ++t) total = total + m.QSTUBE(I, L, t);
    m.QSTOT(I, L) = total;
  }
}

}  // namespace corvala
