#include "driver/inflow_checks.h"

#include <algorithm>
#include <cstdint>

#include "hydraulics/network/tributary_inflow.h"
#include "input/errwar.h"
#include "state/limits.h"

namespace corvala {

namespace {

// The sum of node N's inflow fractions: 0 where no tributary card named the node.
float composition(const Model& m, int32_t N) {
  float sum = 0.0f;
  for (int32_t k = 1; k <= std::clamp(m.NFRAC, 0, JNFRAC); ++k) sum = sum + m.PTRIB(k, N);
  return sum;
}

}  // namespace

void check_inflow_compositions(Model& m) {
  if (m.ISEDI < 1) return;
  const int32_t nodes = std::clamp(m.NODES, 0, JNODES);
  // A node given a composition but bringing no sediment of its own.
  int32_t idle = 0;
  for (int32_t N = 1; N <= nodes && idle == 0; ++N)
    if (composition(m, N) > 0.0f && load_series(m, N) == 0) idle = m.NODNAM(N);
  for (int32_t N = 1; N <= nodes; ++N) {
    const float sum = composition(m, N);
    if (load_series(m, N) != 0 && !(sum > 0.0f))
      ERRWAR(m, err::InflowWithoutComposition, 0, m.NODNAM(N), idle, sum);
  }
}

}  // namespace corvala
