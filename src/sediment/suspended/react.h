// Exchange of suspended sediment with the bed: pick-up and settling at one section.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

// Bed exchange at network section I of link L for fraction K in tube M over DTSUB seconds,
// from the saved field CONP/CONXP: the pick-up ACOF/AREA4 is a source and the deposition
// BCOF/AREA4 a sink taken implicitly, so that
//   CON  = (CONP + DT ACOF/A) / (1 + DT BCOF/A)             (never below 0)
//   CONX = (CONXP + DT (d(ACOF/A) - d(BCOF/A) CON)) / (1 + DT BCOF/A)
// with d the change of the rate toward the next section upstream per ft (0 at the upstream
// end, and over a reach of zero length, warning 24). Release 3.8 then holds each
// value within a factor RATMAX of its saved value and clips both to conmax/conxmax unless
// NOCLIP is set; release 3.6 has no limiter and clips CON before the gradient uses it.
// A section without tube area exchanges nothing.
void REACT(Model& m, int32_t I, int32_t L, int32_t K, int32_t M);

// REACT at every section of link L, from the upstream end down.
void react_link(Model& m, int32_t L, int32_t K, int32_t M);

// How a link's upstream end takes part in the bed exchange: exchanged like any section; held at
// the inflow's value (an inflow end, which the boundary sets), its bed trading with the
// inflow's water, which passes on into the reach below and pays for it there; or held while
// nothing carries the inflow along the link (no advection), its bed taking what settles from
// the inflow's water there and the rest of the inflow passing on.
enum class InflowEnd { exchanged, held, settled };

// What a link's bed exchange moved (ft3 of solids): what the water took from the bed (negative
// for what it gave), and what a settled inflow end's bed took from the inflow (its water held).
struct ExchangeBill {
  double water = 0.0;
  double inflow = 0.0;
  double held = 0.0;    // the largest ratio of a pick-up asked to what the bed's offer let it take
  int32_t held_at = 0;  // and its section
};

// save_field of link L, then react_link: each section saved as the exchange reads it, the
// upstream end left out where the inflow holds it (`end`). With the sediment routing on, the
// solids each section's exchange took from the tube's bed over the water the section holds
// (ft3, negative for a deposit) are added to exchange_taken for the routing to bill, and a
// pick-up is cut to what that bed holds of the class (exchange_room, which the exchange
// keeps), less the share of the step's offer held back for the sub-steps to come
// (exchange_room_step times exchange_step_left); the gradient left is then the rates' own changed
// by the along-stream difference of the cuts made to the change. With the routing off nothing is
// billed.
ExchangeBill bed_exchange_link(Model& m, int32_t L, int32_t K, int32_t M, InflowEnd end);

// Length of link L the water and bed of network section I stand for: half the reach to each
// neighbour, the whole reach at an end.
float exchange_reach(const Model& m, int32_t I, int32_t L);

// Length of link L the water of network section I holds in the suspended step: half the reach
// to each neighbour where the advection carries it along the link, else exchange_reach.
double water_length(const Model& m, int32_t I, int32_t L);

}  // namespace corvala
