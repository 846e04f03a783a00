#include "sediment/suspended/mass_hold.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/disper.h"
#include "sediment/suspended/react.h"

namespace corvala {

namespace {

int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t sections(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }
int32_t fraction_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }
int32_t tube_count(const Model& m) { return std::clamp(m.nstube, 0, JNTUBE); }

int32_t node_kind(const Model& m, int32_t N) { return N >= 1 && N <= JNODES ? m.NUSDS(N) : -1; }

// Water volume of section I of link L in tube M as the advection carries it: its tube area
// over half of each reach beside it.
double volume(const Model& m, int32_t I, int32_t L, int32_t M) {
  const int32_t n = std::clamp(m.II(L), 0, JIMAX);
  const double left = I > 1 ? std::fabs(m.REACH(I - 1, L)) : 0.0;
  const double right = I < n ? std::fabs(m.REACH(I, L)) : 0.0;
  return static_cast<double>(m.AREA4(I, L, M)) * 0.5 * (left + right);
}

double discharge(const Model& m, int32_t I, int32_t L, int32_t M) {
  return static_cast<double>(m.AREA4(I, L, M)) * m.VEL4(I, L, M);
}

// The books hold where the bed pays for the exchange, the advection carries the whole network
// down its links and no inflow joins it at an inner node.
bool carried_down(const Model& m) {
  if (m.ISEDI == 0 || m.FIXBED != 0 || !process_includes(m.IPROC, ProcessBlock::advection) ||
      !process_includes(m.IPROC, ProcessBlock::bed_exchange))
    return false;
  for (int32_t N = 1; N <= std::clamp(m.NODES, 0, JNODES); ++N)
    if (m.NUSDS(N) == 1 && m.NINQ(N) >= 1) return false;
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const int32_t n = sections(m, L);
    if (n < 2) return false;
    for (int32_t M = 1; M <= tube_count(m); ++M)
      for (int32_t I = 1; I <= n; ++I)
        if (!(m.VEL4(I, L, M) > 0.0f) || !(m.AREA4(I, L, M) > 0.0f)) return false;
  }
  return true;
}

bool inflow_end(const Model& m, int32_t L) { return node_kind(m, m.MU(L)) == 0; }
bool outlet_end(const Model& m, int32_t L) { return node_kind(m, m.MD(L)) == 2; }

// Whether the boundary gives the outlet's concentration below link L.
bool outlet_given(const Model& m, int32_t L) {
  return outlet_end(m, L) && m.ISUSBC == 0 && m.NINC(m.MD(L)) < 0;
}

// The own sections of link L, lo..hi.
int32_t lowest_own(const Model& m, int32_t L) { return outlet_given(m, L) ? 2 : 1; }
int32_t highest_own(const Model& m, int32_t L) {
  return inflow_end(m, L) ? sections(m, L) - 1 : sections(m, L);
}

}  // namespace

double NetworkBooks::water(const Model& m, int32_t L, int32_t K, int32_t M) const {
  double w = 0.0;
  for (int32_t I = lowest_own(m, L); I <= highest_own(m, L); ++I)
    w += volume(m, I, L, M) * m.CON(I, L, K, M);
  return w;
}

double NetworkBooks::billed_water(const Model& m, int32_t L, int32_t K, int32_t M) {
  double w = 0.0;
  for (int32_t I = 1; I <= sections(m, L); ++I)
    w += static_cast<double>(m.AREA4(I, L, M)) * exchange_reach(m, I, L) * m.CON(I, L, K, M);
  return w;
}

void NetworkBooks::open(const Model& m) {
  on_ = carried_down(m);
  if (!on_) return;
  tubes_ = tube_count(m);
  size_t size = 0;
  for (int32_t L = 1; L <= link_count(m); ++L) {
    first_[L - 1] = size;
    length_[L - 1] = sections(m, L);
    size += static_cast<size_t>(length_[L - 1] * fraction_count(m) * tubes_);
  }
  start_.resize(size);
  moved_.assign(size, 0.0f);
  for (int32_t K = 1; K <= fraction_count(m); ++K) {
    exchanged_[K - 1] = 0.0;
    double held = passed(m, K, false);
    for (int32_t L = 1; L <= link_count(m); ++L)
      for (int32_t M = 1; M <= tubes_; ++M) {
        held += water(m, L, K, M);
        std::copy_n(&m.CON(1, L, K, M), sections(m, L), start_.data() + column(L, K, M));
      }
    before_[K - 1] = held;
  }
}

// Half the sub-step's inflow less outflow of class K at the values now (or, with now false,
// as the sub-step starts, counted as held: what enters then is in, what leaves then is out).
double NetworkBooks::passed(const Model& m, int32_t K, bool now) const {
  const double half = 0.5 * m.DTSUB;
  double in = 0.0;
  for (int32_t L = 1; L <= link_count(m); ++L)
    for (int32_t M = 1; M <= tube_count(m); ++M) {
      const int32_t n = sections(m, L);
      if (inflow_end(m, L)) in += half * discharge(m, n, L, M) * m.CON(n, L, K, M);
      if (outlet_end(m, L)) in -= half * discharge(m, 1, L, M) * m.CON(1, L, K, M);
    }
  return now ? -in : in;
}

void NetworkBooks::note_advection(const Model& m) {
  if (!on_) return;
  for (int32_t L = 1; L <= link_count(m); ++L)
    for (int32_t K = 1; K <= fraction_count(m); ++K)
      for (int32_t M = 1; M <= tubes_; ++M) {
        const float* now = &m.CON(1, L, K, M);
        const size_t c = column(L, K, M);
        for (int32_t i = 0; i < length_[L - 1]; ++i)
          moved_[c + i] = std::fabs(now[i] - start_[c + i]);
      }
}

void NetworkBooks::close(Model& m) const {
  if (!on_) return;
  for (int32_t K = 1; K <= fraction_count(m); ++K) {
    // What the water holds beyond its books, and the advection's change over which the bed
    // is billed for it.
    double made = -before_[K - 1] - exchanged_[K - 1] + passed(m, K, true);
    double spread = 0.0;
    for (int32_t L = 1; L <= link_count(m); ++L)
      for (int32_t M = 1; M <= tubes_; ++M) {
        made += water(m, L, K, M);
        const float* moved = moved_.data() + column(L, K, M);
        for (int32_t I = lowest_own(m, L); I <= highest_own(m, L); ++I)
          spread += volume(m, I, L, M) * moved[I - 1];
      }
    const double share = spread > 0.0 ? made / spread : 0.0;
    if (!std::isfinite(share) || share == 0.0) continue;
    // A pick-up goes no further than what the bed offered the exchange; the rest is the run's.
    for (int32_t L = 1; L <= link_count(m); ++L)
      for (int32_t M = 1; M <= tubes_; ++M) {
        const float* moved = moved_.data() + column(L, K, M);
        for (int32_t I = lowest_own(m, L); I <= highest_own(m, L); ++I) {
          float& room = m.exchange_room(I, L, K, M);
          double taken = share * volume(m, I, L, M) * moved[I - 1];
          if (taken > 0.0) taken = std::min(taken, static_cast<double>(std::max(room, 0.0f)));
          room = static_cast<float>(room - taken);
          m.exchange_taken(I, L, K, M) += taken;
        }
      }
  }
}

}  // namespace corvala
