// Record 4 of the model state: option switches read from the decks (fixed for the run
// unless a routine is noted as changing them).
#pragma once

#include <cstdint>

#include "state/text.h"

namespace corvala {

struct Switches {
  int32_t IUNIT;    // 0 English input, nonzero metric input
  int32_t iso;      // 1 = suspended-sediment transport on
  int32_t IPROC;    // suspended-transport process option 1..15
  int32_t IDISP;    // 1 = dispersion and mixing coefficients from the tube shear velocity
  int32_t ILATIN;   // 1 = the lateral-inflow deck is read
  int32_t IBEDLV;   // bed-level option 0..3
  int32_t FIXBED;   // nonzero = fixed bed
  int32_t IROCK;    // bedrock switch: nonzero = bedrock files opened and records read
  int32_t ROCKSW;   // nonzero = bed-change routines respect the rock surface
  int32_t ABRSW;    // abrasion model of the bedrock erosion
  int32_t IMODE;    // routing mode, always 2
  int32_t iunst;    // hydraulic mode 0..4 (0, 1 unsteady; 2 steady; 3 sweep; 4 profile)
  int32_t ITRIB;    // >= 1: per-link rating coefficients from the sediment deck
  int32_t ICARD;    // nonzero = division lines read from "card.dat"
  int32_t IPIER;    // nonzero = pier scour applied
  int32_t IBRSW;    // nonzero = the bridge-pier file is read
  int32_t IDSBC;    // downstream boundary option 0..4
  int32_t ISUSBC;   // suspended-sediment boundary option 0..4
  int32_t ISPLIT;   // nonzero = rating load (TEST*|Q| + BC)*|Q| + AC
  int32_t ICONFRM;  // form of the suspended storage term in the sediment continuity
  int32_t IDEPCAP;  // deposition-cap switch of the sediment continuity
  int32_t IFFACT;   // roughness formula 0..21 (0 none)
  int32_t ISEDI;    // >= 1 = sediment routing on
  int32_t IFRLAW;   // friction law: 1 Manning, 2 Chezy, 3 Darcy
  Text<8> FRLAW;    // friction-law keyword "MANNING ", "CHEZY   " or "DARCY   "
  int32_t ised;     // default transport-formula code of the links
  int32_t MINSW;    // minimum-stream-power width switch (always 0)
  int32_t NMIN;     // interval in steps of the width test (always 1)
  int32_t IPRT0;    // sediment print level as read
  int32_t IPRT;     // current print level of the profile and sediment routines
  float tnalt;      // default active-layer value of the links
  Text<4> ROUTSW;   // "YES " or "NO  ": routing with or without bed change
  Text<8> BEDOPT;   // bed-elevation option word, "THALWEG " (printed only)
  Text<4> MODE4;    // routing mode keyword "BRA " or "PVX "
  int32_t IPLINK;   // print switch of the link topology table
  int32_t IPNODE;   // print switch of the node topology table
  int32_t IPOINT;   // print switch of the section properties table
  int32_t IPSECT;   // print switch read and echoed only
  int32_t ISEDPR;   // nonzero = sediment tables on the sediment listing
  int32_t ICONPR;   // nonzero (with iso = 1) = concentration file written
  int32_t IXSPR;    // nonzero = cross-section listing written
  int32_t ITUBPR;   // nonzero = stream-tube lines written
  int32_t NOCLIP;   // nonzero = concentrations not clipped to conmax/conxmax
  int32_t IPRTALL;  // 1 = every time step counts as a print time
};

}  // namespace corvala
