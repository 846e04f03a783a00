// Load and store of one link between the network store and the one-link working arrays, and
// the one mapping between working and network section numbers that every routine working
// on a loaded link uses.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Working section J of the loaded link CURLINK holds network section II(CURLINK) - J + 1:
// working section 1 is the upstream end. The mapping is the same for a link shortened at a
// junction (see DATATR), so every routine converts with these two and never from NSECW.
inline int32_t net_section(const Model& m, int32_t J) { return m.II(m.CURLINK) - J + 1; }
inline int32_t work_section(const Model& m, int32_t I) { return m.II(m.CURLINK) - I + 1; }

// True when link L ends downstream at a node joining exactly two links whose listed
// junction bed levels match exactly: TALWEG(1, |LL(N,1)|) == TALWEG(II(l2), l2) with
// l2 = |LL(N,2)|. The downstream end section of L then duplicates the section of its
// neighbour and is left out of L's working range.
bool junction_shortened(const Model& m, int32_t L);

// Working sections a load of link L exposes: II(L), or II(L) - 1 at a shortened junction.
inline int32_t loaded_sections(const Model& m, int32_t L) {
  return m.II(L) - (junction_shortened(m, L) ? 1 : 0);
}

// Width-averaged bed elevation of a section in the point layout, x(c) and b(c) giving the
// station and elevation of cell c: the area under the bed between the second and the
// second-to-last point over the distance between them, so the bank segments take no part.
// Where that span is empty (three points, or inner points at one station) the mean of the
// inner points' elevations stands in, and with one or two points the mean of the points;
// a section without points takes `none`.
template <class X, class B>
float mean_bed(int32_t NP, X x, B b, float none) {
  if (NP >= 4) {
    const float x0 = x(4);
    const float x1 = x(NP + 1);
    if (x1 - x0 != 0.0f) {
      float a = 0.0f;
      for (int32_t c = 5; c <= NP + 1; ++c) a = a + (b(c) + b(c - 1)) * 0.5f * (x(c) - x(c - 1));
      return a / (x1 - x0);
    }
  }
  int32_t first = 4, last = NP + 1;  // inner points
  if (NP < 3) first = 3, last = NP + 2;
  if (last < first) return none;
  float s = 0.0f;
  for (int32_t c = first; c <= last; ++c) s = s + b(c);
  return s / static_cast<float>(last - first + 1);
}

// The mean bed of network section I of link L, from its stored points; TALWEG without points.
inline float network_mean_bed(const Model& m, int32_t I, int32_t L) {
  return mean_bed(
      m.NPOS(I, L), [&](int32_t c) { return m.CROBRA(I, L, c); },
      [&](int32_t c) { return m.BOTBRA(I, L, c); }, m.TALWEG(I, L));
}

// DIR = -1 stores link CURLINK back into the network store; any other value loads it.
//
// Load: every network section I of the link goes to working section II - I + 1 with its
// points (roughness FFACT at every cell), division lines (at most 10), stage, station, bed,
// limits (from the second step on), bed composition and lateral sediment inflow; the mean
// bed AVTALW1 of every section and the bed slope S0 are derived. NSECW becomes
// loaded_sections(): a link shortened at a junction leaves its downstream end section
// (network section 1, shared with the neighbour) out of the working range, although its slot
// II is filled too, so no slot ever holds another section's data.
//
// Store: only the working range of the load (working sections 1..loaded_sections()) goes
// back: points, pier-scour values, per-point bed layers; TALWEG becomes the lowest point,
// AVTALW the mean bed (bed-level option 3), the grain sizes are refreshed by DIST and
// D50PP from D50 (D50R in the first two passes). NSECW is II(L) afterwards. The junction rule
// is evaluated again before anything is written; it gives the load's answer because
// TALWEG is written only by the readers and by stores.
//
// The layer thicknesses of the two cells before the first point are read by nothing: load
// and store leave them out (the fractions there are the section's composition and go both
// ways).
void DATATR(Model& m, int32_t DIR);

// The load of DATATR(m, 1) without the per-point bed layers (PNN, TKAN, TKIN) and the lateral
// sediment inflow QLT, for a pass that reads neither. What a full load would leave there is
// never read: the routing reads them only on a link it has loaded in full, and a store writes
// back only cells that its own load copied (from the second sediment pass on, when every
// full load copies them; on the first the two loads leave the layers alike). P and PN are
// loaded as by DATATR, and on the first sediment pass the per-point store still starts from
// the input composition.
void load_without_layers(Model& m);

}  // namespace corvala
