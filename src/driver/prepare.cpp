#include "driver/prepare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "driver/geometry_checks.h"
#include "driver/gradation.h"
#include "driver/inflow_checks.h"
#include "driver/pier_cards.h"
#include "driver/print_times.h"
#include "driver/rating.h"
#include "driver/startup.h"
#include "driver/summary.h"
#include "driver/suspended_init.h"
#include "hydraulics/network/dsbc.h"
#include "hydraulics/network/node_groups.h"
#include "input/addbridge.h"
#include "input/card_error.h"
#include "input/errwar.h"
#include "input/points.h"
#include "input/readcro.h"
#include "input/readrock.h"
#include "input/readsed.h"
#include "input/topolo.h"
#include "state/limits.h"
#include "textio/record.h"
#include "textio/stop.h"

namespace corvala {

namespace {

int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }

// Run envelopes start from marks that the first value of the time loop replaces.
void start_envelopes(Model& m) {
  for (int32_t L = 1; L <= link_count(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      m.YSEA(I, L) = 0.0f;
      m.YSEBI(I, L) = 0.0f;
      m.WATERGROWRATE(I, L) = 0.0f;
      m.YMAX(I, L) = -9999.0f;
      m.VELMAX(I, L) = -9999.0f;
      m.TALWMIN(I, L) = 9999.0f;
    }
}

}  // namespace

// The order of the steps shows in the listings and the echo log; each step relies on the
// ones before it (the sections need the topology, the gradation the sediment deck, ...).
void prepare_model(Model& m) {
  textio::UnitTable& io = *m.io;
  // network topology, section properties, reach lengths (the lateral inflows RI start at
  // zero with the state: clearing them here would only write its untouched pages)
  TOPOLO(m);
  check_output_points(m);
  if (m.iunst >= 0 && m.iunst <= 2) check_node_groups(m);
  check_outlet_relations(m);
  start_envelopes(m);
  POINTS(m, m.TALWGI);
  read_pier_cards(m);
  if (m.iso == 1) skip_comment(m, kSuspendedDeck);
  set_reach_lengths(m);

  // sediment deck, size distributions, rating coefficients, initial gradation
  textio::console(io, "CALLING READSED.........");
  READSED(m);
  // Without size classes the limit takes the one-class value rather than a division by 0.
  if (m.conmax == 0.0f) m.conmax = 0.01f / static_cast<float>(std::max(m.NFRAC, 1));
  if (m.conxmax == 0.0f) m.conxmax = 1.0e-7f;
  for (int32_t L = 1; L <= link_count(m); ++L)
    if (m.ISEDL(L) == 0) m.ISEDL(L) = m.ised;
  textio::list_line(io, kEchoLog, "conmax=", m.conmax, " conxmax=", m.conxmax,
                    " stupid=", m.stupid);
  read_rating_coefficients(m);
  check_inflow_compositions(m);
  initial_gradation(m);
  write_section_listing_header(m);

  // cross sections, bedrock records, bridge piers
  textio::console(io, "CALLING READCRO.........");
  READCRO(m);
  if (m.IROCK != 0) {
    textio::console(io, "CALLING READrock.........");
    READROCK(m);
  }
  if (m.IBRSW != 0) {
    textio::console(io, "CALLING addbridge.........");
    ADDBRIDGE(m);
  }
  // section geometry and its checks, initial suspended state, physical data table
  const PhysicalRanges ranges = check_section_geometry(m);
  initial_suspended_state(m);
  write_physical_data_table(m, ranges);
  // print times and time-step changes, viscosity table, node stages, summary
  read_print_times(m);
  finish_preparation(m);
}

}  // namespace corvala
