#include "driver/sediment_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "driver/boundary_concentrations.h"
#include "driver/loop_common.h"
#include "driver/sediment_books.h"
#include "hydraulics/network/roughness.h"
#include "input/errwar.h"
#include "sediment/routing/bed_repose.h"
#include "sediment/routing/palvex.h"
#include "sediment/suspended/disper.h"
#include "state/pass_clock.h"

namespace corvala {

namespace {

// Smaller changes are below what the listings show of a bed and are not judged.
constexpr float kSawChange = 0.01f;  // ft

// Whether the bed change `now` of a section turned and grew against `before`, the step before.
bool turned_and_grew(float before, float now) {
  return now * before < 0.0f && std::fabs(now) > std::fabs(before) && std::fabs(now) >= kSawChange;
}

// A bed step too long for the bed: an explicit bed update past its stable bound shows as a saw,
// the change of the step alternating in sign from section to section, each tooth turned and
// grown since the step before. Three neighbouring teeth are taken as the mark; the link is
// listed once (warning 15) with the first section of the saw and the time step that sawed. No
// shorter step is named: the growth of one step does not tell how much shorter a step must be
// to cure the saw, and a step formed from it may be far too short or still too long. The
// sub-steps do not enter: they share the flow of their step, so more of them leave the saw as it
// is.
void check_bed_saw(Model& m, int32_t L, const float* before) {
  if (m.BEDSAW(L) != 0) return;
  const int32_t n = std::clamp(m.II(L), 0, JIMAX);
  for (int32_t I = 2; I < n; ++I) {
    bool saw = m.ACF(I - 1, L) * m.ACF(I, L) < 0.0f && m.ACF(I, L) * m.ACF(I + 1, L) < 0.0f;
    for (int32_t k = I - 1; saw && k <= I + 1; ++k)
      saw = turned_and_grew(before[k - 1], m.ACF(k, L));
    if (!saw) continue;
    m.BEDSAW(L) = 1;
    ERRWAR(m, err::BedStepTooLong, m.IT, m.LNKNAM(L), I, m.DELT * m.UPD);
    return;
  }
}

// A slot cut by a stream tube: one point lowered since the start of the run by more than
// kSlotCut, and more than kSlotShare of the section's mean depth, beyond the lowering of both
// points beside it. The survey's own shape does not count, only what the run has cut.
constexpr float kSlotCut = 2.0f;    // ft
constexpr float kSlotShare = 0.1f;  // of the hydraulic depth D

// The points of each link before its first bed step.
void keep_start_points(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    if (m.BEDSTARTN(L) != 0) continue;
    m.BEDSTARTN(L) = 1;
    const int32_t n = std::clamp(m.II(L), 0, JIMAX);
    for (int32_t I = 1; I <= n; ++I) {
      const int32_t np = std::clamp(static_cast<int32_t>(m.BOTBRA(I, L, 1)), 0, JCELLS - 3);
      for (int32_t p = 3; p <= np + 2; ++p) m.BEDSTART(I, L, p) = m.BOTBRA(I, L, p);
    }
  }
}

// The deepest slot of section (I,L) after this step's bed change, kept in BEDSLOT.
void check_bed_slot(Model& m, int32_t I, int32_t L) {
  const int32_t np = std::clamp(static_cast<int32_t>(m.BOTBRA(I, L, 1)), 0, JCELLS - 3);
  const float least = std::max(kSlotCut, kSlotShare * m.D(I, L));
  for (int32_t p = 4; p <= np + 1; ++p) {
    const float lowered = m.BEDSTART(I, L, p) - m.BOTBRA(I, L, p);
    const float beside = std::max(m.BEDSTART(I, L, p - 1) - m.BOTBRA(I, L, p - 1),
                                  m.BEDSTART(I, L, p + 1) - m.BOTBRA(I, L, p + 1));
    if (!(lowered - beside > least) || point_on_own_rule(m, I, L, p, m.BOTBRA(I, L, p))) continue;
    const float depth = std::min(m.BOTBRA(I, L, p - 1), m.BOTBRA(I, L, p + 1)) - m.BOTBRA(I, L, p);
    m.BEDSLOT(I, L) = std::max(m.BEDSLOT(I, L), depth);
  }
}

// ACF of every section: the mean over its stream tubes of the bed change of the step.
void section_bed_change(Model& m) {
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  std::array<float, JIMAX> before;
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    const int32_t n = std::clamp(m.II(L), 0, JIMAX);
    for (int32_t I = 1; I <= n; ++I) {
      before[I - 1] = m.ACF(I, L);
      float sum = 0.0f;
      for (int32_t t = 1; t <= tubes; ++t) sum = sum + m.BETUBE(I, L, t);
      m.ACF(I, L) = tubes >= 1 ? sum / static_cast<float>(tubes) : 0.0f;
    }
    check_bed_saw(m, L, before.data());
    for (int32_t I = 1; I <= n; ++I) check_bed_slot(m, I, L);
  }
}

// The suspended-sediment transport of the step over the whole network.
void suspended_step(Model& m) {
  textio::console(*m.io, "suspension routine");
  // The work arrays of the dispersion and exchange solves: a full section matrix and two
  // section vectors.
  std::vector<float> work(static_cast<size_t>(JIMAX) * JIMAX), wa(JIMAX), wb(JIMAX);
  DISPER(m, JIMAX, work.data(), wa.data(), wb.data());
}

// The run ends with this pass where the bed pays for a suspended exchange that moves it: the
// pass after the suspended step then bills the bed for the exchange of this last step, which no
// step's routing follows, and writes the bed outputs of the step.
bool exchange_billed_after(const Model& m) {
  if (m.iso != 1 || m.FIXBED != 0 || !process_includes(m.IPROC, ProcessBlock::bed_exchange))
    return false;
  TimeControl clock = m;
  int32_t change = m.KDTCHG;
  return !advance_pass(clock, change, m.NBDT);
}

void bill_last_exchange(Model& m) {
  m.bed_pass = BedPass::bill;
  PALVEX(m);
  m.bed_pass = BedPass::step;
}

}  // namespace

// The stages after the hydraulics, in order. The bed load runs node by node down the network
// and link by link below each node, since a link routes what the links above it deliver:
// inside PALVEX each link takes its stream tubes, then sub-step by sub-step the capacity,
// continuity and bed change of every section of each tube, then its updated cross sections.
void sediment_step(Model& m) {
  if (m.iso == 1) boundary_concentrations(m);
  m.DTSUB = m.DT * m.SPU;
  m.IFIRST = 1;
  keep_start_points(m);
  m.bed_pass = exchange_billed_after(m) ? BedPass::last_step : BedPass::step;
  books_before_routing(m);
  PALVEX(m);
  books_after_routing(m);
  section_bed_change(m);
  if (m.iso == 1) suspended_step(m);
  if (m.bed_pass == BedPass::last_step) bill_last_exchange(m);
  roughness_update(m);
}

void report_bed_slots(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    const int32_t n = std::clamp(m.II(L), 0, JIMAX);
    for (int32_t I = 1; I <= n; ++I)
      if (m.BEDSLOT(I, L) > 0.0f)
        ERRWAR(m, err::BedSlotCut, m.IT, m.LNKNAM(L), I, m.BEDSLOT(I, L) * m.UFAC);
  }
}

}  // namespace corvala
