// Record 14 of the model state: boundary series j, node inflows and the lateral table.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct BoundarySeries {
  FArray<float, JNSER> QTR;              // cfs or ft: series j interpolated to TTIME
  FArray<float, JNSER> QTRIB;            // series values of the latest boundary record
  FArray<float, JNSER> QTR3;             // copy of QTRIB kept for the steady step
  FArray<float, JNODES, JNFRAC> QTRIN;   // (N,k) inflow sediment value of the latest record
  FArray<float, JNODES, JNFRAC> QTRNPS;  // (N,k) boundary concentration at TTIME
  FArray<int32_t, JNODES> KZ;            // per link leaving an inflow node: suspended classes
  FArray<float, JNODES> USTAR;           // ft/s: per such link: shear velocity upstream
  FArray<float, JNODES> SUMKZ;           // per such link: inflow fraction of classes 1..KZ
  FArray<int32_t, JNLAT> LATL;           // link of lateral inflow k
  FArray<int32_t, JNLAT> LATI;           // network section of lateral inflow k
  FArray<float, JNLAT> AC1;              // rating coefficient of lateral inflow k
  FArray<float, JNLAT> BC1;              // rating exponent of lateral inflow k
  FArray<float, JNLAT> RATELAT;          // rate factor of lateral inflow k
  FArray<float, 2 * JNLAT> RILI;         // lateral-inflow values of the latest record

  // Also shared: the record before the latest, between which the boundary series are
  // interpolated in time, and the lateral values of the latest record.
  FArray<float, JNSER> QTR1;          // series values of the record before the latest
  float TBNDP;                        // days: time of the record before the latest
  bool records_held;                  // the records ended at or after TEND: the latest holds
  float TEMPP;                        // F: water temperature of that record
  FArray<float, JNSER, JNFRAC> QTR2;  // (P,k) QTRIN of that record (rows 1..30 used)
  FArray<float, JNODES> QTRIN1;       // concentration of point P as read (x 1e-6 on use)
  FArray<float, JNLAT> RILI1;         // cfs/ft: lateral water inflow i, latest record
  FArray<float, JNLAT> RILI2;         // ft3: lateral sediment volume i, latest record
  FArray<float, JIMAX, JLINKS> RI1;   // RILI1 of the record before, at its section
  FArray<float, JIMAX, JLINKS> RI2;   // RILI2 of the record before, at its section
};

}  // namespace corvala
