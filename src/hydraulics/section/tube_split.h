// Stream-tube split inside the section walk: the flow between neighbouring division lines of
// a section becomes one tube with its own area, radius, width and conveyance, and the
// section discharge is shared among the tubes by conveyance.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "state/model.h"

namespace corvala {

// Conveyance of one strip of area a and hydraulic radius r with the roughness n of the
// friction law in force (Manning n, Chezy C or Darcy-Weisbach f).
inline float strip_conveyance(int32_t law, float a, float r, float n) {
  if (law == 1) return 1.486f * a * std::pow(r, 0.666667f) / n;
  if (law == 2) return a * n * std::sqrt(r);
  if (law == 3) return a * std::sqrt(257.6f * r / n);
  return 0.0f;
}

// The bed segment from cell J-1 to cell J as the walk has just added it.
struct TubeSegment {
  enum class Kind { trapezoid, left_wedge, right_side };  // right_side: right wedge, the wall
  Kind kind = Kind::right_side;                           // segment or a dry segment
  float dxw = 0.0f;                                       // ft: wet horizontal extent
  float dy = 0.0f;    // ft: vertical extent (trapezoid) or edge depth (wedge)
  float da = 0.0f;    // ft2: area added
  float dper = 0.0f;  // ft: wetted perimeter added
  float y1 = 0.0f;    // ft: depth at cell J-1 (trapezoid)
  float y2 = 0.0f;    // ft: depth at cell J (trapezoid)
};

// Running state of the split of one evaluation of working section I. A right-hand segment
// (wedge, wall or dry) measures the part right of a line on the most recent right wedge.
class TubeSplit {
 public:
  // Splits when TUBESW = 1.0 and the section has division lines; at most 10 lines (the tube
  // arrays hold 10), the rest are passed over. Without `wanted` it splits nothing.
  TubeSplit(const Model& m, int32_t I, bool wanted = true)
      : I_(I), ndiv_(wanted && m.TUBESW == 1.0f ? std::clamp(m.NDIV(I), 0, JNPART) : 0) {
    if (ndiv_ > 0) take_lines(m);
  }
  bool on() const { return ndiv_ > 0; }

  // Remembers the right wedge just met (edge depth, wet extent, right water edge XR).
  void right_wedge(float dxw, float dy, float xr) {
    rdxw_ = dxw;
    rdy_ = dy;
    rxr_ = xr;
  }

  // Closes tube K for every line K with CROSLOC(J-1) < DL(K) <= CROSLOC(J): the tube takes
  // what the walk has added since the last closed tube (area, width, perimeter), less the
  // part of this segment right of the line. The last line, when it stands exactly at
  // CROSLOC(J) and the next point stands there too (a bank rising straight from the point),
  // closes at the next call instead, so that its tube takes the bank's wetted height as the
  // first tube takes the left bank's. A tube without positive area or perimeter gets
  // radius and conveyance 0 and closes nothing. Zero roughness of the segment's two cells is
  // replaced by the section's FFACT; the tube roughness is their mean.
  void close(Model& m, int32_t J, const TubeSegment& s, float area, float per, float wid);

  // After the walk: DISCHAR(K) = CONV(K) QTEM(I) / sum of CONV, or QTEM(I) / lines when the
  // tubes have no conveyance.
  void share(Model& m) const {
    if (on()) share_discharge(m);
  }

 private:
  // Room for the lines in whole groups of four, the slots past the last line not a number.
  static constexpr int32_t kLineSlots = (JNPART + 3) / 4 * 4;

  void take_lines(const Model& m);
  uint32_t lines_within(float x0, float x1) const;
  void share_discharge(Model& m) const;
  // Closes tube K with the roughness of the segment ending at cell J, less the part right of
  // the line of segment `s` ending at station x.
  void close_line(Model& m, int32_t J, int32_t K, const TubeSegment& s, float x, float area,
                  float per, float wid);
  void right_part(const TubeSegment& s, float x, float dl, float& dwr, float& dar,
                  float& dpr) const;

  int32_t I_;
  int32_t ndiv_;
  float lines_[kLineSlots];  // DL(I, 1..ndiv_), set only where the section is split
  float ffact_;              // the section's FFACT, set with the lines
  int32_t last_cell_ = 0;    // the right wall's cell, NP + 3, set with the lines
  float closed_area_ = 0.0f, closed_per_ = 0.0f, closed_wid_ = 0.0f;
  float rdxw_ = 0.0f, rdy_ = 0.0f, rxr_ = 0.0f;
  int32_t held_J_ = 0;  // the last line waits, met at the segment ending at this cell
};

}  // namespace corvala
