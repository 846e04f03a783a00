#include "driver/network_step.h"

#include "driver/loop_common.h"
#include "driver/steady_step.h"
#include "driver/unsteady_step.h"

namespace corvala {

void network_step(Model& m) {
  if (m.iunst == 3 || m.iunst == 4) {
    m.DT = m.DELT * m.UPD;
    return;
  }
  time_line(m);
  m.ITHYD = 0;
  m.IFIRST = 0;
  m.NFAIL = 0;
  if (m.iunst == 2)
    steady_network_step(m);
  else
    unsteady_network_step(m);
}

}  // namespace corvala
