#include "driver/network_step.h"

#include "driver/loop_common.h"

namespace corvala {

void network_step(Model& m) {
  if (m.iunst == 3 || m.iunst == 4) {
    m.DT = m.DELT * m.UPD;
    return;
  }
  time_line(m);
  m.ITHYD = 0;
  m.IFIRST = 0;
  // The steady and unsteady network solvers are not part of this build yet: the stages
  // and discharges of the previous pass stand.
}

}  // namespace corvala
