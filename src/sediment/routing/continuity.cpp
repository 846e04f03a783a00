#include "sediment/routing/continuity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hydraulics/section/datatr.h"
#include "input/errwar.h"
#include "sediment/routing/bank_continuity.h"
#include "sediment/routing/bed_settle.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/routing_warning.h"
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
    ERRWAR(m, err::TubeWithoutDepth, m.IT, net_section(m, j), m.CURLINK, static_cast<float>(T));
  }
  return 0.0f;
}

// Suspended storage of fraction k over the reach during the step (ft3).
float suspended_storage(const Model& m, int32_t j, int32_t T, int32_t k, float dx1, float dx2) {
  const int32_t L = m.CURLINK;
  const int32_t N = net_section(m, j);
  const int32_t Nu = net_section(m, std::max(j - 1, 1));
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

// How far tube T of working section j can scour before its first wetted point reaches the
// section's lower bed limit (a blank limit field, 0.0, sets none). The points below the
// water move together, so a deeper cut would be stopped there while the load took it away.
// A tube without wetted points has no room at all.
float scour_room(const Model& m, int32_t j, int32_t T) {
  float room = std::numeric_limits<float>::max();
  if (m.CBLI(j) == 0.0f) return room;
  bool wetted = false;
  const TubeCells c = tube_cells(m, j, T);
  for (int32_t p = 3; p <= c.last; ++p) {
    if (!moves_with_tube(m, c, j, T, p) || !(m.BOTTOM(j, p) < m.WSE(j))) continue;
    room = std::min(room, m.BOTTOM(j, p) - m.CBLI(j));
    wetted = true;
  }
  return wetted ? std::max(room, 0.0f) : 0.0f;
}

}  // namespace

float continuity_bed_area(Model& m, int32_t j, int32_t T) {
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  reach_lengths(m, j, dx1, dx2);
  wetted_perimeter(m, j, T, true);
  return solids_per_width(m, dx1, dx2) * tube_bed_width(m, j, T);
}

bool vertical_path_due(const Model& m, int32_t j, int32_t T, float capacity) {
  const bool narrow = m.ISWCN(j, T) == 1;
  const bool widen = m.ISWCW(j, T) == 1;
  if (!narrow && !widen) return true;
  const float arriving = m.QBT(j - 1);
  return (narrow && capacity > arriving) || (widen && arriving > capacity);
}

namespace {

// Volume of fraction k entering minus leaving working section j over the step, with the
// lateral inflow: the imbalance of the continuity before the suspended exchange.
float inflow_imbalance(const Model& m, int32_t j, int32_t T, int32_t k) {
  const float in = j == 1 ? m.SEDIN(T, k, m.CURLINK) : m.QBN(j - 1, k);
  return in - m.QBN(j, k) + m.QLT(j, T, k);
}

// The section's own capacity (tons/day), as its capacity step left QBN(j, .).
float section_capacity(const Model& m, int32_t j) {
  float total = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) total = total + m.QBN(j, k);
  return sediment_rate(m, total);
}

// Vertical path: bed change of every fraction with the layer rules over the tube's bed
// area A. What the scour limit or the deposition cap held back travels on with the load; a
// tube without wetted bed passes the whole imbalance on.
void vertical_path(Model& m, int32_t j, int32_t T, float ti, float dx1, float dx2, float A) {
  float room = scour_room(m, j, T);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float imbalance = inflow_imbalance(m, j, T, k);
    const float S = suspended_storage(m, j, T, k, dx1, dx2);
    if (A == 0.0f) {
      m.DBE(k) = 0.0f;
      m.QBN(j, k) = m.QBN(j, k) + (imbalance - S);
      continue;
    }
    const float wanted = (imbalance - S) / A;
    float dbe = wanted;
    if (dbe >= 0.0f) {
      if (m.IDEPCAP == 0 && m.iso == 1 && dbe >= m.TKA(j, k)) dbe = m.TKA(j, k);
      ti = ti + dbe;
      if (m.FIXBED == 0) deposit(m, j, k, dbe);
    } else {
      if (m.TKA(j, k) < -dbe) dbe = -m.TKA(j, k);
      if (-dbe > room) {
        report_routing_once(m, err::ScourAtLowerBedLimit, net_section(m, j), m.CURLINK, -wanted);
        dbe = -room;
      }
      scour(m, j, k, dbe, ti);
    }
    room = std::max(room + dbe, 0.0f);
    m.DBE(k) = dbe;
    m.BE(j) = m.BE(j) + dbe;
    if (dbe != wanted) m.QBN(j, k) = m.QBN(j, k) + (wanted - dbe) * A;
  }
}

// Bank path of a width-flagged section: the same imbalance moves the tube's bank; the layers
// and the load stay as they are.
void bank_path(Model& m, int32_t j, int32_t T, float dx1, float dx2) {
  BankTerms b;
  b.dx1 = dx1;
  b.dx2 = dx2;
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    b.net[k] = inflow_imbalance(m, j, T, k) - suspended_storage(m, j, T, k, dx1, dx2);
  }
  bank_continuity(m, j, T, b);
}

}  // namespace

ContinuityPath sediment_continuity(Model& m, int32_t j, int32_t T, float ti) {
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  reach_lengths(m, j, dx1, dx2);
  ContinuityPath path;
  path.solids = solids_per_width(m, dx1, dx2);
  if (!vertical_path_due(m, j, T, section_capacity(m, j))) {
    path.vertical = false;
    bank_path(m, j, T, dx1, dx2);
    return path;
  }
  wetted_perimeter(m, j, T, true);
  if (path.solids == 0.0f) textio::stop(1999);
  path.A = path.solids * tube_bed_width(m, j, T);
  vertical_path(m, j, T, ti, dx1, dx2, path.A);
  return path;
}

void end_of_section(Model& m, int32_t j, int32_t T) {
  const int32_t L = m.CURLINK;
  float total = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) total = total + m.QBN(j, k);
  m.QBT(j) = sediment_rate(m, total);
  const int32_t N = net_section(m, j);
  m.QSTUBE(N, L, T) = m.QBT(j);
  m.BETUBE(N, L, T) = m.BE(j);
}

}  // namespace corvala
