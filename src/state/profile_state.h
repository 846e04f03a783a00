// Values the steady-profile routines keep between calls: the work arrays of the
// gradually-varied-flow start and the path marks that keep the network recursions finite.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct ProfileKeep {
  // INITIL, per working index i (1 = upstream end of the link).
  FArray<float, JIMAX> Y0;   // ft: depth above the thalweg
  FArray<float, JIMAX> Z0;   // ft: thalweg elevation
  FArray<float, JIMAX> DX0;  // ft: reach length of the step into section i
  FArray<float, JIMAX> A0;   // ft2: flow area of the latest evaluation
  FArray<float, JIMAX> B0;   // ft: top width of the latest evaluation
  FArray<float, JIMAX> R0;   // ft: hydraulic radius of the latest evaluation
  FArray<float, JIMAX> V0;   // ft/s: velocity of the latest evaluation
  FArray<float, JIMAX> FR0;  // Froude number of the latest evaluation
  FArray<float, JIMAX> SF0;  // friction slope of the latest evaluation
  FArray<int32_t, 2> ISEC;   // working indices of the upstream and downstream ends
  // Nodes on the path of the running junction (SEARCH1) and sweep (SEARCH2) recursions: a
  // node met again while it is on the path closes a directed cycle.
  FArray<int32_t, JNODES> NUPATH;  // 1 = on the upstream path of SEARCH1
  FArray<int32_t, JNODES> NDPATH;  // 1 = on the downstream path of SEARCH2
};

// Marks node N in a path array for as long as it lives (also when a stop unwinds it).
class PathMark {
 public:
  PathMark(FArray<int32_t, JNODES>& marks, int32_t N) : marks_(marks), N_(N) { marks_(N_) = 1; }
  ~PathMark() { marks_(N_) = 0; }
  PathMark(const PathMark&) = delete;
  PathMark& operator=(const PathMark&) = delete;

 private:
  FArray<int32_t, JNODES>& marks_;
  int32_t N_;
};

}  // namespace corvala
