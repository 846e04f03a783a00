// Hydraulic properties of one working cross section at a water-surface elevation: the
// geometric kernel that every trial stage of every section goes through.
#pragma once

#include <cstdint>
#include <vector>

#include "hydraulics/section/tube_split.h"
#include "state/model.h"

namespace corvala {

// Working section I of the loaded link CURLINK at stage WS (ft). The section is walked from
// the left wall to the right wall; every bed segment under water is a trapezoid, every
// segment cut by the surface a triangular wedge. Returns the flow area A (0.01 when nothing
// is wet), the hydraulic radius R = A/P (2.0 with no wetted perimeter), the hydraulic depth
// D = A/T(I) (0 for a section without width), the wetted top width W and the conveyance K
// (0.01 when zero), summed strip by strip under the friction law IFRLAW:
//   Manning 1.486 a r^0.666667 / n,  Chezy a C r^(1/2),  Darcy a (257.6 r / f)^(1/2),
// r being the strip's own area over its own wetted perimeter.
// Leaves for slot I: XSAREA (area before its floor), HYDRAD, XWIDTH, CONVY, the edge-to-edge
// width T, the water edges BEGIN and END1, the centroid depth YBAR, the energy coefficient
// ALPHA1 and, under bed-level options 1 and 2, the bed level TALW. A zero point roughness is
// replaced in place by the section's FFACT. Coincident points under water are noted on the
// main listing and count with a wetted perimeter of 0.1 ft.
// The tube arrays AA, RR, WW, CONV, DISCHAR are cleared at every call; with TUBESW = 1.0 the
// walk also splits the section into tubes at its division lines DL(I, 1..NDIV(I)) (see
// TubeSplit): flow right of the last line belongs to no tube.
void GEOMTRY(Model& m, int32_t I, float& A, float& R, float& D, float& W, float& K, float WS);

// True when two neighbouring cells of working section I coincide: an evaluation with them
// under water notes them on the main listing.
bool has_repeated_points(const Model& m, int32_t I);

// What GEOMTRY returns: area, hydraulic radius, hydraulic depth, wetted top width, conveyance.
struct SectionProps {
  float A, R, D, W, K;
};

// The sums of one walk of a section from wall to wall.
struct WalkSums {
  float area = 0.0f, per = 0.0f, wid = 0.0f, conv = 0.0f, edges = 0.0f;
  float moment = 0.0f, energy = 0.0f, wt53 = 0.0f, wt23 = 0.0f;
  float xl = 0.0f, xr = 0.0f;  // the water edges met
  float begin = 0.0f;          // the first left water edge met (BEGIN), 0 if none
};

// One walk of a working section at one stage, kept so that the section can be split into
// stream tubes at one set of division lines after another without walking it again: the sums
// of the whole walk, every segment that may close tubes with the sums up to it, and the
// coincident points met under water.
struct KeptWalk {
  struct Closing {
    int32_t J;             // cell ending the segment
    TubeSegment seg;       // the segment as the walk added it
    float area, per, wid;  // the walk's sums up to and with the segment
    float rdxw, rdy, rxr;  // the right wedge last met before it
  };
  int32_t I = 0, NPP3 = 0;
  float WS = 0.0f;
  WalkSums sums;
  std::vector<Closing> closings;
  std::vector<int32_t> repeated;  // cells ending a segment of coincident points under water
};

// GEOMTRY, keeping its walk in `kept` (split or not as TUBESW and NDIV say). Without
// `tubes_read` the caller reads nothing of the tube arrays AA, RR, WW, CONV, DISCHAR before an
// evaluation clears them again: where no cell of the section is without roughness, the split
// would then leave nothing behind and is passed over, the arrays left cleared.
void GEOMTRY(Model& m, int32_t I, float& A, float& R, float& D, float& W, float& K, float WS,
             KeptWalk& kept, bool tubes_read = true);

// GEOMTRY again at the section and stage of `kept`, split at the division lines now in force
// (TUBESW, NDIV, DL), without walking the section: returns and leaves everything, bit for bit,
// as the full call would, provided the section's points, the friction law, the bed-level
// option and the link are those of the kept walk and its roughness is as that walk left it.
void split_kept_walk(Model& m, const KeptWalk& kept, float& A, float& R, float& D, float& W,
                     float& K);

// GEOMTRY at WS1 and then at WS2 in one walk of working section I: p1 and p2 are what the two
// calls return, and every array they write is left as the second leaves it. Returns false,
// having done nothing, where the section splits into tubes. Coincident points under water
// would be noted stage by stage in turn: a caller walks a section with any one stage at a
// time.
bool section_at_two_stages(Model& m, int32_t I, float WS1, SectionProps& p1, float WS2,
                           SectionProps& p2);

}  // namespace corvala
