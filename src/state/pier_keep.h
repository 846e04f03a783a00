// Values the pier-scour step, the scour ramps and the bedrock erosion keep between calls: the
// depth of the pier hole already cut at every point cell, and which faults have been reported.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct PierKeep {
  // ft: (I,L,p) depth of the pier scour hole cut at point cell p below the surrounding bed.
  // The hole is cut down to the ramp depth of the flow and no further while that flow lasts.
  FArray<float, JIMAX, JLINKS, JCELLS> pier_cut;
  // 1 = reported once in this run: a pier section (I,L) without a bridge record, a bridge
  // record k with a method code outside 1..19 or a scour ramp of zero length, and a rock
  // record whose erosion gave an unusable depth, whose line has fewer points than its
  // section or whose cells stand at other stations than the section's points.
  FArray<int32_t, JIMAX, JLINKS> pier_record_warned;
  FArray<int32_t, JNBRIDGE> pier_code_warned;
  FArray<int32_t, JNBRIDGE> pier_ramp_warned;
  FArray<int32_t, JNROCK> rock_term_warned;
  FArray<int32_t, JNROCK> rock_cells_warned;
  FArray<int32_t, JNROCK> rock_station_warned;
};

}  // namespace corvala
