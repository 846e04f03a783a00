#include "hydraulics/section/stubee.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geomtry.h"
#include "state/file_units.h"
#include "state/physics.h"
#include "textio/record.h"

namespace corvala {

namespace {

constexpr int32_t kStrips = 10;  // equal-width strips of the first split
constexpr const char* kTubeLine = "(A19,I4,A5,I4,A6,I3,A6,E12.4,A6,F8.4,A7,F8.3)";

// Whole-section values of the first evaluation and the water edges.
struct SectionValues {
  float A, W, K, R, S;  // area, width, conveyance, radius, energy slope
  float B, E;           // left and right water edge, ft
};

// Under bed-level options 1 and 2 the section's mean bed follows the evaluated bed level.
void follow_bed_level(Model& m, int32_t j, int32_t i) {
  if (m.IBEDLV == 1 || m.IBEDLV == 2) m.AVTALW(i, m.CURLINK) = m.TALW(j);
}

// The first evaluation of working section j at its stage, its walk kept for the splits. The
// strip evaluation after it clears its tube arrays unread.
SectionValues section_values(Model& m, int32_t j, int32_t i, KeptWalk& walk) {
  float A, R, D, W, K;
  GEOMTRY(m, j, A, R, D, W, K, m.WSE(j), walk, false);
  follow_bed_level(m, j, i);
  SectionValues v{};
  v.A = m.XSAREA(j) > 0.0f ? m.XSAREA(j) : m.AREA(i, m.CURLINK);
  v.W = m.XWIDTH(j);
  v.K = m.CONVY(j);
  v.R = m.HYDRAD(j);
  const float qk = m.QTEM(j) / v.K;
  v.S = qk * qk;
  const int32_t NP = static_cast<int32_t>(m.BOTTOM(j, 1));
  if (m.END1(j) == 0.0f) m.END1(j) = m.CROSLOC(j, NP + 2);
  if (m.BEGIN(j) == 0.0f) m.BEGIN(j) = m.CROSLOC(j, 3);
  v.B = m.BEGIN(j);
  v.E = m.END1(j);
  return v;
}

// Tube boundaries 2..n from the strip discharges left by the strip evaluation: boundary
// t+1 lies where the running sum of the strips reaches t/n of the total, interpolated within
// its strip. Reversed flow is divided on its magnitude; a section without discharge is
// divided at equal conveyance (equal widths when the strips have none). A boundary that no
// strip reaches stays at the right water edge. The last boundary is the right water edge
// itself: interpolated, it may fall a rounding short of it and leave a point standing at the
// edge (the corner of a vertical wall) in no tube.
void tube_boundaries(Model& m, int32_t j, int32_t n, const SectionValues& v, float delta) {
  float share[kStrips + 1];
  float total = 0.0f;
  const float q = m.QTEM(j);
  for (int32_t s = 1; s <= kStrips; ++s) {
    share[s] = q != 0.0f ? std::fabs(m.DISCHAR(s)) : m.CONV(s);
    total = total + share[s];
  }
  if (q != 0.0f) {
    total = std::fabs(q);
  } else if (total == 0.0f) {
    for (int32_t s = 1; s <= kStrips; ++s) share[s] = 1.0f;
    total = static_cast<float>(kStrips);
  }
  const float unit = total / static_cast<float>(n);
  for (int32_t t = 1; t < n; ++t) {
    m.YLOC(j, t + 1) = v.E;
    const float target = static_cast<float>(t) * unit;
    float sum = 0.0f;
    for (int32_t s = 1; s <= kStrips; ++s) {
      sum = sum + share[s];
      if (sum < target) continue;
      const float d = share[s];
      const float rem = target - (sum - d);
      const float left = s == 1 ? v.B : m.DL(j, s - 1);
      if (d != 0.0f) m.YLOC(j, t + 1) = (rem / d) * delta + left;
      break;
    }
  }
}

// Tube fields of working section j from the tube evaluation; a tube without area,
// conveyance or width takes its share of the section's.
void tube_fields(Model& m, int32_t j, int32_t i, int32_t n, const SectionValues& v) {
  const float fn = static_cast<float>(n);
  const float q = m.QTEM(j);
  for (int32_t t = 1; t <= n; ++t) {
    float aa = m.AA(t), rr = m.RR(t), ww = m.WW(t), cv = m.CONV(t);
    if (aa <= 0.0f || cv <= 0.0f) rr = v.R;
    if (aa <= 0.0f) aa = v.A / fn;
    if (cv <= 0.0f) cv = v.K / fn;
    if (ww <= 0.0f) {
      ww = v.W / fn;
      if (ww <= 0.0f) ww = std::fabs(v.E - v.B) / fn;
    }
    // A section without flow area at its stage carries nothing through its tubes.
    const bool flow = aa > 0.0f;
    const float qc = flow ? q / (fn * cv) : 0.0f;
    m.VELST(j, t) = flow ? q / (fn * aa) : 0.0f;
    m.AREAST(j, t) = aa;
    m.HYDRAST(j, t) = rr;
    m.WIDST(j, t) = ww;
    m.CONVST(j, t) = cv;
    m.SFAVEST(j, t) = qc * qc;
    if (m.ITUBPR != 0 && m.io != nullptr) {
      textio::write(*m.io, kEchoLog, kTubeLine, "stream stube: link=", m.CURLINK, " sec=", i,
                    " tube=", t, " conv=", m.CONVST(j, t) * 0.028316848f,
                    " vel=", m.VELST(j, t) * physics::kMetrePerFoot,
                    " width=", m.WIDST(j, t) * physics::kMetrePerFoot);
    }
  }
}

// An evaluation of the section at the same stage, split at the division lines now set: the
// bed, stage and roughness are those of the first evaluation, whose walk serves again.
void evaluate_split(Model& m, int32_t j, int32_t i, const KeptWalk& walk) {
  float A, R, D, W, K;
  split_kept_walk(m, walk, A, R, D, W, K);
  follow_bed_level(m, j, i);
}

void divide_section(Model& m, int32_t j, int32_t n, KeptWalk& walk) {
  const int32_t i = net_section(m, j);
  const SectionValues v = section_values(m, j, i, walk);
  const float delta = std::fabs(v.B - v.E) / 10.0f;

  // Ten strips of equal width between the water edges, evaluated as tubes.
  float saved[kStrips + 1];
  for (int32_t s = 1; s <= kStrips; ++s) {
    saved[s] = m.DL(j, s);
    m.DL(j, s) = static_cast<float>(s) * delta + v.B;
  }
  // The last strip ends at the right water edge itself, as the first begins at the left.
  m.DL(j, kStrips) = v.E;
  m.TUBESW = 1.0f;
  m.NDIV(j) = kStrips;
  evaluate_split(m, j, i, walk);

  m.YLOC(j, 1) = v.B;
  m.YLOC(j, n + 1) = v.E;
  if (n <= 1) {
    m.AREAST(j, 1) = v.A;
    m.CONVST(j, 1) = v.K;
    m.HYDRAST(j, 1) = v.R;
    m.SFAVEST(j, 1) = v.A > 0.0f ? v.S : 0.0f;
    m.VELST(j, 1) = v.A > 0.0f ? m.QTEM(j) / v.A : 0.0f;
    m.WIDST(j, 1) = v.W;
    return;  // the strip lines stay
  }

  tube_boundaries(m, j, n, v, delta);
  m.NDIV(j) = n;
  for (int32_t t = 1; t <= n; ++t) m.DL(j, t) = m.YLOC(j, t + 1);
  evaluate_split(m, j, i, walk);
  tube_fields(m, j, i, n, v);

  if (m.release != Release::v36) {
    for (int32_t s = 1; s <= kStrips; ++s) m.DL(j, s) = saved[s];
  }
}

// Change of every tube's velocity toward the next section downstream, per ft of reach.
void velocity_gradients(Model& m, int32_t last, int32_t n) {
  const int32_t L = m.CURLINK;
  for (int32_t j = 1; j <= last; ++j) {
    for (int32_t t = 1; t <= n; ++t) {
      if (j == last) {
        // The downstream end repeats its neighbour's; a lone section has none to change to.
        m.VELSTP(j, t) = j > 1 ? m.VELSTP(j - 1, t) : 0.0f;
        continue;
      }
      const float reach = std::fabs(m.REACH(net_section(m, j) - 1, L));
      m.VELSTP(j, t) = reach > 0.0f ? (m.VELST(j + 1, t) - m.VELST(j, t)) / reach : 0.0f;
    }
  }
}

}  // namespace

void STUBEE(Model& m) {
  const int32_t n = std::clamp(m.nstube, 1, JNTUBE);
  const int32_t nsec = std::min(m.NSECW, JIMAX);
  for (int32_t j = 1; j <= nsec; ++j) {
    m.QTEM(j) = m.Q(net_section(m, j), m.CURLINK);
    m.Q1(j) = m.QTEM(j) / static_cast<float>(n);
  }
  m.NSTUBE1 = n + 1;
  if (nsec < 1) {
    m.TUBESW = 0.0f;
    return;
  }
  KeptWalk walk;
  for (int32_t j = 1; j <= nsec; ++j) divide_section(m, j, n, walk);
  m.TUBESW = 0.0f;
  velocity_gradients(m, nsec, n);
}

}  // namespace corvala
