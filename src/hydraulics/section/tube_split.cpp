#include "hydraulics/section/tube_split.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "hydraulics/section/datatr.h"
#include "state/lanes.h"

namespace corvala {

void TubeSplit::take_lines(const Model& m) {
  for (int32_t K = 1; K <= kLineSlots; ++K)
    lines_[K - 1] = K <= ndiv_ ? m.DL(I_, K) : std::numeric_limits<float>::quiet_NaN();
  ffact_ = m.FFACT(net_section(m, I_), m.CURLINK);
  last_cell_ = static_cast<int32_t>(m.BOTTOM(I_, 1) + 3.0f);
}

// Bit K-1 set for every line K with x0 < DL(K) <= x1, four lines at a time.
uint32_t TubeSplit::lines_within(float x0, float x1) const {
  const lanes::Vec lo = lanes::splat(x0), hi = lanes::splat(x1);
  uint32_t within = 0;
  for (int32_t q = 0; q < kLineSlots; q += lanes::kWidth) {
    const lanes::Vec dl = lanes::load(&lines_[q]);
    within |= lanes::bits((lo < dl) & (dl <= hi)) << q;
  }
  return within;
}

// Width, area and wetted perimeter of the part of the segment right of line dl (x being the
// station of cell J).
[[gnu::always_inline]] inline void TubeSplit::right_part(const TubeSegment& s, float x, float dl,
                                                         float& dwr, float& dar, float& dpr) const {
  dwr = dar = dpr = 0.0f;
  if (dl == x) return;
  switch (s.kind) {
    case TubeSegment::Kind::trapezoid: {
      dwr = std::fabs(dl - x);
      const float dyr = (s.y2 - s.y1) * (s.dxw - dwr) / s.dxw;  // depth change up to the line
      dar = 0.5f * dwr * (s.y1 + s.y2 + dyr);
      const float v = s.dy - std::fabs(dyr);
      dpr = std::sqrt(dwr * dwr + v * v);
      return;
    }
    case TubeSegment::Kind::left_wedge:
      if (s.dxw - std::fabs(x - dl) > 0.0f) {
        dwr = std::fabs(x - dl);
        const float ydl = (s.dxw - dwr) * s.dy / s.dxw;  // depth at the line
        dar = 0.5f * dwr * (s.dy + ydl);
        const float v = s.dy - ydl;
        dpr = std::sqrt(dwr * dwr + v * v);
      } else {
        // The water edge lies right of the line: the whole wedge is right of it.
        dwr = s.dxw;
        dar = s.da;
        dpr = s.dper;
      }
      return;
    case TubeSegment::Kind::right_side:
      if (dl >= rxr_) return;
      dwr = rxr_ - dl;
      const float ydl = rdxw_ > 0.0f ? rdy_ * dwr / rdxw_ : 0.0f;
      dar = 0.5f * dwr * ydl;
      dpr = std::sqrt(dwr * dwr + ydl * ydl);
      return;
  }
}

void TubeSplit::close(Model& m, int32_t J, const TubeSegment& s, float area, float per, float wid) {
  const float x0 = m.CROSLOC(I_, J - 1);
  const float x1 = m.CROSLOC(I_, J);
  if (held_J_ != 0) {
    close_line(m, held_J_, ndiv_, s, x1, area, per, wid);
    held_J_ = 0;
  }
  for (uint32_t within = lines_within(x0, x1); within != 0; within &= within - 1) {
    const int32_t K = std::countr_zero(within) + 1;
    // The last line standing at the segment's end, where a bank rises straight from the point
    // (the right water edge), waits for the next close, so that its part takes the bank.
    if (K == ndiv_ && lines_[K - 1] == x1 && J < last_cell_ && m.CROSLOC(I_, J + 1) == x1) {
      held_J_ = J;
      continue;
    }
    close_line(m, J, K, s, x1, area, per, wid);
  }
}

void TubeSplit::close_line(Model& m, int32_t J, int32_t K, const TubeSegment& s, float x,
                           float area, float per, float wid) {
  const int32_t I = I_;
  const float dl = lines_[K - 1];
  float dwr, dar, dpr;
  right_part(s, x, dl, dwr, dar, dpr);
  const float a = (area - closed_area_) - dar;
  const float pk = (per - closed_per_) - dpr;
  m.AA(K) = a;
  m.WW(K) = (wid - closed_wid_) - dwr;
  if (pk <= 0.0f || a <= 0.0f) {
    m.RR(K) = 0.0f;
    m.CONV(K) = 0.0f;
    return;
  }
  float r = a / pk;
  closed_area_ = closed_area_ + a;
  closed_wid_ = closed_wid_ + m.WW(K);
  closed_per_ = closed_per_ + pk;
  const float ffact = ffact_;
  float& rn0 = m.RN(I, J - 1);
  float& rn1 = m.RN(I, J);
  if (rn0 == 0.0f) rn0 = ffact;
  if (rn1 == 0.0f) rn1 = ffact;
  const float nk = (rn1 + rn0) / 2.0f;
  r = std::fabs(r);
  if (r == 0.0f) r = 0.1f;
  m.RR(K) = r;
  m.CONV(K) = strip_conveyance(m.IFRLAW, a, r, nk);
}

void TubeSplit::share_discharge(Model& m) const {
  const float q = m.QTEM(I_);
  float cs = 0.0f;
  for (int32_t K = 1; K <= ndiv_; ++K) cs = cs + m.CONV(K);
  for (int32_t K = 1; K <= ndiv_; ++K) {
    m.DISCHAR(K) = cs == 0.0f ? q / static_cast<float>(ndiv_) : m.CONV(K) * q / cs;
  }
}

}  // namespace corvala
