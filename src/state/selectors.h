// Record 5 of the model state: current selectors. A caller sets them before a call and
// the routines called afterwards read them.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

struct Selectors {
  int32_t CURLINK;                // current link, held in the one-link working arrays
  int32_t NSECW;                  // sections held in the working arrays
  int32_t CURNODE;                // current node of the (suspended-)sediment node balance
  int32_t IBCUR;                  // current bridge record for the pier-scour formulas
  float TUBESW;                   // 1.0 = section evaluation also splits into stream tubes
  int32_t NLKIN;                  // number of links entering the current node
  FArray<int32_t, JLINKS> LKIN;   // links entering the current node
  int32_t NLKOUT;                 // number of links leaving the current node
  FArray<int32_t, JLINKS> LKOUT;  // links leaving the current node
  float VTUBE;                    // ft/s: velocity of the current section and tube
  float RTUBE;                    // ft: hydraulic radius of the current section and tube
  float WTUBE;                    // ft: width of the current section and tube
  float ATUBE;                    // ft2: flow area of the current section and tube
  float SFTUBE;                   // energy slope of the current section and tube
  float D84S;                     // ft: d84 of the current section
  float D16S;                     // ft: d16 of the current section
  float RKSEC;                    // conveyance of the section last evaluated by GEOBRA
  float RPKSEC;                   // dK/dY of the section last evaluated by GEOBRA
};

}  // namespace corvala
