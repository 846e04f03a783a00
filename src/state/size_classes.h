// Record 10 of the model state: sediment size classes k (class k spans DS(k)..DS(k+1)),
// the values of the current section and tube handed to the transport formulas, and the
// link-end sediment volumes of the node balance.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct SizeClasses {
  FArray<float, JNFRAC> DRL;            // mm: lower bound of class k
  FArray<float, JNFRAC> DRU;            // mm: upper bound of class k
  FArray<float, JNFRAC1> DS;            // mm: class bounds
  FArray<float, JNFRAC> DX;             // mm: representative diameter sqrt(DRL*DRU)
  FArray<float, JNFRAC> DD;             // ft: representative diameter
  FArray<float, JNFRAC> FB;             // bed fraction at the current section and tube
  FArray<float, JNFRAC> FV;             // ft/s: fall velocity
  FArray<float, JNFRAC> QTI;            // tons/day: transport capacity of class k
  FArray<float, JNFRAC, JNODES> PTRIB;  // (k,N) fractions of the tributary inflow
  FArray<float, JLINKS> AC;             // rating coefficient of link L, AC*Q^BC
  FArray<float, JLINKS> BC;             // rating exponent of link L
  // Third rating value of link L (with ISPLIT). In test files, where GoogleTest defines a
  // TEST macro, write (m.TEST)(L).
  FArray<float, JLINKS> TEST;

  // Also shared between the formulas, the node balance and the routing.
  float QTISUM;                                  // tons/day: total capacity of the call (printed)
  FArray<float, JNFRAC> DBE;                     // ft: bed change of class k at the section
  FArray<float, JNFRAC> QSIN;                    // sediment arriving at the current node
  FArray<float, JNFRAC> CE;                      // pick-up coefficient of the current tube
  FArray<float, JNFRAC> CD;                      // deposition coefficient of the current tube
  FArray<float, JNTUBE, JNFRAC, JLINKS> SEDIN;   // ft3: (t,k,L) entering link L this step
  FArray<float, JNTUBE, JNFRAC, JLINKS> SEDOUT;  // ft3: (t,k,L) leaving link L this step
};

}  // namespace corvala
