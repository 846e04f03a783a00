// Record 12 of the model state: bridge records k (pier data in the length unit of the
// decks as read, double precision) and the pier values of each network section (I,L).
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct Bridges {
  FArray<int32_t, JNBRIDGE> NO_SEC;             // section label of record k
  FArray<int32_t, JNBRIDGE> NO_I;               // network section of record k
  FArray<int32_t, JNBRIDGE> NO_L;               // link of record k
  FArray<int32_t, JNBRIDGE> NO_BRIDGE;          // number of piers of record k (<= 150)
  FArray<int32_t, JNBRIDGE> IBRINO;             // pier-scour method 1..19 of record k
  FArray<double, JNBRIDGE> DIS_BEGIN;           // deck unit: left bank top to first pier centre
  FArray<double, JNBRIDGE> DIS_CROSS;           // deck unit: pier spacing, centre to centre
  FArray<double, JNBRIDGE> WIDTH_BRIDGE;        // deck unit: pier width
  FArray<double, JNBRIDGE> WBRI;                // deck unit: pier length
  FArray<double, JNBRIDGE> FKS11;               // pier-shape factor
  FArray<double, JNBRIDGE> ANG11;               // degrees: angle of attack
  FArray<double, JNBRIDGE> COEF_BW;             // scour-ramp width as a multiple of the pier width
  FArray<double, JNBRIDGE, JNPIERE> STARTPT_L;  // deck unit: (k,j) left zone start of pier j
  FArray<double, JNBRIDGE, JNPIERE> ENDPT_L;    // deck unit: left zone end
  FArray<double, JNBRIDGE, JNPIERE> STARTPT_R;  // deck unit: right zone start
  FArray<double, JNBRIDGE, JNPIERE> ENDPT_R;    // deck unit: right zone end
  FArray<int32_t, JIMAX, JLINKS> IBRID;         // 1 where a bridge stands
  FArray<int32_t, JIMAX, JLINKS> IDIA;          // number of piers at the section
  FArray<float, JIMAX, JLINKS> DIA;             // ft: pier width at the section
  FArray<float, JIMAX, JLINKS> ANG;             // degrees: angle of attack at the section
  FArray<int32_t, JIMAX, JLINKS> IKS;           // pier nose-shape code (FKS11 truncated)
  FArray<float, JIMAX, JLINKS> XX;              // scour factor of the section method
  FArray<float, JIMAX, JLINKS, JCELLS> POSB;    // ft: stations of the pier faces
};

}  // namespace corvala
