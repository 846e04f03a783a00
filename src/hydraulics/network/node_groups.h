// The node-group block solution shared by the steady and the unsteady node step: one
// equation per node (continuity, or an imposed stage), nodes numbered group by group, the
// block-tridiagonal system solved by forward elimination over the groups and
// back-substitution, each block a dense 64-bit matrix of at most MAXG x MAXG.
#pragma once

#include <cstdint>

#include "hydraulics/network/matrix.h"
#include "state/model.h"

namespace corvala {

// First node of group g: the nodes of a group follow each other, group 1 first.
int32_t group_start(const Model& m, int32_t g);

// A work matrix or vector of the node system, whole.
template <class A>
DSpan whole(A& a) {
  return DSpan(a.data(), static_cast<std::size_t>(A::size));
}

// The block of group g's rows whose columns belong to node M: S for a node of the group,
// R for one of the group before, T for one of the group after.
inline DSpan coupling_block(const Model& m, NodeWork& w, int32_t M, int32_t g) {
  if (m.NGROUP == 1 || m.MGROUP(M) == g) return whole(w.SMAT);
  return m.MGROUP(M) < g ? whole(w.RMAT) : whole(w.TMAT);
}

// Fills rows 1..NG of R(g), S(g), T(g) (leading dimension NG) and of VVECT from the nodes
// NSTART..NEND of group g; the blocks are zero on entry.
using GroupLoader = void (*)(Model& m, NodeWork& w, int32_t NG, int32_t NSTART, int32_t NEND,
                             int32_t g);
// Inverts the N x N block A in place; DET 0.0 for a singular block (after its dump).
using BlockInverter = void (*)(Model& m, DSpan A, int32_t N, float& DET, NodeWork& w);

// Solves the node system for the corrections x(g), left in FVECT (group g from
// (g-1)*MAXG). A singular block, or a correction that is not a finite number, reports error 2
// with the group and returns false.
bool solve_node_groups(Model& m, NodeWork& w, int32_t MAXG, int32_t NGROUP, GroupLoader load,
                       BlockInverter invert);

// DYN(N) from x, clipped to 1 ft either way and then to half the depth of the shallowest
// link end at the node, added to YN(N); returns the largest |DYN| before the depth limit.
float apply_node_corrections(Model& m, NodeWork& w, int32_t MAXG);

// The node groups checked once before the first network solution: nodes of a group
// consecutive and in group order (error 35), no group above MAXG nodes (34), positions
// 1..NGSIZE each taken once (36); and, under the downstream relations, the link each stage
// node's relation uses (warning 50 when the first listed link does not end there).
void check_node_groups(Model& m);

}  // namespace corvala
