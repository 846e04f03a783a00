// The suspended-sediment step: carries the concentration field CON and its gradient CONX of
// every section, link, size fraction and stream tube over one time step.
#pragma once

#include <cstdint>

#include "state/model.h"

namespace corvala {

class CipMemo;

// The operators a process option IPROC (1..15) runs, in this order within a sub-step.
enum class ProcessBlock : int32_t {
  advection = 1,
  dispersion = 2,
  transverse = 4,
  bed_exchange = 8
};

// True when process option IPROC runs block b; an option outside 1..15 runs nothing.
bool process_includes(int32_t IPROC, ProcessBlock b);

// The sub-steps that cover a time step of DELT days: as many equal sub-steps as keep each to
// at most an hour and, where the advection runs, the flow of every tube to at most one reach a
// sub-step (`crossing_rate`, the largest tube velocity over its reach to the upwind section,
// per second), never shorter than kShortestSubStep; a step that is not positive has none.
// `capped` says the shortest sub-step still lets the flow pass more than a reach.
struct SubStepPlan {
  int32_t count;
  float length;
  bool capped = false;
};
SubStepPlan sub_step_plan(float DELT, double crossing_rate = 0.0);

// The shortest sub-step (s): a reach so short that the flow passes it in less is crossed in
// more than one.
inline constexpr double kShortestSubStep = 1.0;

// The per-link preparation: each link is loaded (load_without_layers: nothing here reads
// the per-point bed layers or the lateral inflow), divided into stream tubes over all its
// sections (STUBEE), given its mixing and bed-exchange coefficients, and its tube fields are
// completed where the sediment routing left them at zero. DTSUB is the whole step.
void prepare_suspended_links(Model& m);

// The tube fields AREA4 .. WID4 of link L still exactly zero take their share of the section
// values (area, discharge and width over nstube; depth, velocity and the previous-step
// copies as they stand). Release 3.6 first copies the tube hydraulics of the working arrays
// into them.
void fill_tube_fields(Model& m, int32_t L);

// The operator blocks of one sub-step of DTSUB seconds, as IPROC selects them: advection,
// longitudinal dispersion, transverse exchange, bed exchange, each on a freshly saved field
// with its node rules.
void suspended_sub_step(Model& m, float* WORK1, float* WORA, float* WORB);
// The same with the advection taking its departures and crossings from memo, which the
// sub-step renews first and which keeps its storage for the next sub-step.
void suspended_sub_step(Model& m, CipMemo& memo, float* WORK1, float* WORA, float* WORB);

// The sub-steps of the time step (sub_step_plan of DELT and the step's tube velocities), with
// DTSUB the sub-step length while they run and the whole step DT x SPU afterwards.
void suspended_sub_steps(Model& m, float* WORK1, float* WORA, float* WORB);

// A print step of the concentration file: at least one print time and either the simulated
// time of the pass matches a print time to a tenth of a unit, or ITM1 = 1, or (release 3.8)
// IPRTALL = 1.
bool concentration_print_step(const Model& m);

// At a print step, the time line "this is suspended process !" with the simulated time in
// input units, then the dump of WRTC.
void write_concentrations(Model& m);

// One suspended-sediment step (iso = 1): preparation, sub-steps, output. N is the order of
// the work arrays (WORK1 N x N, WORA and WORB N); WORK1 goes to the transverse exchange,
// WORA and WORB are spare.
void DISPER(Model& m, int32_t N, float* WORK1, float* WORA, float* WORB);

}  // namespace corvala
