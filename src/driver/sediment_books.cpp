#include "driver/sediment_books.h"

#include <algorithm>
#include <cmath>

#include "driver/loop_common.h"
#include "hydraulics/network/inflow_pass.h"
#include "hydraulics/network/tributary_inflow.h"
#include "input/errwar.h"
#include "sediment/suspended/advect.h"
#include "sediment/suspended/disper.h"
#include "sediment/suspended/node_rules.h"
#include "sediment/suspended/react.h"

namespace corvala {

namespace {

// Share of what entered and what the bed gave within which the run's continuity is closed.
constexpr double kContinuityTolerance = 0.01;

int32_t tube_count(const Model& m) { return std::clamp(m.nstube, 0, JNTUBE); }
int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }
int32_t section_count(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }

bool wet(const Model& m, int32_t L) { return m.DRYBED(L) == 0 && m.II(L) >= 1; }
bool at_outlet(const Model& m, int32_t L) {
  return m.MD(L) >= 1 && m.MD(L) <= JNODES && m.NUSDS(m.MD(L)) == 2;
}

// Whether a leaving link of node N is routed this step, so that the node's load goes on.
bool node_routes(const Model& m, int32_t N) {
  for (int32_t j = 1; j <= std::clamp(m.KK(N), 0, JKMAX); ++j) {
    const int32_t L = m.LL(N, j);
    if (L >= 1 && L <= JLINKS && m.DRYBED(L) == 0) return true;
  }
  return false;
}

// The node loads the routing takes as bed material (ft3 of solids a step): the classes the
// leaving link carries in suspension enter as concentrations and are counted with that flux.
double node_loads(const Model& m) {
  double in = 0.0;
  for (int32_t N = 1; N <= loop_nodes(m); ++N) {
    const int32_t series = load_series(m, N);
    if (series == 0 || !node_routes(m, N)) continue;
    const int32_t first = first_leaving_link(m, N);
    for (int32_t k = 1; k <= class_count(m); ++k)
      if (m.iso != 1 || first == 0 || !suspended_class(m, first, k))
        in += static_cast<double>(m.QTR(series)) * m.PTRIB(k, N);
  }
  return in;
}

// The lateral loads (ft3 a step) in the composition of each section's first cell.
double lateral_loads(const Model& m) {
  if (m.ILATIN != 1) return 0.0;
  double in = 0.0;
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    if (!wet(m, L)) continue;
    for (int32_t I = 1; I <= section_count(m, L); ++I) {
      if (m.QLTR(I, L) == 0.0f) continue;
      double share = 0.0;
      for (int32_t k = 1; k <= class_count(m); ++k) share += m.PNNP(I, 1, k, L);
      in += static_cast<double>(m.QLTR(I, L)) * share;
    }
  }
  return in;
}

// The bed-material load link L carried out at its downstream end in the last step.
double load_out(const Model& m, int32_t L) {
  double out = 0.0;
  for (int32_t t = 1; t <= tube_count(m); ++t)
    for (int32_t k = 1; k <= class_count(m); ++k) out += m.SEDOUT(t, k, L);
  return out;
}

// The load on its way at the end of the run: the nodes are balanced from the highest number
// down, so a link whose downstream node has the higher number delivers its outflow there in
// the step after.
double load_on_its_way(const Model& m) {
  double way = 0.0;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    if (wet(m, L) && !at_outlet(m, L) && m.MD(L) > m.MU(L)) way += load_out(m, L);
  return way;
}

// Concentration of tube t at section I of link L, its classes summed.
float summed_con(const Model& m, int32_t I, int32_t L, int32_t t) {
  float c = 0.0f;
  for (int32_t k = 1; k <= class_count(m); ++k) c += m.CON(I, L, k, t);
  return c;
}

int32_t point_count(const Model& m, int32_t I, int32_t L) {
  return std::clamp(static_cast<int32_t>(m.BOTBRA(I, L, 1)), 0, JCELLS - 3);
}

// Whether section I of link L is an inflow end the boundary holds at the inflow's value: its
// water is the inflow's, not the river's.
bool held_inflow_end(const Model& m, int32_t I, int32_t L) {
  const bool held = process_includes(m.IPROC, ProcessBlock::advection) ||
                    !process_includes(m.IPROC, ProcessBlock::dispersion);
  return held && I == section_count(m, L) && boundary_inflow(m, m.MU(L));
}

// Suspended solids (ft3) the water holds: each section's tube areas times its concentrations
// over the length of water it holds.
double water_holds(const Model& m) {
  double held = 0.0;
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    if (!wet(m, L)) continue;
    for (int32_t I = 1; I <= section_count(m, L); ++I) {
      if (held_inflow_end(m, I, L)) continue;
      double water = 0.0;
      for (int32_t t = 1; t <= tube_count(m); ++t)
        water += static_cast<double>(m.AREA4(I, L, t)) * summed_con(m, I, L, t);
      held += water * water_length(m, I, L);
    }
  }
  return held;
}

// Solids (ft3) the bed of section (I,L) gained since its points were kept before the first bed
// step: the area between the two beds over the section's stations, over the length it stands
// for.
double bed_gain(const Model& m, int32_t I, int32_t L) {
  const int32_t np = point_count(m, I, L);
  double area = 0.0;
  for (int32_t p = 3; p < np + 2; ++p) {
    const double rise0 = static_cast<double>(m.BOTBRA(I, L, p)) - m.BEDSTART(I, L, p);
    const double rise1 = static_cast<double>(m.BOTBRA(I, L, p + 1)) - m.BEDSTART(I, L, p + 1);
    area +=
        0.5 * (rise0 + rise1) * (static_cast<double>(m.CROBRA(I, L, p + 1)) - m.CROBRA(I, L, p));
  }
  return area * exchange_reach(m, I, L) * (1.0 - static_cast<double>(m.POROS));
}

double bed_gain(const Model& m) {
  double bed = 0.0;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    if (m.BEDSTARTN(L) != 0)
      for (int32_t I = 1; I <= section_count(m, L); ++I) bed += bed_gain(m, I, L);
  return bed;
}

// What the exchange took from the beds that the routing has not yet billed to them (ft3).
double unbilled(const Model& m) {
  double owed = 0.0;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t t = 1; t <= tube_count(m); ++t)
      for (int32_t k = 1; k <= class_count(m); ++k)
        for (int32_t I = 1; I <= section_count(m, L); ++I) owed += m.exchange_taken(I, L, k, t);
  return owed;
}

}  // namespace

void books_before_routing(Model& m) { m.books_entered += node_loads(m) + lateral_loads(m); }

void books_after_routing(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    if (wet(m, L) && at_outlet(m, L)) m.books_left += load_out(m, L);
  if (m.books_open != 0) return;
  m.books_open = 1;
  if (m.iso == 1) m.books_held_start = water_holds(m);
}

void report_sediment_continuity(Model& m) {
  if (m.ISEDI < 1 || m.books_open == 0) return;
  const double bed = bed_gain(m) - (m.iso == 1 && m.FIXBED == 0 ? unbilled(m) : 0.0);
  const double water = m.iso == 1 ? water_holds(m) - m.books_held_start : 0.0;
  const double gave = m.books_entered + std::max(-bed, 0.0) + std::max(-water, 0.0);
  const double took = m.books_left + load_on_its_way(m) + std::max(bed, 0.0) + std::max(water, 0.0);
  // Nothing given and something taken: all of it was made.
  const double of = gave > 0.0 ? gave : took;
  if (!(of > 0.0)) return;
  const double open = gave - took;
  if (std::fabs(open) > kContinuityTolerance * of)
    ERRWAR(m, err::SedimentContinuityOpen, m.IT, 0, 0, static_cast<float>(100.0 * open / of));
}

}  // namespace corvala
