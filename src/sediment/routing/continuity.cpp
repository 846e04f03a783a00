#include "sediment/routing/continuity.h"

#include <algorithm>
#include <cmath>

#include "input/errwar.h"
#include "sediment/routing/sedlod.h"
#include "sediment/routing/timestp.h"
#include "textio/stop.h"

namespace corvala {
namespace {

// Wetted perimeter of tube T at working section j; a tube without depth has none.
// Reported for the section itself only, not again as a neighbour.
float wetted_perimeter(Model& m, int32_t j, int32_t T, bool report) {
  const float r = m.HYDRAST(j, T);
  if (r > 0.0f) return m.AREAST(j, T) / r;
  if (report) {
    ERRWAR(m, err::TubeWithoutDepth, m.IT, m.NSECW - j + 1, m.CURLINK, static_cast<float>(T));
  }
  return 0.0f;
}

// Suspended storage of fraction k over the reach during the step (ft3).
float suspended_storage(const Model& m, int32_t j, int32_t T, int32_t k, float dx1, float dx2) {
  const int32_t L = m.CURLINK;
  const int32_t N = m.NSECW - j + 1;
  const int32_t Nu = std::min(N + 1, m.NSECW);
  const int32_t ju = std::max(j - 1, 1);
  if (m.ICONFRM == 0) {
    return m.DTSED * 86400.0f * (m.Q1(j) * m.CON(N, L, k, T) - m.Q1(ju) * m.CON(Nu, L, k, T));
  }
  const float here = m.ACOF(N, L, k, T) - m.BCOF(N, L, k, T) * m.CON(N, L, k, T);
  const float up = m.ACOF(Nu, L, k, T) - m.BCOF(Nu, L, k, T) * m.CON(Nu, L, k, T);
  return m.DTSED * 86400.0f * 0.5f * 0.5f * (here + up) * (dx1 + dx2);
}

// The active-layer thickness of section j: its own, or the link's where it has none.
float layer_thickness(const Model& m, int32_t j) {
  const float own = active_layer_thickness(m, j);
  return own > 0.0f ? own : m.ALTHK;
}

// Deposit of thickness dbe of fraction k at section j.
void deposit(Model& m, int32_t j, int32_t k, float dbe) {
  const float alt = layer_thickness(m, j);
  if (dbe >= alt) {
    // Thicker than the active layer: the layer becomes pure fraction k, the old layer and
    // the rest of the deposit go below.
    for (int32_t kk = 1; kk <= m.NFRAC; ++kk) {
      m.TKI(j, kk) = m.TKI(j, kk) + m.TKA(j, kk);
      if (kk == k) m.TKI(j, k) = m.TKI(j, k) - alt + dbe;
      m.TKA(j, kk) = 0.0f;
      if (kk == k) m.TKA(j, k) = alt;
      m.PN(j, kk) = m.TKA(j, kk) / alt;
    }
    return;
  }
  // The deposit enters the active layer; the same thickness of the old mixture passes down.
  for (int32_t kk = 1; kk <= m.NFRAC; ++kk) {
    const float pn = m.PN(j, kk);
    m.TKA(j, kk) = m.TKA(j, kk) - dbe * pn;
    if (kk == k) m.TKA(j, k) = m.TKA(j, k) + dbe;
    m.TKI(j, kk) = m.TKI(j, kk) + dbe * pn;
    m.PN(j, kk) = m.TKA(j, kk) / alt;
  }
}

// Scour of thickness -dbe of fraction k at section j, the active layer refilled from the
// inactive layer and, beyond it, from the bed below. Updates the running inactive total.
void scour(Model& m, int32_t j, int32_t k, float dbe, float& ti) {
  const float alt = layer_thickness(m, j);
  const bool moves = m.FIXBED == 0;
  if (ti > 0.0f && -dbe > ti) {
    if (moves) {
      for (int32_t kk = 1; kk <= m.NFRAC; ++kk) {
        m.P1(j, kk) = m.TKI(j, kk) / ti;
        m.TKA(j, kk) = m.TKA(j, kk) + m.P1(j, kk) * ti + (-dbe - ti) * m.P(j, kk);
        if (kk == k) m.TKA(j, k) = m.TKA(j, k) + dbe;
        m.TKI(j, kk) = 0.0f;
        m.PN(j, kk) = m.TKA(j, kk) / alt;
      }
    }
    ti = 0.0f;
  } else if (ti > 0.0f) {
    if (moves) {
      for (int32_t kk = 1; kk <= m.NFRAC; ++kk) {
        m.P1(j, kk) = m.TKI(j, kk) / ti;
        m.TKA(j, kk) = m.TKA(j, kk) - dbe * m.P1(j, kk);
        if (kk == k) m.TKA(j, k) = m.TKA(j, k) + dbe;
        m.TKI(j, kk) = m.TKI(j, kk) + dbe * m.P1(j, kk);
        m.PN(j, kk) = m.TKA(j, kk) / alt;
      }
    }
    ti = ti + dbe;
  } else if (moves) {
    for (int32_t kk = 1; kk <= m.NFRAC; ++kk) {
      m.TKA(j, kk) = m.TKA(j, kk) - dbe * m.P(j, kk);
      if (kk == k) m.TKA(j, k) = m.TKA(j, k) + dbe;
      m.PN(j, kk) = m.TKA(j, kk) / alt;
    }
  }
}

// Reach lengths downstream (dx1) and upstream (dx2) of working section j.
void reach_lengths(const Model& m, int32_t j, float& dx1, float& dx2) {
  const int32_t n = m.NSECW;
  if (n == 1) {
    dx1 = std::fabs(m.REACH(1, m.CURLINK));
    dx2 = dx1;
    return;
  }
  dx1 = j == n ? std::fabs(m.STA(j) - m.STA(j - 1)) : std::fabs(m.STA(j + 1) - m.STA(j));
  dx2 = j == 1 ? std::fabs(m.STA(2) - m.STA(1)) : std::fabs(m.STA(j) - m.STA(j - 1));
}

}  // namespace

float continuity_bed_area(Model& m, int32_t j, int32_t T) {
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  reach_lengths(m, j, dx1, dx2);
  const float pw = wetted_perimeter(m, j, T, true);
  const float pw_down = j == m.NSECW ? pw : wetted_perimeter(m, j + 1, T, false);
  const float pw_up = j == 1 ? pw : wetted_perimeter(m, j - 1, T, false);
  return (1.0f - m.POROS) * 0.125f * (dx1 + dx2) * (2.0f * pw + pw_up + pw_down);
}

bool vertical_path_due(const Model& m, int32_t j, int32_t T, float capacity) {
  const bool narrow = m.ISWCN(j, T) == 1;
  const bool widen = m.ISWCW(j, T) == 1;
  if (!narrow && !widen) return true;
  const float arriving = m.QBT(j - 1);
  return (narrow && capacity > arriving) || (widen && arriving > capacity);
}

void sediment_continuity(Model& m, int32_t j, int32_t T, float ti) {
  const int32_t L = m.CURLINK;
  const int32_t nfrac = m.NFRAC;
  // The bank path of a width-flagged section is not part of this build: every section
  // takes the vertical path.
  const float A = continuity_bed_area(m, j, T);
  if (A == 0.0f) textio::stop(1999);
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  reach_lengths(m, j, dx1, dx2);

  for (int32_t k = 1; k <= nfrac; ++k) {
    const float in = j == 1 ? m.SEDIN(T, k, L) : m.QBN(j - 1, k);
    const float imbalance = in - m.QBN(j, k) + m.QLT(j, T, k);
    const float S = suspended_storage(m, j, T, k, dx1, dx2);
    const float wanted = (imbalance - S) / A;
    float dbe = wanted;
    if (dbe >= 0.0f) {
      if (m.IDEPCAP == 0 && m.iso == 1 && dbe >= m.TKA(j, k)) dbe = m.TKA(j, k);
      ti = ti + dbe;
      if (m.FIXBED == 0) deposit(m, j, k, dbe);
    } else {
      if (m.TKA(j, k) < -dbe) dbe = -m.TKA(j, k);
      scour(m, j, k, dbe, ti);
    }
    m.DBE(k) = dbe;
    m.BE(j) = m.BE(j) + dbe;
    // What the scour limit or the deposition cap held back travels on with the load.
    if (dbe != wanted) m.QBN(j, k) = m.QBN(j, k) + (wanted - dbe) * A;
  }

  float total = 0.0f;
  for (int32_t k = 1; k <= nfrac; ++k) total = total + m.QBN(j, k);
  m.QBT(j) = sediment_rate(m, total);
  const int32_t N = m.NSECW - j + 1;
  m.QSTUBE(N, L, T) = m.QBT(j);
  m.BETUBE(N, L, T) = m.BE(j);
}

}  // namespace corvala
