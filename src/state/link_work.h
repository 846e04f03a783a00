// Record 8 of the model state: one-link working arrays of the current link CURLINK,
// indexed by the working index J = II(L) - I + 1 (J = 1 at the upstream end) and, for point
// arrays, by the cell of the point layout.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"
#include "state/text.h"

namespace corvala {

template <class T>
using PerWork = FArray<T, JIMAX>;  // (J)

struct LinkWork {
  FArray<float, JIMAX, JCELLS> BOTTOM;        // ft: point elevations, cell 1 = NP
  FArray<float, JIMAX, JCELLS> CROSLOC;       // ft: point stations, cell 1 = section station
  FArray<float, JIMAX, JCELLS> RN;            // point roughness (n, C or f)
  PerWork<int32_t> NPOINTS;                   // point count NP
  PerWork<int32_t> NDIV;                      // number of division lines
  PerWork<int32_t> NDIVI;                     // saved copy of NDIV
  FArray<float, JIMAX, JNDIV> DL;             // ft: division-line stations (at most 10 used)
  PerWork<float> STA;                         // ft: longitudinal station (RM * 5280)
  PerWork<float> Z;                           // ft: lowest bed elevation
  PerWork<float> S0;                          // bed slope (<= 0: no normal depth)
  PerWork<float> WSE;                         // ft: water-surface elevation
  PerWork<float> WSEDC;                       // ft: water surface at critical depth
  PerWork<float> WSEDN;                       // ft: water surface at normal depth
  PerWork<float> DC;                          // ft: critical depth
  PerWork<float> DN;                          // ft: normal depth
  FArray<float, JIMAX + 1> FROUDEN;           // Froude number at normal depth
  PerWork<float> EGL;                         // ft: energy-grade-line elevation
  PerWork<float> ALPHA1;                      // energy coefficient at the last evaluated stage
  PerWork<float> Q1;                          // cfs: discharge per stream tube
  PerWork<float> QTEM;                        // cfs: discharge in working order
  PerWork<float> T;                           // ft: top width at the last evaluated stage
  PerWork<float> XSAREA;                      // ft2: flow area at the last evaluated stage
  PerWork<float> HYDRAD;                      // ft: hydraulic radius at the last evaluated stage
  PerWork<float> CONVY;                       // conveyance at the last evaluated stage
  PerWork<float> TALW;                        // ft: thalweg level at the last evaluated stage
  PerWork<float> BEGIN;                       // ft: station of the left water edge
  PerWork<float> END1;                        // ft: station of the right water edge
  PerWork<int32_t> ITYP;                      // control type (as ITYP1)
  PerWork<int32_t> ISWITCH;                   // control-section flag (as ISWIT1)
  PerWork<float> CLOSS;                       // local loss coefficient
  PerWork<float> XLTI;                        // ft: left bank limit station
  PerWork<float> XRGHTI;                      // ft: right bank limit station
  PerWork<float> CBLI;                        // ft: lower bed-elevation limit
  PerWork<float> CBHI;                        // ft: upper bed-elevation limit
  PerWork<float> D50;                         // ft: median bed size
  PerWork<float> D95;                         // ft: d95 bed size
  PerWork<float> YSE;                         // ft: pier local-scour depth
  PerWork<float> YSEB;                        // ft: second pier-scour value
  FArray<float, JIMAX, JNTUBE, JNFRAC> QLT;   // (J,t,k) lateral sediment inflow
  FArray<float, JIMAX, JNFRAC> P;             // (J,k) bed fractions
  FArray<float, JIMAX, JNFRAC> PN;            // (J,k) active-layer fractions of the current tube
  FArray<float, JIMAX, JNFRAC> P1;            // (J,k) fractions below the active layer
  FArray<float, JIMAX, JNFRAC> TKA;           // ft: (J,k) active layer thickness
  FArray<float, JIMAX, JNFRAC> TKI;           // ft: (J,k) inactive layer thickness
  FArray<float, JIMAX, JNFRAC> QBN;           // (J,k) sediment load of the current tube
  FArrayD<float, Dim<0, JIMAX>> QBT;          // metric tons/day: tube load, 0 = link inflow
  PerWork<float> BE;                          // ft: bed change of the current tube
  FArray<float, JIMAX, JCELLS, JNFRAC> PNN;   // (J,p,k) fraction at point p
  FArray<float, JIMAX, JCELLS, JNFRAC> TKAN;  // ft: (J,p,k) active layer at point p
  FArray<float, JIMAX, JCELLS, JNFRAC> TKIN;  // ft: (J,p,k) inactive layer at point p

  // Also shared between the section evaluation, the profile searches and the sediment
  // routing (results one routine leaves for the next).
  PerWork<float> XWIDTH;           // ft: wetted top width at the last evaluated stage
  PerWork<float> YBAR;             // ft: centroid depth of the flow area below the surface
  PerWork<float> WSEMIN;           // ft: elevation of the lowest point
  PerWork<float> WSEMAX;           // ft: elevation of the highest point
  PerWork<float> WSMN;             // ft: working lower stage limit of the depth searches
  PerWork<float> WSMX;             // ft: working upper stage limit of the depth searches
  PerWork<float> SEQELEV;          // ft: sequent water-surface elevation
  PerWork<float> SEQNT;            // ft: sequent depth
  FArray<float, JNPART> AA;        // ft2: area of each part of the tube split
  FArray<float, JNPART> RR;        // ft: hydraulic radius of each part
  FArray<float, JNPART> WW;        // ft: top width of each part
  FArray<float, JNPART> CONV;      // conveyance of each part
  FArray<float, JNPART> DISCHAR;   // cfs: discharge of each part
  float TOLWS;                     // convergence tolerance of the profile searches (0.01)
  float GRAV;                      // ft/s2: gravity of the profile routines (32.2)
  float DXR;                       // ft: reach length of the current profile step
  float AREA1;                     // ft2: area of the section being computed
  float RH1;                       // ft: hydraulic radius of the section being computed
  float RK1;                       // conveyance of the section being computed
  float AREA2;                     // ft2: area of the known section
  float RK2;                       // conveyance of the known section
  float ALTHK;                     // ft: active-layer thickness of the section last computed
  FArray<Text<5>, JIMAX> ICHANGE;  // kind of change of section J: "DEPTH" or "WIDTH"
};

}  // namespace corvala
