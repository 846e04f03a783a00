// The suspended books of the network over a sub-step, and the bed's bill that closes them.
// The operators are split, and the advection carries a cubic along the flow: where a profile
// is steep within a reach or the flow passes several reaches in a sub-step (a pick-up rising
// below an inflow end, a settling tail at an outlet), the water that leaves within the
// sub-step leaves without the exchange it would have made on its way, and the cubic does not
// keep the mass of what the reaches do not resolve. The concentrations are left as the
// operators form them; the bed pays for what the water's books then miss: what the network's
// own sections (all but the inflow ends at its boundaries and an outlet whose value the
// boundary gives) hold beyond what they held, plus what entered at the inflow ends, less what
// left at the outlets, plus what the bed exchange gave. What passes an end is its
// concentration at the two ends of the sub-step, as the concentration file shows it, times
// the tube discharges. The miss is billed where the advection moved the concentration, in
// proportion to the change it made there.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "state/farray.h"
#include "state/model.h"

namespace corvala {

class NetworkBooks {
 public:
  // At the start of a sub-step: what the network holds and its ends' values.
  void open(const Model& m);
  // After the advection: the change it made at each own section.
  void note_advection(const Model& m);
  // The water of link L's own sections, class K, tube M (solids, ft3).
  double water(const Model& m, int32_t L, int32_t K, int32_t M) const;
  // What the bed exchange of link L, class K, tube M gives the water, as the bed is billed
  // for it (solids, ft3).
  static double billed_water(const Model& m, int32_t L, int32_t K, int32_t M);
  void add_exchange(int32_t K, double change) { exchanged_[K - 1] += change; }
  // At the end of the sub-step: the bed billed for what the water's books miss.
  void close(Model& m) const;

 private:
  // Column of link L, class K, tube M in start_ and moved_ (section I at I - 1).
  size_t column(int32_t L, int32_t K, int32_t M) const {
    return first_[L - 1] + static_cast<size_t>(((K - 1) * tubes_ + (M - 1)) * length_[L - 1]);
  }
  double passed(const Model& m, int32_t K, bool now) const;
  bool on_ = false;  // whether the books hold this sub-step
  int32_t tubes_ = 0;
  std::array<size_t, JLINKS> first_{};
  std::array<int32_t, JLINKS> length_{};
  std::vector<float> start_, moved_;
  std::array<double, JNFRAC> before_{}, exchanged_{};
};

}  // namespace corvala
