// The run-wide model state: one object holding every shared variable of a run, composed
// of one plain record per role so that names stay flat (m.TALWEG(I, L), m.NODES).
// At capacity it is about 1.45 GiB; it comes from zeroed pages (new_model), goes back to
// them (reset_model), and is never value-initialised, cleared by writing or copied.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "state/bedrock.h"
#include "state/boundary_series.h"
#include "state/bridges.h"
#include "state/constants.h"
#include "state/dimensions.h"
#include "state/driver_vars.h"
#include "state/link_work.h"
#include "state/node_work.h"
#include "state/output_control.h"
#include "state/pass_clock.h"
#include "state/pier_keep.h"
#include "state/profile_state.h"
#include "state/report_keep.h"
#include "state/roughness_keep.h"
#include "state/routing_keep.h"
#include "state/section_eval_keep.h"
#include "state/section_state.h"
#include "state/sediment_books.h"
#include "state/selectors.h"
#include "state/size_classes.h"
#include "state/stream_tubes.h"
#include "state/suspended.h"
#include "state/suspended_keep.h"
#include "state/switches.h"
#include "state/time_control.h"
#include "state/topology.h"

namespace corvala::textio {
class UnitTable;
}

namespace corvala {

// The program build that runs the model; set by each program's main.
enum class Release : int32_t { none = 0, v36 = 36, v38 = 38 };

struct Model : Dimensions,
               TimeControl,
               Constants,
               Switches,
               Selectors,
               Topology,
               SectionState,
               LinkWork,
               StreamTubes,
               SizeClasses,
               Suspended,
               Bridges,
               Bedrock,
               BoundarySeries,
               OutputControl,
               DriverVars,
               ProfileKeep,
               RoughnessKeep,
               NodeWork,
               ReportKeep,
               RoutingKeep,
               SuspendedKeep,
               PierKeep,
               SectionEvalKeep,
               SedimentBooks
// routine-owned values: a subsystem whose routines keep values between calls adds one
// plain struct of its own here as a further base (", SedimentKeep"), declared in its header
{
  Release release;        // v38 or v36, by the program that runs
  textio::UnitTable* io;  // the run's file units; set by the driver, not owned

  // A Model is passed by reference only: a copy would be the whole 1.45 GiB.
  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  Model(Model&&) = delete;
  Model& operator=(Model&&) = delete;
};

// Implicit-lifetime (a trivial default constructor and destructor): the zeroed pages of
// new_model are a Model without any constructor run over them.
static_assert(std::is_trivially_default_constructible_v<Model>);
static_assert(std::is_trivially_destructible_v<Model>);
static_assert(!std::is_copy_constructible_v<Model> && !std::is_copy_assignable_v<Model>);
static_assert(!std::is_move_constructible_v<Model> && !std::is_move_assignable_v<Model>);

// The roughness FFACT as the deck gives it, from the value kept: a Chezy C is kept in
// ft^(1/2)/s and given in m^(1/2)/s on a metric deck; Manning's n and the Darcy f are the
// same in both units.
inline float roughness_deck_factor(const Model& m) {
  return m.IFRLAW == 2 ? std::sqrt(m.UFAC) : 1.0f;
}

// A discharge kept in cfs as the deck gives it (m3/s on a metric deck), the unit the rating
// cards' Q is read in.
inline float deck_discharge(const Model& m, float q) { return m.IUNIT != 0 ? q * m.QFAC : q; }

// Print time `tout` (input units) falls on the current pass of the time loop.
inline bool at_print_time(const Model& m, float tout) {
  return at_print_time(m, m.KDTCHG, m.NBDT, tout);
}

// Some print time of the main deck falls on the current pass (several may: each pass is
// printed once, under its own time).
inline bool at_any_print_time(const Model& m) {
  const int32_t n = m.NITOUT < JNITOUT ? m.NITOUT : JNITOUT;
  for (int32_t k = 1; k <= n; ++k)
    if (at_print_time(m, m.TOUT(k))) return true;
  return false;
}

struct ModelFree {
  void operator()(Model* m) const noexcept;
};
using ModelPtr = std::unique_ptr<Model, ModelFree>;

// A fresh state: every element zero (integers 0, reals 0.0, logicals false, texts of zero
// codes, release none, io null) except the stored viscosity table VISC. Throws
// std::bad_alloc when no memory.
ModelPtr new_model();

// Puts a state made by new_model back as new_model left it. The storage is handed back to
// the system and mapped again as demand-zero pages, so the cost follows the pages the run
// touched, never the capacity.
void reset_model(Model& m);

}  // namespace corvala
