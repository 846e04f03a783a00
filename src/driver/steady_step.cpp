#include "driver/steady_step.h"

#include "driver/loop_common.h"
#include "driver/network_checks.h"
#include "driver/previous_step.h"
#include "driver/water_surface.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/roughness.h"
#include "hydraulics/network/tlinks1.h"
#include "hydraulics/network/tlinks2.h"
#include "hydraulics/network/tnodes1.h"
#include "hydraulics/section/geobra.h"
#include "input/error_numbers.h"
#include "input/errwar.h"

namespace corvala {

namespace {

// A discharge series at a link's downstream node returns to its latest record's value when
// the solution moved the link's discharge.
void restore_series(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L) {
    const int32_t k = m.NINQ(m.MD(L));
    if (m.QP1(1, L) != m.Q(1, L) && k >= 1) m.QTR(k) = m.QTR3(k);
  }
}

}  // namespace

// Viscosity of water at the current water temperature, from the table.
void water_viscosity(Model& m) {
  int32_t k = JNVISC;
  for (int32_t j = 1; j <= JNVISC; ++j)
    if (m.TF(j) >= m.TEMPI) {
      k = j;
      break;
    }
  m.VISCW = m.VISC(k);
}

// Velocity gradients and friction slopes at the solution.
void section_gradients(Model& m) {
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      if (I >= 2) velocity_gradient(m, I, L);
      m.SF(I, L) = m.Q(I, L) * m.Q(I, L) / (m.RK(I, L) * m.RK(I, L));
    }
}

Solution steady_network_step(Model& m) {
  textio::console(*m.io, "hydraulic routine (steady)");
  m.DT = m.DELT * m.UPD;
  // The boundaries of the step: the series at its time and the discharges they give.
  INFLOW(m);
  distribute_discharges(m, false);
  for (;;) {
    m.ITHYD = m.ITHYD + 1;
    keep_previous_step(m, Keep::Flow);
    TLINKS1(m);
    if (TNODES1(m, m, m.MAXG, m.NGROUP) == Solution::Failed) return Solution::Failed;
    water_viscosity(m);
    TLINKS2(m);
    roughness_update(m);
    // Iterate until both the stages and the discharges have settled: a network whose
    // discharges are fixed by its inflows would otherwise stop after one clipped correction.
    const bool settled = !(m.DYNMAX > stage_tolerance(m, m.EPSHYD) || m.DQMAX > m.EPSQ);
    if (settled) break;
    if (m.ITHYD >= m.MITHYD) {
      report_per_place(m, err::SteadyNotConverged, 0, 0, m.DYNMAX * m.UFAC);
      break;
    }
  }
  if (!solution_sound(m)) return Solution::Failed;
  StepBalance balance(m);
  add_solution_balance(m, balance, false);
  if (!balance_sound(m, balance)) return Solution::Failed;
  m.ITHYD = 0;
  section_gradients(m);
  restore_series(m);
  return Solution::Solved;
}

}  // namespace corvala
