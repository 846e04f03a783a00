// Values the suspended-sediment step keeps between calls: when each of its warnings was last
// reported, so that a condition that lasts reports one line per time step, not one per
// sub-step, fraction and tube; and the departures of the advection, whose storage serves
// every step of the run; and what the advection's balance still owes a link's water.
#pragma once

#include <cstdint>

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

// The departure fraction xi and the crossing (eta, uc) of one advection update, each with the
// generation it was formed under; generation 0 is formed by no sub-step, so an entry never
// written holds nothing.
struct CipDeparture {
  uint32_t departure_generation, crossing_generation;
  float xi;
  float eta, uc;
};

struct SuspendedKeep {
  FArray<int32_t, 2> suspended_warned_it;  // IT of the last report of warnings 23, 24
  // Per section, link, tube and upwind side and direction; entries formed under a generation
  // before cip_generation, the last one given out, are stale.
  FArray<CipDeparture, JIMAX, JLINKS, JNTUBE, 4> cip_departures;
  uint32_t cip_generation;
  // Per link, class and tube: what the advection made in the link's water (ft3 of solids,
  // negative for what it lost) that the water could not yet give back or make up, for the next
  // sub-step's balance.
  FArray<double, JLINKS, JNFRAC, JNTUBE> advection_owed;
};

}  // namespace corvala
