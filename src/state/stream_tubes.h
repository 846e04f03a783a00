// Record 9 of the model state: stream tubes. Per working section (J,t); per network
// section and link (I,L,t) for the suspended-sediment step.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

template <class T>
using PerWorkTube = FArray<T, JIMAX, JNTUBE>;  // (J,t)
template <class T>
using PerSectionTube = FArray<T, JIMAX, JLINKS, JNTUBE>;  // (I,L,t)

struct StreamTubes {
  // Tube t lies between boundaries t and t+1, so ten tubes need eleven boundaries.
  FArray<float, JIMAX, JNTUBE1> YLOC;  // ft: (J,b) stations of the tube boundaries
  PerWorkTube<float> XLOC;             // ft: station work values of the tube split
  PerWorkTube<float> AREAST;           // ft2: tube flow area
  PerWorkTube<float> HYDRAST;          // ft: tube hydraulic radius (depth)
  PerWorkTube<float> WIDST;            // ft: tube top width
  PerWorkTube<float> CONVST;           // tube conveyance
  PerWorkTube<float> VELST;            // ft/s: tube velocity Q/(nstube*AREAST)
  PerWorkTube<float> SFAVEST;          // tube energy slope (Q/(nstube*CONVST))^2
  PerWorkTube<float> VELSTP;           // 1/s: tube-velocity change toward the next section
  PerWorkTube<float> HYDP;             // ft: depth work values of the tube split
  PerWorkTube<int32_t> ISWCW;          // widening flag of a section and tube
  PerWorkTube<int32_t> ISWCN;          // narrowing flag of a section and tube
  PerSectionTube<float> AREA4;         // ft2: tube area per network section
  PerSectionTube<float> WID4;          // ft: tube top width
  PerSectionTube<float> HYD4;          // ft: tube hydraulic depth
  PerSectionTube<float> Q4;            // cfs: tube discharge
  PerSectionTube<float> VEL4;          // ft/s: tube velocity
  PerSectionTube<float> VELP4;         // 1/s: longitudinal tube-velocity gradient
  PerSectionTube<float> AREA4P;        // AREA4 of the previous step
  PerSectionTube<float> Q4P;           // Q4 of the previous step
  PerSectionTube<float> VEL4P;         // VEL4 of the previous step
  PerSectionTube<float> VELP4P;        // VELP4 of the previous step
  PerSectionTube<float> BRIBE;         // ft: pier local-scour depth assigned to a tube
  PerSectionTube<float> QSTUBE;        // tons/day: tube load after the tube's routing
};

}  // namespace corvala
