// Values the sediment step keeps between calls: which of its mended faults have already been
// reported in this run, and the fall velocities it last took, which the capacity of every
// tube and section reads again at the same temperature and class sizes.
#pragma once

#include <cstdint>

#include "state/limits.h"

namespace corvala {

struct RoutingKeep {
  int32_t routing_warned;  // bit n set: warning n of the sediment step reported in this run

  // Rubey's fall velocities as FALLVEL last gave them: the viscosity of the temperature
  // `rubey_tempf` (when it has a fit), and FV(1..rubey_classes) for the viscosity
  // `rubey_viscosity` and the sizes DD(.) they were taken at. No classes: none taken yet.
  float rubey_tempf;
  float rubey_fit_viscosity;
  bool rubey_fit;  // the temperature has a viscosity fit (up to 40 C)
  bool rubey_fit_taken;
  int32_t rubey_classes;
  float rubey_viscosity;
  float rubey_size[JNFRAC];
  float rubey_fv[JNFRAC];

  // The fall velocities of the formulas' table, FV(1..table_fv_classes) at the formula
  // temperature `table_fv_celsius` and the sizes DX(.) they were taken at.
  int32_t table_fv_classes;
  float table_fv_celsius;
  float table_fv_size[JNFRAC];
  float table_fv[JNFRAC];
};

}  // namespace corvala
