// Cross sections set by hand in the point layout (cell 1 count and station, walls at 99999 in
// cells 2 and NP+3, points in cells 3..NP+2), in the working arrays or in the network store.
#pragma once

#include <cstdint>
#include <vector>

#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing {

struct Pt {
  float x, z;  // lateral station, elevation (ft)
};

// Working section J with every cell's roughness n.
inline void set_work_section(Model& m, int32_t J, const std::vector<Pt>& pts, float n,
                             float station = 0.0f) {
  const auto np = static_cast<int32_t>(pts.size());
  m.BOTTOM(J, 1) = static_cast<float>(np);
  m.CROSLOC(J, 1) = station;
  for (int32_t p = 0; p < np; ++p) {
    m.CROSLOC(J, p + 3) = pts[p].x;
    m.BOTTOM(J, p + 3) = pts[p].z;
  }
  m.BOTTOM(J, 2) = 99999.0f;
  m.CROSLOC(J, 2) = np > 0 ? pts[0].x : 0.0f;
  m.BOTTOM(J, np + 3) = 99999.0f;
  m.CROSLOC(J, np + 3) = (np > 0 ? pts[np - 1].x : 0.0f) + 1.0f;
  for (int32_t c = 1; c <= np + 3; ++c) m.RN(J, c) = n;
  m.NPOINTS(J) = np;
}

// Network section (I,L) at river mile rm; TALWEG is its lowest point.
inline void set_net_section(Model& m, int32_t I, int32_t L, const std::vector<Pt>& pts,
                            float rm = 0.0f) {
  const auto np = static_cast<int32_t>(pts.size());
  m.NPOS(I, L) = np;
  m.BOTBRA(I, L, 1) = static_cast<float>(np);
  m.CROBRA(I, L, 1) = rm * 5280.0f;
  m.RM(I, L) = rm;
  float low = 99999.0f;
  for (int32_t p = 0; p < np; ++p) {
    m.CROBRA(I, L, p + 3) = pts[p].x;
    m.BOTBRA(I, L, p + 3) = pts[p].z;
    if (pts[p].z < low) low = pts[p].z;
  }
  m.BOTBRA(I, L, 2) = 99999.0f;
  m.CROBRA(I, L, 2) = np > 0 ? pts[0].x : 0.0f;
  m.BOTBRA(I, L, np + 3) = 99999.0f;
  m.CROBRA(I, L, np + 3) = (np > 0 ? pts[np - 1].x : 0.0f) + 1.0f;
  m.TALWEG(I, L) = low;
}

// A rectangular channel of width b with banks of height h above the bed z0.
inline std::vector<Pt> rectangle(float b, float h, float z0 = 0.0f) {
  return {{0.0f, z0 + h}, {0.0f, z0}, {b, z0}, {b, z0 + h}};
}

}  // namespace corvala::testing
