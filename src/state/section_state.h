// Record 7 of the model state: one value per network section (I,L), I = 1 at the
// downstream end of link L. Point layouts (CROBRA, BOTBRA) hold cell 1 = station or point
// count, cells 2 and NP+3 walls, points in cells 3..NP+2.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

template <class T>
using PerSection = FArray<T, JIMAX, JLINKS>;  // (I,L)
template <class T>
using PerReach = FArray<T, JIMAXM1, JLINKS>;  // (I,L), reach I between sections I and I+1

struct SectionState {
  PerSection<float> Q;              // cfs: discharge
  PerSection<float> Y;              // ft: water-surface elevation
  PerSection<float> QP;             // cfs: Q of the previous step
  PerSection<float> YP;             // ft: Y of the previous step
  PerSection<float> QP1;            // cfs: scratch copy of Q for the junction-continuity sweep
  PerSection<float> AREA;           // ft2: flow area at Y
  PerSection<float> WIDTH;          // ft: top width
  PerSection<float> D;              // ft: hydraulic depth AREA/WIDTH
  PerSection<float> DP;             // ft: D of the previous step
  PerSection<float> RH;             // ft: hydraulic radius
  PerSection<float> RK;             // conveyance for the current friction law
  PerSection<float> RPK;            // dK/dY
  PerSection<float> DADY;           // dA/dY
  PerSection<float> DRDY;           // dR/dY
  PerSection<float> DPDY;           // d(wetted perimeter)/dY
  PerSection<float> AREAP;          // AREA of the previous step
  PerSection<float> WIDTHP;         // WIDTH of the previous step
  PerSection<float> RHP;            // RH of the previous step
  PerSection<float> RKP;            // RK of the previous step
  PerSection<float> RPKP;           // RPK of the previous step
  PerSection<float> VEL;            // ft/s: mean velocity Q/AREA
  PerReach<float> VELP;             // 1/s: velocity gradient along reach I
  PerSection<float> SF;             // friction slope
  PerSection<float> FFACT;          // roughness (n, C or f by the friction law)
  PerSection<float> ALPHA;          // energy coefficient
  PerSection<float> BETA;           // momentum coefficient
  PerSection<float> RM;             // miles: river distance
  PerReach<float> REACH;            // ft: length of reach I
  PerSection<float> TALWEG;         // ft: thalweg (lowest bed) elevation
  PerSection<float> AVTALW;         // ft: width-averaged bed elevation
  PerSection<float> ACF;            // ft: 0 after preparation, then the step's tube-mean bed change
  FArray<float, JNODES> YN;         // ft: node water-surface elevation
  FArray<float, JNODES> DYN;        // ft: node stage correction of the current iteration
  PerSection<int32_t> NSEC;         // cross-section record of the section
  PerSection<int32_t> INSEC;        // label of the first section using each cross-section record
  PerSection<int32_t> xsec_number;  // number (positive) of the cross-section record it uses
  PerSection<int32_t> NSED;         // sediment type of the section
  PerSection<int32_t> ITYP1;        // control type: 1 natural, 2 lake, 3 weir, 4 gate
  PerSection<int32_t> ISWIT1;       // 1 = control section with a given stage
  PerSection<int32_t> NPOS;         // point count NP
  FArray<float, JIMAX, JLINKS, JCELLS> CROBRA;  // ft: point stations, cell 1 = RM * 5280
  FArray<float, JIMAX, JLINKS, JCELLS> BOTBRA;  // ft: point elevations, cell 1 = NP
  PerSection<float> XLF;                        // ft: left bank limit station
  PerSection<float> XRT;                        // ft: right bank limit station
  PerSection<float> XBT;                        // ft: lower bed-elevation limit
  PerSection<float> XTP;                        // ft: upper bed-elevation limit
  PerSection<float> CLOSS1;                     // local loss coefficient
  PerSection<int32_t> NDIV1;                    // number of division lines
  FArray<float, JIMAX, JLINKS, JNDIV> DL1;      // ft: division-line stations
  PerSection<float> S00;                        // stored bed slope
  PerSection<float> D50R;                       // ft: median bed size as read
  PerSection<float> D50P;                       // ft: median bed size (block size over bedrock)
  PerSection<float> D50PP;                      // ft: median bed size of the roughness formulas
  PerSection<float> D16;                        // ft: characteristic bed sizes ...
  PerSection<float> D50M;                       // ft
  PerSection<float> D65;                        // ft
  PerSection<float> D75;                        // ft
  PerSection<float> D84;                        // ft
  PerSection<float> D90M;                       // ft
  PerSection<float> D95M;                       // ft
  PerSection<float> ALTSEC;  // active-layer coefficient: thickness = ALTSEC * DD(NFRAC)
  FArray<float, JIMAX, JNFRAC1, JLINKS> PT;            // (I,k,L) bed size fractions (work copy)
  FArray<float, JIMAX, JNFRAC1, JLINKS> PTPT;          // (I,k,L) input bed composition by class
  PerSection<float> QSTOT;                             // metric tons/day: total sediment discharge
  FArray<float, JIMAX, JLINKS, JNTUBE> BETUBE;         // ft: (I,L,t) bed change of the step
  PerSection<float> YSEA;                              // ft: stored YSE
  PerSection<float> YSEBI;                             // ft: stored YSEB
  FArray<float, JIMAX, JCELLS, JNFRAC, JLINKS> PNNP;   // (I,p,k,L) fraction at point p
  FArray<float, JIMAX, JCELLS, JNFRAC, JLINKS> TKANP;  // ft: (I,p,k,L) active layer
  FArray<float, JIMAX, JCELLS, JNFRAC, JLINKS> TKINP;  // ft: (I,p,k,L) inactive layer
  PerSection<float> RI;                                // cfs/ft: lateral inflow per unit length
  PerSection<float> QLTR;                              // lateral sediment inflow
  PerSection<float> CBOD;  // initial suspended concentration (input / 1e6)
  PerSection<float> FX;    // ft2/s: longitudinal dispersion coefficient
  PerSection<float> FZ;    // ft2/s: transverse mixing coefficient

  // Also shared between routines of several subsystems.
  PerSection<float> AVTALW1;  // ft: mean bed of the sections of the loaded link
  // Link relations of the network solvers, read by the node step and the boundaries:
  // dQ(k) = E*dY(k or 1) + F + H*dY(upstream end); EP, FP, HP the upstream-end relation.
  PerSection<float> E;   // cfs/ft
  PerSection<float> F;   // cfs
  PerSection<float> H;   // cfs/ft
  PerSection<float> EP;  // cfs/ft
  PerSection<float> FP;  // cfs
  PerSection<float> HP;  // cfs/ft
  // Reach transfer of the unsteady sweep: dY(k+1) = RL*dY(k) + RMM*dQ(k) + RNN.
  PerReach<float> RL;
  PerReach<float> RMM;
  PerReach<float> RNN;
};

}  // namespace corvala
