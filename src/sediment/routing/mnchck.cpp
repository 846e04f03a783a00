#include "sediment/routing/mnchck.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/readdat.h"
#include "input/errwar.h"
#include "sediment/routing/narrow.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/totalqs.h"
#include "sediment/routing/widen.h"
#include "state/limits.h"

namespace corvala {

namespace {

// What a trial can change in one working section: the point cells, the division lines
// (CROSSEC may move the last one) and their count.
struct SectionCopy {
  int32_t cells = 0;
  std::array<PointLevel, JCELLS + 1> bottom{};  // with the remainders a trial may change
  std::array<float, JCELLS + 1> crosloc{};
  std::array<float, JNDIV + 1> dl{};
  int32_t ndiv = 0;
};

void save(const Model& m, int32_t J, SectionCopy& c) {
  c.cells = std::clamp(static_cast<int32_t>(m.BOTTOM(J, 1)) + 3, 1, JCELLS);
  for (int32_t p = 1; p <= c.cells; ++p) {
    c.bottom[p] = point_level(m, J, p);
    c.crosloc[p] = m.CROSLOC(J, p);
  }
  for (int32_t d = 1; d <= JNDIV; ++d) c.dl[d] = m.DL(J, d);
  c.ndiv = m.NDIV(J);
}

void restore(Model& m, int32_t J, const SectionCopy& c) {
  for (int32_t p = 1; p <= c.cells; ++p) {
    set_point_level(m, J, p, c.bottom[p]);
    m.CROSLOC(J, p) = c.crosloc[p];
  }
  for (int32_t d = 1; d <= JNDIV; ++d) m.DL(J, d) = c.dl[d];
  m.NDIV(J) = c.ndiv;
}

// The section's hydraulics at its stage, leaving its conveyance CONVY(J) for TOTALQS.
void evaluate(Model& m, int32_t J) {
  float A, R, D, W, K;
  m.TUBESW = 0.0f;
  GEOMTRY(m, J, A, R, D, W, K, m.WSE(J));
}

void refresh(Model& m) {
  CROSSEC(m);
  ROUGHNS(m);
}

// Bank trial and vertical trial of section J, each from the geometry as it was found (kept in
// `found`); true when the banks win.
bool banks_win(Model& m, int32_t J, const SectionCopy& found, PointShift raise, PointShift deepen) {
  const bool deposit = m.QBT(J - 1) > m.QBT(J);
  const float S = static_cast<float>(m.NMIN) * m.ALTHK;
  if (deposit) refresh(m);
  float A = 0.0f;
  if (m.FIXBED == 0) {
    float A1 = 0.0f, A2 = 0.0f;
    if (deposit) {
      NARROW(m, J, 1, A1, S);
      NARROW(m, J, m.nstube, A2, S);
    } else {
      WIDEN(m, J, 1, A1, S);
      WIDEN(m, J, m.nstube, A2, S);
    }
    A = A1 + A2;
  }
  if (A == 0.0f) return false;
  evaluate(m, J);
  float P1 = 0.0f;
  TOTALQS(m, P1);

  const float width = m.YLOC(J, m.NSTUBE1) - m.YLOC(J, 1);
  if (!(width > 0.0f)) {
    report_per_place(m, err::BankTubeNoWidth, net_section(m, J), m.CURLINK, width);
    return false;
  }
  const float dz = A / width;
  restore(m, J, found);
  refresh(m);
  for (int32_t t = 1; t <= m.nstube; ++t) (deposit ? raise : deepen)(m, J, t, dz);
  evaluate(m, J);
  float P2 = 0.0f;
  TOTALQS(m, P2);
  return P1 <= P2;
}

}  // namespace

void MNCHCK(Model& m, PointShift raise, PointShift deepen) {
  m.NSTUBE1 = m.nstube + 1;
  refresh(m);
  // Every total is taken over conveyances of the geometry it judges.
  for (int32_t J = 1; J <= m.NSECW; ++J) evaluate(m, J);
  SectionCopy copy;
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    const bool deposit = m.QBT(J - 1) > m.QBT(J);
    save(m, J, copy);
    if (banks_win(m, J, copy, raise, deepen)) {
      for (int32_t t = 1; t <= m.nstube; ++t) {
        const int32_t flag = (t == 1 || t == m.nstube) ? 1 : 0;
        if (deposit) {
          m.ISWCN(J, t) = flag;
        } else {
          m.ISWCW(J, t) = flag;
        }
      }
    }
    restore(m, J, copy);
    evaluate(m, J);
  }
  if (m.NSECW >= 2) {
    for (int32_t t = 1; t <= m.nstube; ++t) {
      m.ISWCN(1, t) = m.ISWCN(2, t);
      m.ISWCW(1, t) = m.ISWCW(2, t);
    }
  }
}

bool width_test_due(const Model& m, int32_t s) {
  if (m.MINSW == 0 || s != 1) return false;
  const int32_t n = std::max(m.NMIN, 1);
  const int32_t done = m.ITM1 - 1;
  return done == static_cast<int32_t>(static_cast<float>(done / n) * static_cast<float>(n));
}

void width_test_after_substep(Model& m, int32_t s, PointShift raise, PointShift deepen) {
  for (int32_t J = 1; J <= m.NSECW; ++J) {
    for (int32_t t = 1; t <= m.nstube; ++t) {
      m.ISWCN(J, t) = 0;
      m.ISWCW(J, t) = 0;
    }
  }
  if (width_test_due(m, s)) MNCHCK(m, raise, deepen);
}

}  // namespace corvala
