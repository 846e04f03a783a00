// Record 11 of the model state: suspended sediment per network section, link, size class
// and stream tube (I,L,k,t).
#pragma once

#include "state/farray.h"
#include "state/limits.h"

namespace corvala {

// The bed's pass through the routing: a step's own; the run's last step, which leaves the bed
// outputs to the pass after its suspended step; and that pass, which only bills the bed for
// the exchange the last suspended step made and writes the bed outputs.
enum class BedPass : int32_t { step, last_step, bill };

template <class T>
using PerSectionClassTube = FArray<T, JIMAX, JLINKS, JNFRAC, JNTUBE>;  // (I,L,k,t)

struct Suspended {
  PerSectionClassTube<float> CON;    // concentration
  PerSectionClassTube<float> CONX;   // longitudinal gradient of CON
  PerSectionClassTube<float> CONP;   // CON before the current operator
  PerSectionClassTube<float> CONXP;  // CONX before the current operator
  PerSectionClassTube<float> ACOF;   // bed-exchange source term
  PerSectionClassTube<float> BCOF;   // bed-exchange sink coefficient

  // The bed's side of the exchange, solids in ft3: what the exchange took from the bed of a
  // tube (picked up less deposited) that the routing has not yet billed to it, and what that
  // bed holds of the class for the exchange to pick up (set by the routing, kept by the
  // exchange).
  PerSectionClassTube<double> exchange_taken;
  PerSectionClassTube<float> exchange_room;
  // What the bed offered as the step began, shared evenly over the step's sub-steps: the share
  // of it still to come after the sub-step running (exchange_step_left) is held back, so that a
  // bed with less to give than the water asks over a step gives it through the step, not all in
  // its first sub-steps.
  PerSectionClassTube<float> exchange_room_step;
  float exchange_step_left;
  BedPass bed_pass;

  // Also shared: new concentration and gradient of the current class and tube at (I,L),
  // passed from the node rules to the advection operator.
  FArray<float, JIMAX, JLINKS> CONTE;
  FArray<float, JIMAX, JLINKS> CONXTE;
};

}  // namespace corvala
