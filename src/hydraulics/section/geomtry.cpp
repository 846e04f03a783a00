#include "hydraulics/section/geomtry.h"

#include <cmath>
#include <cstring>
#include <type_traits>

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

using Walk = WalkSums;

// The split of a walk that is kept: every segment that may close tubes is noted with the
// walk's sums, and the section is split as well where its division lines are in force.
class KeepingSplit {
 public:
  KeepingSplit(TubeSplit& split, KeptWalk& kept) : split_(split), kept_(kept) {}
  void right_wedge(float dxw, float dy, float xr) {
    split_.right_wedge(dxw, dy, xr);
    rdxw_ = dxw;
    rdy_ = dy;
    rxr_ = xr;
  }
  void close(Model& m, int32_t J, const TubeSegment& s, float area, float per, float wid) {
    kept_.closings.push_back({J, s, area, per, wid, rdxw_, rdy_, rxr_});
    if (split_.on()) split_.close(m, J, s, area, per, wid);
  }
  void repeated(int32_t J) { kept_.repeated.push_back(J); }

 private:
  TubeSplit& split_;
  KeptWalk& kept_;
  float rdxw_ = 0.0f, rdy_ = 0.0f, rxr_ = 0.0f;
};

// Area, hydraulic radius and roughness of one strip of a walk, its conveyance summed after the
// walk. A segment adds one strip at most, so a walk has fewer than JCELLS.
struct Strip {
  float a, r, n;
};
using Strips = Strip[JCELLS];

// A walk of working section I at stage WS, one bed segment (cell J-1 to cell J) at a time,
// with the tube split and the bed-level weights compiled in only where they are wanted: the
// common walk carries neither. Without kSlot only what GEOMTRY returns is summed (not the
// moment and energy that the working slot takes). Split is TubeSplit, or KeepingSplit for a
// walk that is kept. The strips met are noted in `strips`.
template <bool kSplit, bool kWeights, bool kSlot = true, class Split = TubeSplit>
class Walker {
 public:
  Walker(Model& m, int32_t I, float WS, int32_t NPP3, Strips& strips)
      : m_(m),
        I_(I),
        L_(m.CURLINK),
        LSEC_(net_section(m, I)),
        law_(m.IFRLAW),
        NPP3_(NPP3),
        WS_(WS),
        strips_(strips) {}

  // The segment from (xlft, bl) to (x, b).
  [[gnu::always_inline]] void segment(int32_t J, float b, float bl, float x, float xlft,
                                      Split& split);
  // The sums of the walk, taken once when every segment has been met: the strips' conveyance
  // is added here.
  [[gnu::always_inline]] Walk sums() {
    if (law_ == 1) {
      add_conveyance<1>();
    } else if (law_ == 2) {
      add_conveyance<2>();
    } else if (law_ == 3) {
      add_conveyance<3>();
    } else {
      add_conveyance<0>();
    }
    return w_;
  }

 private:
  // The three kinds of segment with water; each returns whether it may close stream tubes.

  // Right wedge: the water edge lies between the wet point J-1 and the dry point J. A point
  // that already ended its stretch (at the surface) starts no second wedge.
  [[gnu::always_inline]] bool right_wedge(int32_t J, float b, float bl, float x, float xlft,
                                          Split& split) {
    Walk& w = w_;
    const float dxf = std::fabs(x - xlft);
    const float dyf = std::fabs(b - bl);
    const float dy = std::fabs(WS_ - bl);
    const float dxw = dyf == 0.0f ? 0.0f : dxf * dy / dyf;
    w.xr = xlft + dxw;
    w.edges = w.edges + std::fabs(w.xl - w.xr);
    if constexpr (kSplit) split.right_wedge(dxw, dy, w.xr);
    const float dper = J == NPP3_ ? 0.0f : std::sqrt(dy * dy + dxw * dxw);
    w.per = w.per + dper;
    const float da = 0.5f * dy * dxw;
    // The segment against the right wall adds neither area, width nor conveyance.
    if (J != NPP3_ && da > 0.0f && dper > 0.0f) {
      w.area = w.area + da;
      w.wid = w.wid + dxw;
      if constexpr (kSlot) w.moment = w.moment + dy / 3.0f * da;
      strip(J, da, dper);
      return true;
    }
    return J == NPP3_;
  }

  // Trapezoid: both ends under water.
  [[gnu::always_inline]] bool trapezoid(int32_t J, float b, float bl, float x, float xlft,
                                        TubeSegment& seg, Split& split) {
    Walk& w = w_;
    const float ylast = ylast_, y = y_;
    const float dxw = std::fabs(x - xlft);
    const float dy = std::fabs(b - bl);
    float dper = std::sqrt(dxw * dxw + dy * dy);
    if (dper == 0.0f) {
      report_repeated(m_, L_, LSEC_, J - 3);
      if constexpr (std::is_same_v<Split, KeepingSplit>) split.repeated(J);
      dper = 0.1f;
    }
    const float da = 0.5f * (ylast + y) * dxw;
    w.per = w.per + dper;
    if (!(da > 0.0f)) return false;
    w.area = w.area + da;
    w.wid = w.wid + dxw;
    if constexpr (kSlot) w.moment = w.moment + 0.25f * (ylast + y) * da;
    if constexpr (kWeights) {
      const float ym = 0.5f * (ylast + y);
      w.wt53 = w.wt53 + std::pow(ym, 5.0f / 3.0f) * da;
      w.wt23 = w.wt23 + std::pow(ym, 2.0f / 3.0f) * da;
    }
    strip(J, da, dper);
    seg = {TubeSegment::Kind::trapezoid, dxw, dy, da, dper, ylast, y};
    return true;
  }

  // Left wedge: the water edge lies between the dry (or surface) point J-1 and the wet point J.
  [[gnu::always_inline]] bool left_wedge(int32_t J, float b, float bl, float x, float xlft,
                                         TubeSegment& seg) {
    Walk& w = w_;
    const float dyf = std::fabs(b - bl);
    if (dyf <= 0.0f) {
      w.xl = x;
      left_edge();
      return false;
    }
    const float dy = std::fabs(b - WS_);
    const float dxw = std::fabs(x - xlft) * dy / dyf;
    w.xl = x - dxw;
    const float dper = std::sqrt(dxw * dxw + dy * dy);
    w.per = w.per + dper;
    const float da = 0.5f * dxw * dy;
    bool closes = false;
    if (da > 0.0f) {
      w.wid = w.wid + dxw;
      if constexpr (kSlot) w.moment = w.moment + dy / 3.0f * da;
      w.area = w.area + da;
      strip(J, da, dper);
      seg = {TubeSegment::Kind::left_wedge, dxw, dy, da, dper, 0.0f, 0.0f};
      closes = true;
    }
    left_edge();
    return closes;
  }

  // A strip with the roughness of the segment's right-hand cell; a zero roughness takes the
  // section's value and keeps it.
  [[gnu::always_inline]] void strip(int32_t J, float da, float dper) {
    float r = std::fabs(da / dper);
    if (r == 0.0f) r = 0.1f;
    float& rn = m_.RN(I_, J);
    if (rn == 0.0f) rn = m_.FFACT(LSEC_, L_);
    strips_[nstrips_++] = {da, r, rn};
  }

  // The conveyance of the strips met, summed in the walk's order under friction law kLaw (0
  // for none): the power law runs in a loop of its own rather than amid the walk's sums.
  template <int32_t kLaw>
  void add_conveyance() {
    for (int32_t i = 0; i < nstrips_; ++i) {
      const Strip& st = strips_[i];
      const float k = strip_conveyance(kLaw, st.a, st.r, st.n);
      w_.conv = w_.conv + k;
      if constexpr (kSlot) {
        const float q = k / st.a;
        w_.energy = w_.energy + q * q * k;
      }
    }
  }

  [[gnu::always_inline]] void left_edge() {
    nedge_ = nedge_ + 1;
    if (nedge_ == 1) w_.begin = w_.xl;
  }

  Model& m_;
  const int32_t I_, L_, LSEC_, law_, NPP3_;
  const float WS_;
  Walk w_;
  Strips& strips_;
  int32_t nstrips_ = 0;
  int32_t nwet_ = 0, nedge_ = 0;
  float ylast_ = 0.0f, y_ = 0.0f;  // depths of the last two wet points met
  bool wetl_ = false;              // cell J-1 is wet
};

template <bool kSplit, bool kWeights, bool kSlot, class Split>
[[gnu::always_inline]] inline void Walker<kSplit, kWeights, kSlot, Split>::segment(
    int32_t J, float b, float bl, float x, float xlft, Split& split) {
  const float WS = WS_;
  // A point at the surface ends a wet stretch when its left neighbour is under water and
  // begins one (at depth 0) otherwise.
  const bool wet = b < WS || (b == WS && bl >= WS);
  if (wet) {
    nwet_ = nwet_ + 1;
    ylast_ = y_;
    y_ = std::fabs(WS - b);
  }
  [[maybe_unused]] TubeSegment seg;
  [[maybe_unused]] bool closes;  // the segment may close stream tubes
  if (!wet) {
    // A dry segment adds nothing but a right wedge; once water has been met it still closes
    // the tubes of its lines with everything wet since the last line.
    closes = J > 3 && wetl_ ? right_wedge(J, b, bl, x, xlft, split) : nwet_ > 0;
  } else if (bl < WS) {
    closes = trapezoid(J, b, bl, x, xlft, seg, split);
  } else {
    closes = left_wedge(J, b, bl, x, xlft, seg);
  }
  if constexpr (kSplit) {
    if (closes) split.close(m_, J, seg, w_.area, w_.per, w_.wid);
  }
  wetl_ = wet;
}

// Walks working section I from wall to wall at each stage of `walkers`, in one pass over
// its points.
template <class Split, class... W>
void walk(Model& m, int32_t I, int32_t NPP3, Split& split, W&... walkers) {
  float bl = m.BOTTOM(I, 1);  // cell J-1
  float xlft = m.CROSLOC(I, 1);
  for (int32_t J = 2; J <= NPP3; ++J) {
    const float b = m.BOTTOM(I, J);
    const float x = m.CROSLOC(I, J);
    (walkers.segment(J, b, bl, x, xlft, split), ...);
    bl = b;
    xlft = x;
  }
}

template <bool kSplit, bool kWeights>
Walk walk_at(Model& m, int32_t I, float WS, int32_t NPP3, TubeSplit& split) {
  Strips strips;
  Walker<kSplit, kWeights> w(m, I, WS, NPP3, strips);
  walk(m, I, NPP3, split, w);
  return w.sums();
}

// True when a cell of section I up to NPP3 has no roughness: a split of the section puts the
// section's value in its place.
bool lacks_roughness(const Model& m, int32_t I, int32_t NPP3) {
  for (int32_t c = 1; c <= NPP3; ++c)
    if (m.RN(I, c) == 0.0f) return true;
  return false;
}

// Clears the tube arrays of the last evaluation, array by array: as one block the five would
// be cleared by a string store, whose start costs more than the few stores of each array.
void clear_tubes(Model& m) {
  constexpr std::size_t bytes = JNPART * sizeof(float);
  std::memset(&m.AA(1), 0, bytes);
  std::memset(&m.RR(1), 0, bytes);
  std::memset(&m.WW(1), 0, bytes);
  std::memset(&m.CONV(1), 0, bytes);
  std::memset(&m.DISCHAR(1), 0, bytes);
}

int32_t last_cell(const Model& m, int32_t I) { return static_cast<int32_t>(m.BOTTOM(I, 1) + 3.0f); }

// What GEOMTRY returns for section I from the sums of its walk, with the water edges and
// the width between them.
struct Finished {
  SectionProps p;
  float begin, end, top;
};

[[gnu::always_inline]] inline Finished properties(const Model& m, int32_t I, const Walk& w,
                                                  int32_t NPP3) {
  const int32_t NP2 = NPP3 - 1;  // cell of the last point
  Finished f{};
  f.begin = w.xl == 0.0f ? m.CROSLOC(I, 3) : w.begin;
  f.end = w.xr == 0.0f ? m.CROSLOC(I, NP2) : w.xr;
  float top = w.edges;
  if (top == 0.0f) top = std::fabs(f.end - f.begin);
  f.p.A = w.area;
  f.p.R = w.per == 0.0f ? 2.0f : w.area / w.per;
  f.p.W = w.wid;
  if (top == 0.0f) top = m.CROSLOC(I, NP2) - m.CROSLOC(I, 2);
  f.top = top;
  // A section whose points all stand at one station has no width at any stage.
  f.p.D = top != 0.0f ? f.p.A / top : 0.0f;
  f.p.K = w.conv == 0.0f ? 0.01f : w.conv;
  return f;
}

// The properties of section I at stage WS from the sums of its walk; leaves them in slot I.
[[gnu::always_inline]] inline SectionProps finish(Model& m, int32_t I, const Walk& w, float WS,
                                                  int32_t NPP3) {
  const Finished f = properties(m, I, w, NPP3);
  m.BEGIN(I) = f.begin;
  m.END1(I) = f.end;
  m.T(I) = f.top;
  const float D = f.p.D, K = f.p.K;
  if (m.IBEDLV == 2) {
    m.TALW(I) = WS - D;
  } else if (m.IBEDLV == 1) {
    // Stage less the conveyance-weighted mean depth of the trapezoid strips; with water only
    // in wedges (or none) the hydraulic depth stands in.
    m.TALW(I) = WS - (w.wt23 > 0.0f ? w.wt53 / w.wt23 : D);
  }
  m.HYDRAD(I) = f.p.R;
  m.XSAREA(I) = f.p.A;
  m.XWIDTH(I) = f.p.W;
  m.CONVY(I) = K;
  SectionProps p = f.p;
  if (p.A == 0.0f) p.A = 0.01f;
  m.YBAR(I) = w.moment / p.A;
  const float ka = K / p.A;
  float den = K * (ka * ka);
  if (den == 0.0f) den = 0.01f;
  m.ALPHA1(I) = w.energy / den;
  return p;
}

// The first stage's walk sums only what GEOMTRY returns: the second leaves the slot.
template <bool kWeights>
void walk_pair(Model& m, int32_t I, int32_t NPP3, float WS1, float WS2, Walk& w1, Walk& w2) {
  TubeSplit none(m, I);
  Strips strips1, strips2;
  Walker<false, false, false> a(m, I, WS1, NPP3, strips1);
  Walker<false, kWeights> b(m, I, WS2, NPP3, strips2);
  walk(m, I, NPP3, none, a, b);
  w1 = a.sums();
  w2 = b.sums();
}

// A walk of section I at stage WS with every segment that may close tubes kept.
template <bool kWeights>
Walk walk_kept(Model& m, int32_t I, float WS, int32_t NPP3, TubeSplit& split, KeptWalk& kept) {
  KeepingSplit keeping(split, kept);
  Strips strips;
  Walker<true, kWeights, true, KeepingSplit> w(m, I, WS, NPP3, strips);
  walk(m, I, NPP3, keeping, w);
  return w.sums();
}

// The end of GEOMTRY: the section's properties from the sums of its walk, handed back, and the
// discharge shared among the tubes.
void finish_evaluation(Model& m, int32_t I, const Walk& w, float WS, int32_t NPP3,
                       const TubeSplit& split, float& A, float& R, float& D, float& W, float& K) {
  const SectionProps p = finish(m, I, w, WS, NPP3);
  A = p.A;
  R = p.R;
  D = p.D;
  W = p.W;
  K = p.K;
  split.share(m);
}

}  // namespace

bool has_repeated_points(const Model& m, int32_t I) {
  // The test of a wet segment in the walk: no wetted perimeter between cells J-1 and J.
  const int32_t NPP3 = last_cell(m, I);
  for (int32_t J = 2; J <= NPP3; ++J) {
    const float dxw = std::fabs(m.CROSLOC(I, J) - m.CROSLOC(I, J - 1));
    const float dy = std::fabs(m.BOTTOM(I, J) - m.BOTTOM(I, J - 1));
    if (std::sqrt(dxw * dxw + dy * dy) == 0.0f) return true;
  }
  return false;
}

void GEOMTRY(Model& m, int32_t I, float& A, float& R, float& D, float& W, float& K, float WS) {
  clear_tubes(m);
  const int32_t NPP3 = last_cell(m, I);
  TubeSplit split(m, I);
  const bool weights = m.IBEDLV == 1;
  const Walk w = split.on() ? (weights ? walk_at<true, true>(m, I, WS, NPP3, split)
                                       : walk_at<true, false>(m, I, WS, NPP3, split))
                 : weights  ? walk_at<false, true>(m, I, WS, NPP3, split)
                            : walk_at<false, false>(m, I, WS, NPP3, split);
  finish_evaluation(m, I, w, WS, NPP3, split, A, R, D, W, K);
}

void GEOMTRY(Model& m, int32_t I, float& A, float& R, float& D, float& W, float& K, float WS,
             KeptWalk& kept, bool tubes_read) {
  clear_tubes(m);
  const int32_t NPP3 = last_cell(m, I);
  TubeSplit split(m, I, tubes_read || lacks_roughness(m, I, NPP3));
  kept.I = I;
  kept.NPP3 = NPP3;
  kept.WS = WS;
  kept.closings.clear();
  kept.repeated.clear();
  kept.sums = m.IBEDLV == 1 ? walk_kept<true>(m, I, WS, NPP3, split, kept)
                            : walk_kept<false>(m, I, WS, NPP3, split, kept);
  finish_evaluation(m, I, kept.sums, WS, NPP3, split, A, R, D, W, K);
}

void split_kept_walk(Model& m, const KeptWalk& kept, float& A, float& R, float& D, float& W,
                     float& K) {
  const int32_t I = kept.I;
  clear_tubes(m);
  // The walk's segments again, in its order: its notes on coincident points, and the closes of
  // the tubes at the lines now in force.
  for (const int32_t J : kept.repeated) report_repeated(m, m.CURLINK, net_section(m, I), J - 3);
  TubeSplit split(m, I);
  if (split.on()) {
    for (const KeptWalk::Closing& c : kept.closings) {
      split.right_wedge(c.rdxw, c.rdy, c.rxr);
      split.close(m, c.J, c.seg, c.area, c.per, c.wid);
    }
  }
  finish_evaluation(m, I, kept.sums, kept.WS, kept.NPP3, split, A, R, D, W, K);
}

bool section_at_two_stages(Model& m, int32_t I, float WS1, SectionProps& p1, float WS2,
                           SectionProps& p2) {
  if (TubeSplit(m, I).on()) return false;
  clear_tubes(m);
  const int32_t NPP3 = last_cell(m, I);
  Walk w1, w2;
  if (m.IBEDLV == 1)
    walk_pair<true>(m, I, NPP3, WS1, WS2, w1, w2);
  else
    walk_pair<false>(m, I, NPP3, WS1, WS2, w1, w2);
  p1 = properties(m, I, w1, NPP3).p;
  if (p1.A == 0.0f) p1.A = 0.01f;
  p2 = finish(m, I, w2, WS2, NPP3);
  return true;
}

}  // namespace corvala
