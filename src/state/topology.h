// Record 6 of the model state: network topology, per link L and node N.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct Topology {
  FArray<int32_t, JLINKS> II;         // sections of link L (<= IMAX)
  FArray<int32_t, JLINKS> MU;         // upstream node of link L
  FArray<int32_t, JLINKS> MD;         // downstream node of link L
  FArray<int32_t, JNODES> KK;         // links meeting at node N
  FArray<int32_t, JNODES, JKMAX> LL;  // (N,j) +L link leaves N, -L link enters N
  FArray<int32_t, JLINKS> LNKNAM;     // name (number) of link L as read
  FArray<int32_t, JNODES> NODNAM;     // name (number) of node N as read
  FArray<int32_t, JNODES> NUSDS;      // node kind: 0 upstream boundary, 1 interior, 2 outlet
  FArray<int32_t, JNSER> NINQ;        // per node: boundary series (>0 Q, <0 stage, 0 none)
  FArray<int32_t, JNSER> NINQS;       // per node: sediment boundary series
  FArray<int32_t, JNODES> NINC;       // per node: suspended boundary code (<0 conc, >0 grad)
  FArray<int32_t, JNODES> MGROUP;     // node group of node N
  FArray<int32_t, JNGROUP> NGSIZE;    // nodes in each node group
  FArray<int32_t, JNODES> MPOS;       // position of node N in its group
  FArray<float, JLINKS> RATEP;        // sediment inflow rate factor of link L as read
  FArray<float, JLINKS> ALTLK;        // active-layer value of link L
  FArray<int32_t, JLINKS> ISEDL;      // transport formula 1..26 of link L
  FArray<float, JLINKS> RATE;         // sediment inflow rate factor of link L in use
  FArray<int32_t, JLINKS> DRYBED;     // logical: link L is dry or fixed
  FArray<int32_t, JLINKS> LM;         // per link: 1 = discharges made continuous
  FArray<int32_t, JNODES> ML;         // per node: 1 = profiles at the node computed
};

}  // namespace corvala
