// The advection's own balance, link by link. The advection carries a cubic along the flow
// through the sections' values; where a profile is steep within a reach (sand settling below
// an inflow end, a pick-up rising below clear water) the cubic does not keep the mass it
// carries. Over a sub-step each link's water must change by what entered at its upstream end
// less what left at its downstream end; what the advection made or lost beyond that is taken
// from or given back to the water of the same link, tube and class where the advection moved
// the concentration (its inner sections, in proportion to the change it made there; its ends
// where it moved only them; at the next sub-step where it moved nothing). The bed
// is never billed for it. What passed the network's inflow ends and outlets goes to the run's
// books.
#pragma once

#include <cstdint>
#include <vector>

#include "state/model.h"

namespace corvala {

class AdvectionBalance {
 public:
  // Once a step, before its sub-steps (which share its flow): the links' ends and the water
  // each section of a tube holds.
  void lay_out(const Model& m);
  // Before the advection of a sub-step: every section's concentration.
  void before(const Model& m);
  // After it: each link, class and tube brought to its balance.
  void after(Model& m);

 private:
  size_t at(int32_t L, int32_t K, int32_t M) const;
  size_t water_at(int32_t L, int32_t M) const;
  int32_t links_ = 0, fractions_ = 0, tubes_ = 0;
  std::vector<size_t> first_;   // sections of the links before each
  std::vector<double> volume_;  // per link, tube and section: the water it holds
  std::vector<float> start_;    // per link, class, tube and section: CON before
  std::vector<bool> held_;      // per link: its upstream end holds the inflow's value
  std::vector<bool> outlet_;    // per link: it ends at an outlet
};

}  // namespace corvala
