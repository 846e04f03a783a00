#include "sediment/routing/sedlod.h"

#include <cmath>

#include "hydraulics/network/tributary_inflow.h"
#include "hydraulics/section/fallvel.h"
#include "input/errwar.h"
#include "sediment/formulas/transport.h"
#include "sediment/routing/bank_continuity.h"
#include "sediment/routing/bed_settle.h"
#include "sediment/routing/continuity.h"
#include "sediment/routing/pier_step.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/routing_results.h"

namespace corvala {

namespace {

// Section j before its routing: no bed change and no load yet; returns what its inactive layer
// holds.
float section_start(Model& m, int32_t j) {
  m.BE(j) = 0.0f;
  m.QBT(j) = 0.0f;
  float ti = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) ti = ti + m.TKI(j, k);
  return ti;
}

}  // namespace

float sedlod_capacity(Model& m, int32_t j, int32_t T) {
  FALLVEL(m);
  const float ti = section_start(m, j);
  const int32_t nfrac = m.NFRAC;
  for (int32_t k = 1; k <= nfrac; ++k) m.FB(k) = m.PN(j, k);
  m.RTUBE = m.HYDRAST(j, T);
  m.SFTUBE = m.SFAVEST(j, T);
  m.VTUBE = m.VELST(j, T);
  m.ATUBE = m.AREAST(j, T);
  m.WTUBE = m.WIDST(j, T);
  const TransportFormula formula = transport_formula(m.ISEDL(m.CURLINK));
  if (formula != nullptr) {
    formula(m, j);
  } else {
    // No formula selected: the section carries nothing (never the last section's load).
    for (int32_t k = 1; k <= nfrac; ++k) m.QTI(k) = 0.0f;
  }
  m.QBT(j) = 0.0f;
  const float q = m.Q1(j);
  // A class the link carries in suspension leaves and joins the bed by the suspended transport
  // alone: the bed-material load carries none of it.
  if (m.iso == 1)
    for (int32_t k = 1; k <= nfrac; ++k)
      if (suspended_class(m, m.CURLINK, k)) m.QTI(k) = 0.0f;
  for (int32_t k = 1; k <= nfrac; ++k) {
    // A capacity points in the direction of the section's discharge.
    float& qti = m.QTI(k);
    if ((q < 0.0f && qti > 0.0f) || (q > 0.0f && qti < 0.0f)) qti = -qti;
    m.QBN(j, k) = sediment_volume(m, qti);
  }
  return ti;
}

namespace {

// The bed change of section j carried out on its points before the load goes on to the next
// section. A width-flagged bank tube moves its bank sideways, and where the bank cannot move
// its change goes on as a vertical one.
void move_section(Model& m, int32_t j, int32_t T, const ContinuityPath& path) {
  const float booked = m.BE(j);
  fold_pier_section(m, j, T);
  const bool flagged = m.ISWCN(j, T) == 1 || m.ISWCW(j, T) == 1;
  if (path.vertical && !flagged) return settle_section(m, j, T, path, booked);
  if (m.FIXBED != 0) return;
  float dz = std::fabs(m.BE(j));
  if (move_bank(m, j, T, dz)) return;
  if (m.BE(j) >= 0.0f) {
    RAISE(m, j, T, dz);
  } else {
    DEEPEN(m, j, T, dz);
  }
}

// Every section of tube T pays its bill alone: no load enters or leaves, no pier scour; the
// step's loads and bed changes stay as the step left them. A bank path bills nothing.
void bill_only(Model& m, int32_t T) {
  m.QBT(0) = 0.0f;
  for (int32_t j = 1; j <= m.NSECW; ++j) {
    const float ti = section_start(m, j);
    for (int32_t k = 1; k <= m.NFRAC; ++k) m.QBN(j, k) = 0.0f;
    const ContinuityPath path = sediment_continuity(m, j, T, ti);
    if (path.vertical) settle_section(m, j, T, path, m.BE(j));
  }
}

}  // namespace

void SEDLOD(Model& m, int32_t T) {
  const int32_t L = m.CURLINK;
  if (m.bed_pass == BedPass::bill) {
    if (m.ALTHK > 0.0f) bill_only(m, T);
    return;
  }
  const int32_t code = m.ISEDL(L);
  if ((code < 1 || code > kTransportCodes) && T == 1 && m.ITM1 <= 1) {
    ERRWAR(m, err::TransportCodeNone, m.IT, L, 0, static_cast<float>(code));
  }
  if (!(m.ALTHK > 0.0f)) {
    ERRWAR(m, err::ActiveLayerNotPositive, m.IT, L, T, m.ALTHK);
    return;
  }
  float inflow = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) inflow = inflow + m.SEDIN(T, k, L);
  m.QBT(0) = sediment_rate(m, inflow);

  pier_scour_step(m, T);
  for (int32_t j = 1; j <= m.NSECW; ++j) {
    const float ti = sedlod_capacity(m, j, T);
    const ContinuityPath path = sediment_continuity(m, j, T, ti);
    move_section(m, j, T, path);
    end_of_section(m, j, T);
  }
  routing_results(m, T);
}

}  // namespace corvala
