// The link sweep of the steady network solution: every link reduced, by a Newton step on
// the steady energy equation of each reach, to relations dQ = E dY(1) + F + H dY(k+1)
// between the link's discharge correction and the stage corrections of its sections.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Node stages YN from the link ends (the last link at a node wins), then for every link the
// sections evaluated at their stages (GEOBRA), SF = Q|Q|/K^2, and the relations E, F, H of
// reaches 1..II-1.
void TLINKS1(Model& m);

namespace steady {

// What the energy equation of a reach needs of one section at the current iterate.
struct SectionTerms {
  float Q;      // cfs
  float QQ;     // Q|Q|
  float Fr2;    // T Q^2 / (g A^3)
  float c;      // Q / (g A^2): d(hv)/dQ
  float hv;     // Q^2 / (2 g A^2)
  float kq;     // K' Q|Q| / K^3
  float K2;     // K^2
  float alpha;  // velocity-head coefficient
  float aF;     // alpha Fr^2: 1 or more is supercritical
  float A;      // ft2
  float T;      // ft: top width
};

SectionTerms section_terms(float Q, float A, float T, float K, float Kp, float g, float alpha);

// A reach's linear equation a1 dY(down) + a2 dY(up) + a3 dQ + a4 = 0.
struct ReachEquation {
  float a1, a2, a3, a4;
  bool dry_jump = false;  // a change through critical flow beside a section without width
};

// The reach from section d (downstream, I-1) to u (upstream, I). Qp, QQp are the
// downstream section's discharge terms after the replacement of exact zeros; X the reach
// length; beta the upwind weight of the reach; y_d, y_u the stages, z_d, z_u the bed levels.
struct Reach {
  SectionTerms d, u;
  float Qp, QQp;
  float X, beta;
  float y_d, y_u, z_d, z_u;
};
ReachEquation reach_equation(const Reach& r);

}  // namespace steady
}  // namespace corvala
