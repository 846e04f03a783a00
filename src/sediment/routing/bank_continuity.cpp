#include "sediment/routing/bank_continuity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hydraulics/section/datatr.h"
#include "input/errwar.h"
#include "sediment/routing/narrow.h"
#include "sediment/routing/widen.h"
#include "state/file_units.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

namespace {

constexpr int32_t kBankAreaStop = 2999;
constexpr int32_t kMaxBrackets = 3;    // upper ends xmax, xmax + 500, xmax + 1000
constexpr int32_t kMaxHalvings = 200;  // far beyond what single precision can halve

// Bank-face height of tube T at section j: the tube depth weighted 2:1:1 with its upstream
// and downstream neighbours (the section itself standing in at the link ends).
float face_height(const Model& m, int32_t j, int32_t T) {
  const float h = m.HYDRAST(j, T);
  const float hu = j > 1 ? m.HYDRAST(j - 1, T) : h;
  const float hd = j < m.NSECW ? m.HYDRAST(j + 1, T) : h;
  return (2.0f * h + hu + hd) * 0.25f;
}

void report(Model& m, const ErrorNumber& e, int32_t j, float param) {
  report_per_place(m, e, net_section(m, j), m.CURLINK, param);
}

void narrowing_block(Model& m, int32_t j, int32_t T, const BankTerms& b) {
  m.BE(j) = 0.0f;
  const float h = m.HYDRAST(j, T);
  const float hu = j > 1 ? m.HYDRAST(j - 1, T) : h;
  const float hd = j < m.NSECW ? m.HYDRAST(j + 1, T) : h;
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float af = (1.0f - m.POROS) * 0.125f * (b.dx1 + b.dx2) * (2.0f * h + hu + hd);
    if (af == 0.0f) textio::stop(kBankAreaStop);
    m.DBE(k) = b.net[k] / af;
    m.BE(j) = m.BE(j) + m.DBE(k);
  }
}

// The bank edge of the widening block and the bank segment beyond it.
struct BankEdge {
  float x, z;  // station and elevation of the edge point
  float Lb;    // ft: width of the bank segment to the outermost point
  float Sb;    // rise of that segment per ft away from the channel
  float xmax;  // ft: distance to the bank limit
};

// The first segment K = 3..last whose stations hold y; 0 when none does.
int32_t segment_holding(const Model& m, int32_t j, int32_t last, float y) {
  for (int32_t K = 3; K <= last; ++K) {
    if (m.CROSLOC(j, K) <= y && y <= m.CROSLOC(j, K + 1)) return K;
  }
  return 0;
}

// Writes that the edge point was the section's last point and the one before it is taken.
void note_edge_moved(Model& m, int32_t j, const BankEdge& e, float x0, float z0) {
  constexpr const char* kEdgeLine = "(/,1X,I3,4(5X,F10.2))";
  textio::console(*m.io, "Here modify the data");
  textio::list_line(*m.io, kSedimentListing, "Here modify the data");
  for (const std::string& s : textio::format_record(kEdgeLine, j, e.x, e.z, x0, z0))
    m.io->console() << s << '\n';
  textio::write(*m.io, kSedimentListing, kEdgeLine, j, e.x, e.z, x0, z0);
}

// Finds the bank edge of tube T at section j; false (after a warning) when the section has
// too few points or the tube boundary lies on none of its segments.
bool find_bank_edge(Model& m, int32_t j, int32_t T, BankEdge& e) {
  const int32_t np = static_cast<int32_t>(m.BOTTOM(j, 1));
  const int32_t last = std::min(static_cast<int32_t>(m.BOTTOM(j, 1) + 2.0f), JCELLS - 1);
  const float y = T == 1 ? m.YLOC(j, 1) : m.YLOC(j, T + 1);
  const int32_t K = np < 3 ? 0 : segment_holding(m, j, last, y);
  // On the left the edge is the point right of the boundary, which must be a point, not
  // the right wall.
  if (K == 0 || (T == 1 && K + 1 > last)) {
    report(m, err::BankEdgeNotFound, j, y);
    return false;
  }
  if (T == 1) {
    e.x = m.CROSLOC(j, K + 1);
    e.z = m.BOTTOM(j, K + 1);
    e.Lb = e.x - m.CROSLOC(j, 3);
    e.Sb = e.Lb > 0.0f ? (m.BOTTOM(j, 3) - e.z) / e.Lb : 0.0f;
    e.xmax = e.x - m.XLTI(j);
  } else {
    e.x = m.CROSLOC(j, K);
    e.z = m.BOTTOM(j, K);
    if (e.x == m.CROSLOC(j, last)) {
      const float x0 = e.x, z0 = e.z;
      e.x = m.CROSLOC(j, K - 1);
      e.z = m.BOTTOM(j, K - 1);
      note_edge_moved(m, j, e, x0, z0);
    }
    e.Lb = m.CROSLOC(j, last) - e.x;
    e.Sb = e.Lb > 0.0f ? (m.BOTTOM(j, last) - e.z) / e.Lb : 0.0f;
    e.xmax = m.XRGHTI(j) - e.x;
  }
  // A bank already past its limit has no room to retreat.
  if (e.xmax < 0.0f) {
    report(m, err::BankBeyondLimit, j, e.xmax);
    e.xmax = 0.0f;
  }
  return true;
}

void widening_block(Model& m, int32_t j, int32_t T, const BankTerms& b) {
  m.BE(j) = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) m.DBE(k) = 0.0f;
  BankEdge e{};
  if (!find_bank_edge(m, j, T, e)) return;
  const float hm = face_height(m, j, T);
  const float dxm = (b.dx1 + b.dx2) * 0.5f;
  // Without a reach there is no bank face to spread the imbalance over.
  if (dxm == 0.0f) textio::stop(kBankAreaStop);
  const float tol = T == 1 ? 0.01f : 0.0f;
  const float limit_tka = static_cast<float>(m.NMIN);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float V = std::fabs(b.net[k] / dxm);
    m.DBE(k) = bank_retreat(V, hm, e.Lb, e.Sb, e.xmax, tol);
    if (std::fabs(m.DBE(k)) > e.xmax) m.DBE(k) = e.xmax;
    if (m.DBE(k) > limit_tka * m.TKA(j, k)) m.DBE(k) = limit_tka * m.TKA(j, k);
    m.BE(j) = m.BE(j) - std::fabs(m.DBE(k));
  }
}

}  // namespace

void bank_continuity(Model& m, int32_t j, int32_t T, const BankTerms& b) {
  if (m.ISWCN(j, T) == 1) {
    narrowing_block(m, j, T, b);
  } else {
    widening_block(m, j, T, b);
  }
}

float bank_eroded_area(float x, float Hm, float Lb, float Sb) {
  if (x < Lb) return Hm * x + 0.5f * Sb * x * x;
  return Hm * x + Sb * x * (x - 0.5f * Lb);
}

float bank_retreat(float V, float Hm, float Lb, float Sb, float xmax, float tol) {
  float xhi = xmax;
  float xlo = 0.0f;
  for (int32_t bracket = 1; bracket <= kMaxBrackets; ++bracket) {
    if (bracket > 1) xhi = xhi + 500.0f;
    float xm = (xhi + xlo) / 2.0f;
    float fhi = ((0.5f * Lb - xhi) * Sb - Hm) * xhi + V;
    float flo = V;
    bool widened = false;
    for (int32_t pass = 0; pass < kMaxHalvings; ++pass) {
      const float fm = V - bank_eroded_area(xm, Hm, Lb, Sb);
      if (std::fabs(fm) <= tol) return xm;
      if (std::fabs(xhi - xlo) <= 0.01f) return (xhi + xlo) / 2.0f;
      // The upper end is the root itself: the bracket would never move again.
      if (fhi == 0.0f) return xhi;
      if (fhi * flo > 0.0f) {
        widened = true;
        break;
      }
      if (fhi * fm > 0.0f) {
        fhi = fm;
        xhi = xm;
      }
      if (fhi * fm < 0.0f) {
        xlo = xm;
        flo = fm;
      }
      xm = (xhi + xlo) / 2.0f;
    }
    if (!widened) return (xhi + xlo) / 2.0f;
  }
  return 0.0f;
}

bool move_bank(Model& m, int32_t J, int32_t T, float& dz) {
  const bool deposit = m.BE(J) >= 0.0f;
  const bool flagged = deposit ? m.ISWCN(J, T) == 1 : m.ISWCW(J, T) == 1;
  if (!flagged) return false;
  float dA = 0.0f;
  if (deposit) {
    NARROW(m, J, T, dA, dz);
  } else {
    WIDEN(m, J, T, dA, dz);
  }
  if (dA > 0.0f) return true;
  // The bank did not move: the lateral change becomes a vertical one over the bank tube.
  const auto rescale = [&](int32_t t) {
    const float w = m.YLOC(J, t + 1) - m.YLOC(J, t);
    if (w > 0.0f) {
      dz = dz * m.HYDRAST(J, t) / w;
    } else {
      report(m, err::BankTubeNoWidth, J, w);
      dz = 0.0f;
    }
  };
  if (T == 1) rescale(1);
  if (T == m.nstube) rescale(m.nstube);
  return false;
}

}  // namespace corvala
