// Node and boundary rules of the suspended-sediment step, for one size fraction K and one
// stream tube M: the field saved before an operator, the given concentrations and gradients
// at the boundary ends of the network, and the joining of the link ends at every node.
#pragma once

#include <cstdint>

#include "input/error_numbers.h"
#include "state/model.h"

namespace corvala {

// CONP := CON and CONXP := CONX for every section of every link, fraction K, tube M.
void save_field(Model& m, int32_t K, int32_t M);

// save_field at the two end sections of each end of every link (1, 2, II-1, II): all that the
// boundary rules read of the saved field. An operator that reads the saved field elsewhere
// saves it whole first.
void save_link_ends(Model& m, int32_t K, int32_t M);

// Boundary rules before the advection operator, nodes NODES down to 1: at a link leaving an
// upstream boundary node (NUSDS 0) its upstream end II(L) takes the given concentration
// (NINC < 0) or gradient (NINC > 0) of series |NINC|; at a link entering a downstream
// boundary node (NUSDS 2) section 1 follows ISUSBC 0..4. Every value fixed is also stored
// in CONTE/CONXTE for the advection operator. A still tube (zero velocity over the step)
// gets an end gradient of 0 instead of a division by zero (warning 23); a zero first reach
// under option 4 likewise (warning 24).
void boundary_rules_advection(Model& m, int32_t K, int32_t M);

// Boundary rules of the dispersion form, same pass: the dispersive flux A FX CONX at a
// given-concentration end is made equal to its inner neighbour's, a given-gradient end moves
// its concentration by the flux difference over the end reach, ISUSBC 1 closes the outlet
// and 4 takes the gradient that empties the first reach. An end without area, dispersion
// coefficient or reach has no flux and keeps its values (warning 24).
void boundary_rules_dispersion(Model& m, int32_t K, int32_t M);

// True when a boundary rule of the dispersion form gives the concentration or the gradient
// at the upstream end (section II(L)) or the downstream end (section 1) of link L: an upstream
// boundary node with a series, or a downstream boundary node under ISUSBC 0 with a given
// concentration, 2 with a given gradient, 3 or 4. Nothing is given at an interior node, at an
// upstream boundary without a series, under ISUSBC 1, nor at a link the node lists the wrong
// way round.
bool dispersion_end_given(const Model& m, int32_t L, bool upstream);

// Every node with links: the end concentrations of its links become their mean weighted by
// each end's tube discharge |Q4|, the plain mean where no end carries discharge (CONX,
// CONTE, CONXTE untouched). Nodes NODES down to 1, or 1 up to NODES when `upward`.
void junction_averaging(Model& m, int32_t K, int32_t M, bool upward = false);

// Interior nodes, NODES down to 1: the end gradients are corrected, each in proportion to
// the magnitude of its dispersive flux FX AREA4 CONX, so that the signed fluxes into the
// node add up to zero. An end without FX or area carries no flux and is left alone.
void junction_flux_balance(Model& m, int32_t K, int32_t M);

// True where the inflow sets the concentration of the links leaving node N at the start of
// every step: a boundary node, or a node with an inflow series of its own. The bed exchange
// leaves those ends at the inflow's value.
bool inflow_node(const Model& m, int32_t N);

// True where node N is an inflow end of the network (an upstream boundary node): the links
// leaving it take the inflow's value at their upstream ends, which the operators then hold.
// An interior node's own inflow is mixed into the water leaving it instead.
bool boundary_inflow(const Model& m, int32_t N);

// Reports warning `e` (23 or 24 of the suspended step) at most once per time step.
void suspended_warning(Model& m, const ErrorNumber& e, int32_t ID1, int32_t ID2, float PARAM);

// num / den when den is not zero and the quotient is finite; otherwise `ok` becomes false
// and the result is 0.
float guarded_div(float num, float den, bool& ok);

}  // namespace corvala
