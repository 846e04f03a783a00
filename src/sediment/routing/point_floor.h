// What the routines that raise and lower the points of a stream tube (RAISE, DEEPEN) apply
// besides the plain shift: the scour ramps beside bridge piers and the rock floor, with the
// erosion of the rock where a point reaches it. They also look up a section's bridge and
// rock records.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// The first bridge record of network section I of link L, 0 when there is none.
int32_t bridge_record_at(const Model& m, int32_t I, int32_t L);
// The first bedrock record of network section I of link L, 0 when there is none.
int32_t rock_record_at(const Model& m, int32_t I, int32_t L);

enum class PointMove { raise, deepen };

// The records that govern the points of one working section in one call of RAISE or DEEPEN.
struct PointRules {
  PointMove shift = PointMove::raise;
  int32_t I = 0;       // network section of the working section
  int32_t L = 0;       // link
  int32_t R = 0;       // rock record: 0 = no rock floor
  int32_t bridge = 0;  // bridge record whose scour ramps apply: 0 = none
  int32_t cut_p = 0;   // point cell last cut by a ramp, and its hole depth before the cut
  float cut_before = 0.0f;
};

// Before the point loop of working section J. Release 3.8 sets IBCUR to the section's bridge
// record (0 when none). Release 3.6 has no scour ramps, and RAISE no rock floor there.
PointRules point_rules(Model& m, int32_t J, PointMove shift);

// Point cell p of tube T of working section J, just shifted (only points that were below the
// water surface): the pier hole is cut down to the ramp depth, then the point is held on or
// above the rock, which erodes under it when ROCKSW != 0.
void floor_and_ramps(Model& m, PointRules& r, int32_t J, int32_t T, int32_t p);

// RAISE dropped the whole change of point cell p: the hole depth kept for it goes back too.
void point_change_dropped(Model& m, const PointRules& r, int32_t p);

// The depth the scour ramps of bridge record k ask for at station X (ft), with BRIBE depth
// `full` at the pier faces; one echo-log line per ramp that holds X (`label_shift` names the
// routine). Overlapping ramps add up; a ramp of zero length cuts nothing.
float ramp_depth(Model& m, int32_t k, double X, float full, int32_t p, PointMove label_shift);

}  // namespace corvala
