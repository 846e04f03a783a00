#include "sediment/routing/sedrout.h"

#include <algorithm>
#include <array>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/fallvel.h"
#include "hydraulics/section/readdat.h"
#include "hydraulics/section/stubee.h"
#include "sediment/routing/mnchck.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/timestp.h"
#include "sediment/routing/update.h"
#include "sediment/suspended/somain.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

int32_t section_count(const Model& m) { return std::clamp(m.NSECW, 0, JIMAX); }
int32_t tube_count(const Model& m) { return std::clamp(m.nstube, 0, JNTUBE); }
int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

void conveyance_table(Model& m) {
  const int32_t tubes = tube_count(m);
  textio::write(*m.io, kSedimentListing, conveyance_heading(tubes));
  const std::string row = conveyance_row(tubes);
  for (int32_t J = 1; J <= section_count(m); ++J)
    textio::write(*m.io, kSedimentListing, row, J, textio::seq(&m.CONVST(J, 1), tubes, JIMAX));
}

void tube_tables(Model& m) {
  const float u = m.UFAC;
  for (int32_t t = 1; t <= tube_count(m); ++t) {
    textio::write(*m.io, kSedimentListing, "(/,/,15X,'STREAM TUBE NO. =',I3,/)", t);
    textio::write(*m.io, kSedimentListing,
                  "(4X,'STA NO    AREA      VELOCITY      FRICT. SLOPE',/)");
    for (int32_t J = 1; J <= section_count(m); ++J)
      textio::write(*m.io, kSedimentListing, "(3X,I5,2X,F10.2,5X,F6.2,9X,F7.5)", J,
                    m.AREAST(J, t) * u * u, m.VELST(J, t) * u, m.SFAVEST(J, t));
  }
}

// Per-tube hydraulics of every routed section for the suspended-sediment step; a tube value
// of exactly zero (a dry tube) takes the section's share.
void tube_fields(Model& m) {
  const int32_t L = m.CURLINK;
  const auto n = static_cast<float>(m.nstube);
  for (int32_t J = 1; J <= section_count(m); ++J) {
    const int32_t I = net_section(m, J);
    for (int32_t t = 1; t <= tube_count(m); ++t) {
      m.AREA4(I, L, t) = m.AREAST(J, t) != 0.0f ? m.AREAST(J, t) : m.AREA(I, L) / n;
      m.HYD4(I, L, t) = m.HYDRAST(J, t) != 0.0f ? m.HYDRAST(J, t) : m.RH(I, L);
      m.Q4(I, L, t) = m.Q1(J) != 0.0f ? m.Q1(J) : m.Q(I, L) / n;
      m.VEL4(I, L, t) = m.VELST(J, t) != 0.0f ? m.VELST(J, t) : m.VEL(I, L);
      m.WID4(I, L, t) = m.WIDST(J, t) != 0.0f ? m.WIDST(J, t) : m.WIDTH(I, L) / n;
    }
  }
}

// What the link's sub-steps add up to over the time step.
struct StepTotals {
  std::array<float, JNTUBE * JNFRAC> inflow{};   // SEDIN of the step, (t,k)
  std::array<float, JNTUBE * JNFRAC> outflow{};  // SEDOUT summed over the sub-steps
  std::array<float, JIMAX * JNTUBE> bed{};       // BETUBE summed, (J,t)
};

inline std::size_t tk(int32_t t, int32_t k) {
  return static_cast<std::size_t>((k - 1) * JNTUBE + t - 1);
}
inline std::size_t jt(int32_t J, int32_t t) {
  return static_cast<std::size_t>((t - 1) * JIMAX + J - 1);
}

// The sub-steps share the time step: each converts over DTSED / NSUBST and takes that share
// of the link's inflow and lateral inflow; the outflow and bed change of the step are the
// sums over the sub-steps.
void sub_steps(Model& m) {
  const int32_t n = m.NSUBST;
  if (n < 1) return;
  const int32_t L = m.CURLINK;
  const int32_t nsec = section_count(m), ntube = tube_count(m), nfrac = class_count(m);
  const float share = 1.0f / static_cast<float>(n);
  const float step = m.DTSED;
  StepTotals sum;
  for (int32_t t = 1; t <= ntube; ++t)
    for (int32_t k = 1; k <= nfrac; ++k) {
      sum.inflow[tk(t, k)] = m.SEDIN(t, k, L);
      m.SEDIN(t, k, L) = m.SEDIN(t, k, L) * share;
    }
  // The lateral inflow is loaded afresh with the link, so it is scaled in place.
  for (int32_t k = 1; k <= nfrac; ++k)
    for (int32_t t = 1; t <= ntube; ++t)
      for (int32_t J = 1; J <= nsec; ++J) m.QLT(J, t, k) = m.QLT(J, t, k) * share;
  m.DTSED = step * share;

  for (int32_t s = 1; s <= n; ++s) {
    TIMESTP(m);
    for (int32_t t = 1; t <= ntube; ++t) {
      for (int32_t k = 1; k <= nfrac; ++k) sum.outflow[tk(t, k)] += m.SEDOUT(t, k, L);
      for (int32_t J = 1; J <= nsec; ++J) sum.bed[jt(J, t)] += m.BETUBE(net_section(m, J), L, t);
    }
    width_test_after_substep(m, s, &RAISE, &DEEPEN);
  }

  m.DTSED = step;
  for (int32_t t = 1; t <= ntube; ++t) {
    for (int32_t k = 1; k <= nfrac; ++k) {
      m.SEDIN(t, k, L) = sum.inflow[tk(t, k)];
      m.SEDOUT(t, k, L) = sum.outflow[tk(t, k)];
    }
    for (int32_t J = 1; J <= nsec; ++J) m.BETUBE(net_section(m, J), L, t) = sum.bed[jt(J, t)];
  }
}

// The bill of the exchange the last suspended step made, alone: one sub-step that carries no
// load in or out of any section (no inflow, lateral inflow or capacity), so that each bed
// changes by its bill only. The link's inflow of the step is kept for what reads it after.
void bill_sub_step(Model& m) {
  const int32_t L = m.CURLINK;
  const int32_t nsec = section_count(m), ntube = tube_count(m), nfrac = class_count(m);
  StepTotals kept;
  for (int32_t t = 1; t <= ntube; ++t)
    for (int32_t k = 1; k <= nfrac; ++k) {
      kept.inflow[tk(t, k)] = m.SEDIN(t, k, L);
      m.SEDIN(t, k, L) = 0.0f;
      for (int32_t J = 1; J <= nsec; ++J) m.QLT(J, t, k) = 0.0f;
    }
  TIMESTP(m);
  for (int32_t t = 1; t <= ntube; ++t)
    for (int32_t k = 1; k <= nfrac; ++k) m.SEDIN(t, k, L) = kept.inflow[tk(t, k)];
}

}  // namespace

std::string conveyance_heading(int32_t tubes) {
  std::string h = "(10X,'CONVEYANCE TABLE FOR INDIVIDUAL STREAM TUBES',/,5X,'STA.";
  for (int32_t t = 1; t <= tubes; ++t) h += "   STRM TUBE-" + std::to_string(t);
  return h + "',/,/)";
}

std::string conveyance_row(int32_t tubes) {
  return "(5X,I4," + std::to_string(std::max(tubes, 1)) + "E14.7)";
}

void SEDROUT(Model& m) {
  m.IPRT = m.IPRT0;
  m.ITM1 = m.IT - 1;
  PREPDAT(m);
  FALLVEL(m);
  if (m.bed_pass == BedPass::bill) {
    const int32_t listed = m.ITUBPR;
    m.ITUBPR = 0;  // the tubes were listed with the step
    STUBEE(m);
    m.ITUBPR = listed;
    bill_sub_step(m);
    UPDATE(m);
    return;
  }
  STUBEE(m);
  if (m.ISEDPR != 0 && m.io != nullptr) {
    if (m.IPRT >= 2) conveyance_table(m);
    if (m.IPRT >= 1) tube_tables(m);
  }
  // The continuity reads no exchange coefficient (the bed pays for the exchange made): the
  // suspended step forms them afresh before anything else reads them.
  somain_without_coefficients(m, section_count(m), m.CURLINK);
  tube_fields(m);
  sub_steps(m);
  UPDATE(m);
}

}  // namespace corvala
