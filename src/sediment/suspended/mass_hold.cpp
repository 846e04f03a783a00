#include "sediment/suspended/mass_hold.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/advect.h"
#include "sediment/suspended/disper.h"

namespace corvala {

namespace {

int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t sections(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }
int32_t fraction_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }
int32_t tube_count(const Model& m) { return std::clamp(m.nstube, 0, JNTUBE); }

int32_t node_kind(const Model& m, int32_t N) { return N >= 1 && N <= JNODES ? m.NUSDS(N) : -1; }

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

}  // namespace

double NetworkBooks::water(const Model& m, int32_t L, int32_t K, int32_t M) const {
  const double* volume = volume_.data() + column(L, M);
  const float* con = &m.CON(1, L, K, M);
  double w = 0.0;
  for (int32_t i = lowest_[L - 1] - 1; i < highest_[L - 1]; ++i) w += volume[i] * con[i];
  return w;
}

// The links' own sections (all but an inflow end at a boundary and an outlet whose value the
// boundary gives) and the water's volumes as the advection carries it: a tube's area over half
// of each reach beside a section.
void NetworkBooks::lay_out(const Model& m) {
  on_ = carried_down(m);
  own_known_ = false;
  if (!on_) return;
  tubes_ = tube_count(m);
  fractions_ = fraction_count(m);
  links_ = link_count(m);
  size_t sections_before = 0;
  for (int32_t L = 1; L <= links_; ++L) {
    const int32_t n = sections(m, L);
    first_[L - 1] = sections_before;
    length_[L - 1] = n;
    sections_before += static_cast<size_t>(n);
    inflow_[L - 1] = node_kind(m, m.MU(L)) == 0;
    outlet_[L - 1] = node_kind(m, m.MD(L)) == 2;
    const bool given = outlet_[L - 1] && m.ISUSBC == 0 && m.NINC(m.MD(L)) < 0;
    lowest_[L - 1] = given ? 2 : 1;
    highest_[L - 1] = inflow_[L - 1] ? n - 1 : n;
  }
  volume_.resize(sections_before * static_cast<size_t>(tubes_));
  for (int32_t L = 1; L <= links_; ++L) {
    const int32_t n = length_[L - 1];
    for (int32_t M = 1; M <= tubes_; ++M)
      for (int32_t I = 1; I <= n; ++I) {
        volume_[column(L, M) + I - 1] =
            static_cast<double>(m.AREA4(I, L, M)) * carried_length(m, I, L);
      }
  }
  const size_t cells = sections_before * static_cast<size_t>(tubes_ * fractions_);
  start_.resize(cells);
  moved_.resize(cells);
}

void NetworkBooks::open(const Model& m) {
  if (!on_) return;
  for (int32_t K = 1; K <= fractions_; ++K) {
    exchanged_[K - 1] = 0.0;
    spread_[K - 1] = 0.0;
    double held = 0.0;
    for (int32_t L = 1; L <= links_; ++L)
      for (int32_t M = 1; M <= tubes_; ++M) {
        if (!own_known_) held += water(m, L, K, M);
        std::copy_n(&m.CON(1, L, K, M), length_[L - 1], start_.data() + column(L, K, M));
      }
    before_[K - 1] = (own_known_ ? own_[K - 1] : held) + passed(m, K, false);
  }
}

// Half the sub-step's inflow less outflow of class K at the values now (or, with now false,
// as the sub-step starts, counted as held: what enters then is in, what leaves then is out).
double NetworkBooks::passed(const Model& m, int32_t K, bool now) const {
  const double half = 0.5 * m.DTSUB;
  double in = 0.0;
  for (int32_t L = 1; L <= links_; ++L)
    for (int32_t M = 1; M <= tubes_; ++M) {
      const int32_t n = length_[L - 1];
      if (inflow_[L - 1]) in += half * discharge(m, n, L, M) * m.CON(n, L, K, M);
      if (outlet_[L - 1]) in -= half * discharge(m, 1, L, M) * m.CON(1, L, K, M);
    }
  return now ? -in : in;
}

void NetworkBooks::note_advection(const Model& m) {
  if (!on_) return;
  for (int32_t L = 1; L <= links_; ++L)
    for (int32_t K = 1; K <= fractions_; ++K)
      for (int32_t M = 1; M <= tubes_; ++M) {
        const float* now = &m.CON(1, L, K, M);
        const size_t c = column(L, K, M);
        const double* volume = volume_.data() + column(L, M);
        float* moved = moved_.data() + c;
        const float* start = start_.data() + c;
        double spread = 0.0;
        for (int32_t i = lowest_[L - 1] - 1; i < highest_[L - 1]; ++i) {
          moved[i] = std::fabs(now[i] - start[i]);
          spread += volume[i] * moved[i];
        }
        spread_[K - 1] += spread;
      }
}

// Takes `rest` from the water of class K where the advection moved it, in proportion to the
// change it made (none below 0), and what that leaves from all the water in proportion to what
// it holds. A cut at an outlet also takes from what the books counted out there (half the
// sub-step's flow at its end value). Returns what the water itself gave.
double NetworkBooks::give_back(Model& m, int32_t K, double rest) const {
  const double half = 0.5 * m.DTSUB;
  // Every own section with its water's volume, its weight in the books and the advection's
  // change there.
  const auto each = [&](auto&& f) {
    for (int32_t L = 1; L <= links_; ++L)
      for (int32_t M = 1; M <= tubes_; ++M) {
        const float* moved = moved_.data() + column(L, K, M);
        const double* volume = volume_.data() + column(L, M);
        float* con = &m.CON(1, L, K, M);
        const double out = outlet_[L - 1] ? half * discharge(m, 1, L, M) : 0.0;
        for (int32_t i = lowest_[L - 1] - 1; i < highest_[L - 1]; ++i)
          f(con[i], volume[i], volume[i] + (i == 0 ? out : 0.0), moved[i]);
      }
  };
  double spread = 0.0, taken = 0.0, water = 0.0;
  const auto cut = [&](float& con, float now, double volume, double weight) {
    taken += weight * (con - now);
    water += volume * (con - now);
    con = now;
  };
  each([&](float, double, double weight, float moved) { spread += weight * moved; });
  if (spread > 0.0) {
    const double share = rest / spread;
    each([&](float& con, double volume, double weight, float moved) {
      cut(con, std::max(static_cast<float>(con - share * moved), 0.0f), volume, weight);
    });
  }
  double held = 0.0;
  each([&](float con, double, double weight, float) { held += weight * con; });
  if (!(rest > taken && held > 0.0)) return water;
  const double keep = std::max(0.0, 1.0 - (rest - taken) / held);
  each([&](float& con, double volume, double weight, float) {
    cut(con, static_cast<float>(con * keep), volume, weight);
  });
  return water;
}

void NetworkBooks::close(Model& m) {
  if (!on_) return;
  for (int32_t K = 1; K <= fractions_; ++K) {
    // What the water holds beyond its books, billed to the bed over the advection's change.
    double own = 0.0;
    for (int32_t L = 1; L <= links_; ++L)
      for (int32_t M = 1; M <= tubes_; ++M) own += water(m, L, K, M);
    own_[K - 1] = own;
    const double made = own - before_[K - 1] - exchanged_[K - 1] + passed(m, K, true);
    const double share = spread_[K - 1] > 0.0 ? made / spread_[K - 1] : 0.0;
    if (!std::isfinite(share) || share == 0.0) continue;
    // A pick-up goes no further than what the bed offered the exchange; what the bed cannot
    // pay the water gives back where the advection moved it.
    double paid = 0.0;
    for (int32_t L = 1; L <= links_; ++L)
      for (int32_t M = 1; M <= tubes_; ++M) {
        const float* moved = moved_.data() + column(L, K, M);
        const double* volume = volume_.data() + column(L, M);
        float* room = &m.exchange_room(1, L, K, M);
        double* bill = &m.exchange_taken(1, L, K, M);
        for (int32_t i = lowest_[L - 1] - 1; i < highest_[L - 1]; ++i) {
          double taken = share * volume[i] * moved[i];
          if (taken > 0.0) taken = std::min(taken, static_cast<double>(std::max(room[i], 0.0f)));
          room[i] = static_cast<float>(room[i] - taken);
          bill[i] += taken;
          paid += taken;
        }
      }
    if (made > 0.0 && paid < made) own_[K - 1] -= give_back(m, K, made - paid);
  }
  own_known_ = true;
}

}  // namespace corvala
