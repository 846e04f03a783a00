/*
 * Writes the time line, zeroes ITHYD, IFIRST and NFAIL, then solves steadily when iunst is 2, else
 * unsteadily.
 */
#include "driver/network_step.h"

#include "driver/loop_common.h"
#include "driver/steady_step.h"
#include "driver/unsteady_step.h"

namespace corvala {

Solution network_step(Model& m) {
  time_line(m);
  m.ITHYD = 0;
  m.IFIRST = 0;
  m.NFAIL = 0;
  return m.iunst == 2 ? steady_network_step(m) : unsteady_network_step(m);
}

}  // namespace corvala
