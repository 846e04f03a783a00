// Record 1 of the model state: dimensions and counts, set once while the decks are read.
#pragma once

#include <cstdint>

namespace corvala {

struct Dimensions {
  int32_t NODES;    // number of nodes (<= JNODES)
  int32_t KMAX;     // largest number of links at one node (<= JKMAX)
  int32_t LINKS;    // number of links (<= JLINKS)
  int32_t IMAX;     // largest number of sections of one link (<= JIMAX)
  int32_t MAXG;     // largest number of nodes in one node group (<= JMAXG)
  int32_t NGROUP;   // number of node groups (<= JNGROUP)
  int32_t NSECS;    // dimension value of the dimension card, only echoed and compared
  int32_t NODESI;   // NODES + 1
  int32_t NODES2;   // 2 * NODES
  int32_t IMAXM1;   // IMAX - 1
  int32_t NTEXT;    // number of output points (<= JNTEXT)
  int32_t NITOUT;   // number of print times (<= JNITOUT)
  int32_t NBDT;     // values in DTCHG: time-step changes read, then doubled (<= JNBDT)
  int32_t NLAT;     // number of lateral inflows (<= JNLAT)
  int32_t NFRAC;    // number of sediment size classes (1..20)
  int32_t nstube;   // stream tubes per section (1..10)
  int32_t NSTUBE1;  // nstube + 1, tube boundaries
  int32_t NSUBST;   // sediment sub-steps per hydraulic step
  int32_t NBRIDGE;  // number of bridge records (<= JNBRIDGE)
  int32_t NROCK;    // number of bedrock records (<= JNROCK)
  int32_t NBSER;    // largest boundary-series index named by a node
  int32_t NCBND;    // largest |NINC|, suspended-sediment boundary points
};

}  // namespace corvala
