#include "hydraulics/section/geomtry.h"

#include <cmath>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/tube_split.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

[[gnu::cold]] void report_repeated(Model& m, int32_t L, int32_t LSEC, int32_t point) {
  if (m.io == nullptr) return;
  textio::list_line(*m.io, kMainListing, "point repeated! --> dper=0 at ", "link=", L,
                    " ista=", LSEC, "point=", point);
}

// The sums of one walk of a section from wall to wall.
struct Walk {
  float area = 0.0f, per = 0.0f, wid = 0.0f, conv = 0.0f, edges = 0.0f;
  float moment = 0.0f, energy = 0.0f, wt53 = 0.0f, wt23 = 0.0f;
  float xl = 0.0f, xr = 0.0f;  // the water edges met
};

// The walk of working section I at stage WS, with the tube split and the bed-level weights
// compiled in only where they are wanted: the common walk carries neither.
template <bool kSplit, bool kWeights>
Walk walk(Model& m, int32_t I, float WS, int32_t NPP3, TubeSplit& split) {
  const int32_t L = m.CURLINK;
  const int32_t LSEC = net_section(m, I);
  const int32_t law = m.IFRLAW;
  float area = 0.0f, per = 0.0f, wid = 0.0f, conv = 0.0f, edges = 0.0f;
  float moment = 0.0f, energy = 0.0f, wt53 = 0.0f, wt23 = 0.0f;
  int32_t nwet = 0, nedge = 0;
  float xl = 0.0f, xr = 0.0f;
  float ylast = 0.0f, y = 0.0f;  // depths of the last two wet points met

  // Strip conveyance with the roughness of the segment's right-hand cell; a zero roughness
  // takes the section's value and keeps it.
  auto strip = [&](int32_t J, float da, float dper) {
    float r = std::fabs(da / dper);
    if (r == 0.0f) r = 0.1f;
    float& rn = m.RN(I, J);
    if (rn == 0.0f) rn = m.FFACT(LSEC, L);
    const float k = strip_conveyance(law, da, r, rn);
    conv = conv + k;
    const float q = k / da;
    energy = energy + q * q * k;
  };
  auto left_edge = [&] {
    nedge = nedge + 1;
    if (nedge == 1) m.BEGIN(I) = xl;
  };

  float bl = m.BOTTOM(I, 1);  // cell J-1
  float xlft = m.CROSLOC(I, 1);
  bool wetl = false;  // cell J-1 is wet
  for (int32_t J = 2; J <= NPP3; ++J) {
    const float b = m.BOTTOM(I, J);
    const float x = m.CROSLOC(I, J);
    // A point at the surface ends a wet stretch when its left neighbour is under water and
    // begins one (at depth 0) otherwise.
    const bool wet = b < WS || (b == WS && bl >= WS);
    if (wet) {
      nwet = nwet + 1;
      ylast = y;
      y = std::fabs(WS - b);
    }
    [[maybe_unused]] TubeSegment seg;
    [[maybe_unused]] bool closes = false;  // the segment may close stream tubes

    if (!wet) {
      if (J > 3 && wetl) {
        // Right wedge: the water edge lies between the wet point J-1 and the dry point J.
        // A point that already ended its stretch (at the surface) starts no second wedge.
        const float dxf = std::fabs(x - xlft);
        const float dyf = std::fabs(b - bl);
        const float dy = std::fabs(WS - bl);
        const float dxw = dyf == 0.0f ? 0.0f : dxf * dy / dyf;
        xr = xlft + dxw;
        edges = edges + std::fabs(xl - xr);
        split.right_wedge(dxw, dy, xr);
        const float dper = J == NPP3 ? 0.0f : std::sqrt(dy * dy + dxw * dxw);
        per = per + dper;
        const float da = 0.5f * dy * dxw;
        // The segment against the right wall adds neither area, width nor conveyance.
        if (J != NPP3 && da > 0.0f && dper > 0.0f) {
          area = area + da;
          wid = wid + dxw;
          moment = moment + dy / 3.0f * da;
          strip(J, da, dper);
          closes = true;
        }
        closes = closes || J == NPP3;
      } else {
        // A dry segment adds nothing; once water has been met it still closes the tubes of
        // its lines with everything wet since the last line.
        closes = nwet > 0;
      }
    } else if (bl < WS) {
      // Trapezoid: both ends under water.
      const float dxw = std::fabs(x - xlft);
      const float dy = std::fabs(b - bl);
      float dper = std::sqrt(dxw * dxw + dy * dy);
      if (dper == 0.0f) {
        report_repeated(m, L, LSEC, J - 3);
        dper = 0.1f;
      }
      const float da = 0.5f * (ylast + y) * dxw;
      per = per + dper;
      if (da > 0.0f) {
        area = area + da;
        wid = wid + dxw;
        moment = moment + 0.25f * (ylast + y) * da;
        if constexpr (kWeights) {
          const float ym = 0.5f * (ylast + y);
          wt53 = wt53 + std::pow(ym, 5.0f / 3.0f) * da;
          wt23 = wt23 + std::pow(ym, 2.0f / 3.0f) * da;
        }
        strip(J, da, dper);
        seg = {TubeSegment::Kind::trapezoid, dxw, dy, da, dper, ylast, y};
        closes = true;
      }
    } else {
      // Left wedge: the water edge lies between the dry (or surface) point J-1 and the wet
      // point J.
      const float dyf = std::fabs(b - bl);
      if (dyf <= 0.0f) {
        xl = x;
        left_edge();
      } else {
        const float dy = std::fabs(b - WS);
        const float dxw = std::fabs(x - xlft) * dy / dyf;
        xl = x - dxw;
        const float dper = std::sqrt(dxw * dxw + dy * dy);
        per = per + dper;
        const float da = 0.5f * dxw * dy;
        if (da > 0.0f) {
          wid = wid + dxw;
          moment = moment + dy / 3.0f * da;
          area = area + da;
          strip(J, da, dper);
          seg = {TubeSegment::Kind::left_wedge, dxw, dy, da, dper, 0.0f, 0.0f};
          closes = true;
        }
        left_edge();
      }
    }
    if constexpr (kSplit) {
      if (closes) split.close(m, J, seg, area, per, wid);
    }

    bl = b;
    xlft = x;
    wetl = wet;
  }

  return {area, per, wid, conv, edges, moment, energy, wt53, wt23, xl, xr};
}

}  // namespace

void GEOMTRY(Model& m, int32_t I, float& A, float& R, float& D, float& W, float& K, float WS) {
  for (int32_t p = 1; p <= JNPART; ++p) {
    m.AA(p) = 0.0f;
    m.RR(p) = 0.0f;
    m.WW(p) = 0.0f;
    m.CONV(p) = 0.0f;
    m.DISCHAR(p) = 0.0f;
  }
  m.BEGIN(I) = 0.0f;
  m.END1(I) = 0.0f;
  const int32_t NPP3 = static_cast<int32_t>(m.BOTTOM(I, 1) + 3.0f);

  TubeSplit split(m, I);
  const bool weights = m.IBEDLV == 1;
  const Walk w = split.on() ? (weights ? walk<true, true>(m, I, WS, NPP3, split)
                                       : walk<true, false>(m, I, WS, NPP3, split))
                 : weights  ? walk<false, true>(m, I, WS, NPP3, split)
                            : walk<false, false>(m, I, WS, NPP3, split);
  const float area = w.area, per = w.per, wid = w.wid, conv = w.conv, edges = w.edges;
  const float moment = w.moment, energy = w.energy, wt53 = w.wt53, wt23 = w.wt23;
  const float xl = w.xl;
  float xr = w.xr;

  const int32_t NP2 = NPP3 - 1;  // cell of the last point
  if (xl == 0.0f) m.BEGIN(I) = m.CROSLOC(I, 3);
  if (xr == 0.0f) xr = m.CROSLOC(I, NP2);
  m.END1(I) = xr;
  split.share(m);

  float top = edges;
  if (top == 0.0f) top = std::fabs(m.END1(I) - m.BEGIN(I));
  A = area;
  R = per == 0.0f ? 2.0f : area / per;
  W = wid;
  if (top == 0.0f) top = m.CROSLOC(I, NP2) - m.CROSLOC(I, 2);
  m.T(I) = top;
  // A section whose points all stand at one station has no width at any stage.
  D = top != 0.0f ? A / top : 0.0f;
  if (m.IBEDLV == 2) {
    m.TALW(I) = WS - D;
  } else if (m.IBEDLV == 1) {
    // Stage less the conveyance-weighted mean depth of the trapezoid strips; with water only
    // in wedges (or none) the hydraulic depth stands in.
    m.TALW(I) = WS - (wt23 > 0.0f ? wt53 / wt23 : D);
  }
  K = conv == 0.0f ? 0.01f : conv;
  m.HYDRAD(I) = R;
  m.XSAREA(I) = A;
  m.XWIDTH(I) = W;
  m.CONVY(I) = K;
  if (A == 0.0f) A = 0.01f;
  m.YBAR(I) = moment / A;
  const float ka = K / A;
  float den = K * (ka * ka);
  if (den == 0.0f) den = 0.01f;
  m.ALPHA1(I) = energy / den;
}

}  // namespace corvala
