// The run's suspended books over every sub-step of the suspended step, beside what the
// advection passed at the network's ends (AdvectionBalance): an interior node's own inflow,
// which they also bring into the water leaving the node, what the dispersion passes through a
// given end, and what the water traded with the bed. What the water makes or loses beyond them
// stays in the water, and the run's continuity (warning 95) measures it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sediment/suspended/react.h"
#include "state/model.h"

namespace corvala {

class SubStepBooks {
 public:
  // Once a step, before its sub-steps (which share its flow): the ends and the water's lengths.
  void lay_out(const Model& m);
  // What a link's bed exchange moved.
  void add_exchange(Model& m, const ExchangeBill& b) const;
  // Around the dispersion of class K, tube M: what its given ends let through.
  void before_dispersion(const Model& m, int32_t K, int32_t M);
  void after_dispersion(Model& m, int32_t K, int32_t M) const;
  // After the advection of a sub-step: each interior node's own inflow over DTSUB, its load
  // (NODECON over the water leaving the node) into the water of the leaving links' end sections,
  // by their discharges.
  void add_node_inflows(Model& m) const;

 private:
  double water(const Model& m, int32_t L, int32_t K, int32_t M) const;
  bool carried_ = false;
  int32_t tubes_ = 0, fractions_ = 0, links_ = 0;
  std::array<bool, JLINKS> inflow_{}, outlet_{}, given_{};
  std::array<size_t, JLINKS> first_{};  // sections of the links before each
  std::vector<float> length_;           // the water's length at each section
  std::array<double, JLINKS> dispersed_{};
};

}  // namespace corvala
