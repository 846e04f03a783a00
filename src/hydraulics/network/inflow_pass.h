// What one record pass of the boundary input hands from the tributary step to the
// suspended-inflow step: the Rouse number listed with every link, which links carry their
// class KZ in suspension, and the load of each tributary node that is split between the bed
// and the suspended classes.
#pragma once

#include <array>
#include <cstdint>

#include "state/limits.h"
#include "state/model.h"

namespace corvala {

struct InflowPass {
  float rouse = 0.0f;  // Rouse number of the latest scan step of the call
  // per link: the scan found no class above the limit (or all classes count as suspended),
  // so class KZ itself is suspended
  std::array<bool, JLINKS + 1> kz_suspended{};
  // per node: the tributary load of the record has a suspended share that the inflow
  // concentrations carry (split), and that share in ft3 of sediment per second
  std::array<bool, JNODES + 1> split{};
  std::array<float, JNODES + 1> suspended_rate{};
  // per node: the record's whole tributary load, ft3 of sediment per sediment step, and in
  // tons per day as the record or the rating curve gives it
  std::array<float, JNODES + 1> load{};
  std::array<float, JNODES + 1> tons{};
};

// The first link leaving node N in the order of its node card; 0 when none leaves it.
int32_t first_leaving_link(const Model& m, int32_t N);

// Size class k of link L is carried in suspension: below KZ(L), or KZ(L) itself when the
// scan did not end on it.
inline bool suspended_class(const Model& m, const InflowPass& pass, int32_t L, int32_t k) {
  return k < m.KZ(L) || (k == m.KZ(L) && pass.kz_suspended[static_cast<std::size_t>(L)]);
}

// The boundary records ran out: the listing line with the completed time and the time of
// the latest main-deck record (input time units), then stop 777.
[[noreturn]] void end_of_inflow_data(Model& m, float tdat);

}  // namespace corvala
