// Checks that a network solution or a water-surface profile can be continued. A failing
// check writes its numbered error, records what it found for the stop line and returns
// false: the hydraulics of the pass have failed, the pass prints its table and the run ends
// with stop 1984, never as a normal end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/model.h"

namespace corvala {

// The water a step gained (+) or lost (-) against its inflow and outflow, summed over its
// solutions: per reach (inflow - outflow - storage change, negated) and per node
// (discharge out of a node beyond what enters it and its series).
struct StepBalance {
  std::vector<double> reach;  // ft3, link L reach I at (L - 1) * JIMAX + I - 1
  std::vector<double> node;   // ft3, per node
  double carried = 0.0;       // ft3: what the largest discharge carries over the solutions
  double settled = 0.0;       // ft3: what the settled discharge correction carries (1 cfs)
  double resolved = 0.0;      // ft3: the storage the stages resolve no finer than (one
                              // unit in the last place of each stage over its reach)
  explicit StepBalance(const Model& m);
};

// Adds the balance of the solution just made over DT: storage from the areas against the
// previous-step areas, weighted along the reach as the scheme weights them (`stored`
// false: steady flow, nothing stored), flows time-weighted by THETA, side inflow included.
void add_solution_balance(Model& m, StepBalance& b, bool stored);

// Stages at or above the thalweg and finite stages, discharges and velocities everywhere
// (error 41). False after a report. The checks of a water-surface profile.
bool sections_sound(Model& m);

// Warning 38, once per section, for a stage above the highest point of the section's survey
// by more than the survey is deep (the walls then stand vertical over most of the water): a
// discharge in the wrong unit or a roughness one column off reaches the water there, where a
// survey that stops short of a pool's level does not. The console gives the top.
void check_stages_within_survey(Model& m);

// After the sediment step: every bed at or below its stage (error 41, the bed found above the
// water or no number). False after a report.
bool bed_sound(Model& m);

// The sections sound, and no node correction left at the 1-ft clip (error 42). False after a
// report.
bool solution_sound(Model& m);

// The step's balance within 1 % of the water its largest discharge carries, and never held
// to less than the discharge correction the iteration counts as settled, beyond the storage
// that the single-precision stages resolve no finer than (error 42).
bool balance_sound(Model& m, const StepBalance& b);

// The console line of a stop after failed hydraulics: the pass, what was found and where,
// and on a metric deck whose values look English the metric switch as a likely cause.
std::string failure_line(Model& m);

}  // namespace corvala
