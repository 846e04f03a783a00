#include "sediment/suspended/advection_balance.h"

#include <algorithm>
#include <cmath>

#include "sediment/suspended/advect.h"
#include "sediment/suspended/node_rules.h"

namespace corvala {

namespace {

int32_t sections(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }

// The discharge of tube M at section I of link L as the advection carries it.
double discharge(const Model& m, int32_t I, int32_t L, int32_t M) {
  return static_cast<double>(m.AREA4(I, L, M)) * m.VEL4(I, L, M);
}

}  // namespace

size_t AdvectionBalance::water_at(int32_t L, int32_t M) const {
  return static_cast<size_t>(tubes_) * first_[L - 1] +
         static_cast<size_t>(M - 1) * (first_[L] - first_[L - 1]);
}

size_t AdvectionBalance::at(int32_t L, int32_t K, int32_t M) const {
  return static_cast<size_t>(fractions_ * tubes_) * first_[L - 1] +
         (static_cast<size_t>((K - 1) * tubes_ + (M - 1))) * (first_[L] - first_[L - 1]);
}

void AdvectionBalance::lay_out(const Model& m) {
  links_ = std::clamp(m.LINKS, 0, JLINKS);
  fractions_ = std::clamp(m.NFRAC, 0, JNFRAC);
  tubes_ = std::clamp(m.nstube, 0, JNTUBE);
  first_.assign(static_cast<size_t>(links_) + 1, 0);
  held_.assign(static_cast<size_t>(links_), false);
  outlet_.assign(static_cast<size_t>(links_), false);
  for (int32_t L = 1; L <= links_; ++L) {
    first_[L] = first_[L - 1] + static_cast<size_t>(sections(m, L));
    held_[L - 1] = boundary_inflow(m, m.MU(L));
    outlet_[L - 1] = m.MD(L) >= 1 && m.MD(L) <= JNODES && m.NUSDS(m.MD(L)) == 2;
  }
  // The water each section of a tube holds as the advection carries it: its area over half the
  // reach to each neighbour.
  volume_.resize(first_[links_] * static_cast<size_t>(tubes_));
  for (int32_t L = 1; L <= links_; ++L)
    for (int32_t I = 1; I <= sections(m, L); ++I) {
      const float length = static_cast<float>(carried_length(m, I, L));
      for (int32_t M = 1; M <= tubes_; ++M)
        volume_[water_at(L, M) + static_cast<size_t>(I - 1)] =
            static_cast<double>(m.AREA4(I, L, M)) * length;
    }
}

void AdvectionBalance::before(const Model& m) {
  start_.resize(first_[links_] * static_cast<size_t>(fractions_ * tubes_));
  for (int32_t L = 1; L <= links_; ++L)
    for (int32_t K = 1; K <= fractions_; ++K)
      for (int32_t M = 1; M <= tubes_; ++M)
        std::copy_n(&m.CON(1, L, K, M), sections(m, L), start_.data() + at(L, K, M));
}

void AdvectionBalance::after(Model& m) {
  const double T = m.DTSUB;
  for (int32_t L = 1; L <= links_; ++L) {
    const int32_t n = sections(m, L);
    if (n < 1) continue;
    for (int32_t K = 1; K <= fractions_; ++K)
      for (int32_t M = 1; M <= tubes_; ++M) {
        const double* volume = volume_.data() + water_at(L, M);
        const float* start = start_.data() + at(L, K, M);
        float* con = &m.CON(1, L, K, M);
        // What the link's water gained, and what passed its ends over the sub-step: each end at
        // the mean of its values at the sub-step's start and end (a boundary's given value
        // changes over the sub-step as the advection takes it to).
        double gained = 0.0, moved = 0.0, moved_ends = 0.0;
        const int32_t top = held_[L - 1] ? n - 1 : n;  // a held end's water is the inflow's
        for (int32_t I = 1; I <= top; ++I) {
          const double water = volume[I - 1];
          const double change = static_cast<double>(con[I - 1]) - start[I - 1];
          gained += water * change;
          (I > 1 && I < n ? moved : moved_ends) += water * std::fabs(change);
        }
        const double up = 0.5 * (static_cast<double>(start[n - 1]) + con[n - 1]);
        const double down = 0.5 * (static_cast<double>(start[0]) + con[0]);
        const double in = T * discharge(m, n, L, M) * up, out = T * discharge(m, 1, L, M) * down;
        if (held_[L - 1]) m.books_entered += in;
        if (outlet_[L - 1]) m.books_left += out;
        double& owed = m.advection_owed(L, K, M);
        const double made = owed + gained - (in - out);
        owed = made;
        if (!std::isfinite(made) || made == 0.0) continue;
        // Where the advection moved the inner sections, they take it; where it moved only the
        // link's ends (a junction's mix flushed out of a link whose water is clear), its ends.
        const bool inner = moved > 0.0;
        const int32_t lo = inner ? 2 : 1, hi = inner ? n - 1 : top;
        if (!inner && !(moved_ends > 0.0)) continue;
        // Taken where the advection moved the concentration, none below 0; what that cannot
        // take, from all that water in proportion to what it holds.
        double taken = 0.0, held = 0.0;
        const double share = made / (inner ? moved : moved_ends);
        for (int32_t I = lo; I <= hi; ++I) {
          const double water = volume[I - 1];
          if (!(water > 0.0)) continue;
          const double change = share * std::fabs(con[I - 1] - start[I - 1]);
          const float now = static_cast<float>(std::max(con[I - 1] - change, 0.0));
          taken += water * (static_cast<double>(con[I - 1]) - now);
          con[I - 1] = now;
          held += water * now;
        }
        if (made > taken && held > 0.0) {
          const double keep = std::max(0.0, 1.0 - (made - taken) / held);
          for (int32_t I = lo; I <= hi; ++I) {
            const double water = volume[I - 1];
            const float now = static_cast<float>(con[I - 1] * keep);
            taken += water * (static_cast<double>(con[I - 1]) - now);
            con[I - 1] = now;
          }
        }
        owed = made - taken;
      }
  }
}

}  // namespace corvala
