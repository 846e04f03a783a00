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
// proportion to the change it made there; what the bed cannot pay the water gives back there.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "state/farray.h"
#include "state/model.h"

namespace corvala {

class NetworkBooks {
 public:
  // Once a step, before its sub-steps (which share its flow): the own sections and volumes.
  void lay_out(const Model& m);
  // At the start of a sub-step: what the network holds and its ends' values (the flow of a
  // step stands for its whole step: a new step's water is taken over its own volumes).
  void open(const Model& m);
  // After the advection: the change it made at each own section.
  void note_advection(const Model& m);
  // What the bed exchange of class K gave the water, as the bed is billed for it (ft3 of
  // solids).
  void add_exchange(int32_t K, double taken) { exchanged_[K - 1] += taken; }
  // At the end of the sub-step: the bed billed for what the water's books miss.
  void close(Model& m);

 private:
  // Column of link L, tube M in volume_ and billed_, and with class K in start_ and moved_
  // (section I at I - 1).
  size_t column(int32_t L, int32_t M) const {
    return static_cast<size_t>(tubes_) * first_[L - 1] +
           static_cast<size_t>((M - 1) * length_[L - 1]);
  }
  size_t column(int32_t L, int32_t K, int32_t M) const {
    return static_cast<size_t>(fractions_ * tubes_) * first_[L - 1] +
           static_cast<size_t>(((K - 1) * tubes_ + (M - 1)) * length_[L - 1]);
  }
  double water(const Model& m, int32_t L, int32_t K, int32_t M) const;
  double passed(const Model& m, int32_t K, bool now) const;
  double give_back(Model& m, int32_t K, double rest) const;
  bool on_ = false;  // whether the books hold this sub-step
  int32_t tubes_ = 0, fractions_ = 0, links_ = 0;
  std::array<size_t, JLINKS> first_{};  // sections of the links before each
  std::array<int32_t, JLINKS> length_{}, lowest_{}, highest_{};
  std::array<bool, JLINKS> inflow_{}, outlet_{};
  // Per section and tube: the water's volume as the advection carries it.
  std::vector<double> volume_;
  std::vector<float> start_, moved_;
  // Per class: what the own sections held as the sub-step ended (known after the first of a
  // step), the books at its start, the exchange's gain and the advection's change.
  bool own_known_ = false;
  std::array<double, JNFRAC> own_{}, before_{}, exchanged_{}, spread_{};
};

}  // namespace corvala
