#include "driver/time_loop.h"

#include <algorithm>
#include <cmath>

#include "driver/end_files.h"
#include "driver/limiter.h"
#include "driver/loop_common.h"
#include "driver/network_checks.h"
#include "driver/network_step.h"
#include "driver/point_series.h"
#include "driver/previous_step.h"
#include "driver/print_table.h"
#include "driver/rock_surfaces.h"
#include "driver/sediment_books.h"
#include "driver/sediment_step.h"
#include "driver/stop_signal.h"
#include "driver/water_surface.h"
#include "hydraulics/network/inflow.h"
#include "input/card_error.h"
#include "sediment/suspended/wrtc.h"
#include "textio/stop.h"

namespace corvala {

namespace {

void start_loop(Model& m) {
  skip_comment(m, kMainDeck);  // the comment line before the boundary records
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) m.QP1(I, L) = m.Q(I, L);
  start_clock(m);
  m.KDTCHG = 1;
  m.FR2 = 0.0f;
}

int32_t start_flag(const Model& m) {
  const int32_t mode = m.ISTMOD;
  if (m.release == Release::v36) return m.IT == 1 && (mode == 1 || mode == 2) ? mode : 0;
  if (m.IT == 1) return mode >= 1 && mode <= 3 ? mode : 0;
  if (m.IT <= 4) return mode == 3 ? 3 : 0;
  return 0;
}

// The concentration file of the first pass; later passes write it from the suspended step.
// Every block opens with its time line, with or without the titles of ICONPR at the head.
void first_concentrations(Model& m) {
  if (m.IT != 1 || m.iso != 1) return;
  textio::write(*m.io, kConcentrationFile, kConcentrationTimeLine, kConcentrationTimeLabel,
                clock_time(m));
  WRTC(m);
}

// The water-surface modes (iunst 3, 4): the profile of the whole network every pass, which
// the run goes on with only when every stage stands on its bed and every value is a number.
Solution water_surface_hydraulics(Model& m) {
  profile_boundaries(m);
  water_surface(m);
  if (m.IBEDLV == 3) mean_bed_levels(m);
  if (m.IT > 1) m.DT = m.DELT * m.UPD;  // the step of the sediment stages
  return sections_sound(m) ? Solution::Solved : Solution::Failed;
}

// The network modes (iunst 0, 1, 2): a start profile in the passes the start-mode flag names,
// and from the second pass on the network solution, which reads its boundaries as it goes.
Solution network_hydraulics(Model& m) {
  if (m.ISTART >= 1 && m.ISTART <= 3) {
    profile_boundaries(m);
    water_surface(m);
  }
  if (m.IBEDLV == 3) mean_bed_levels(m);
  return m.IT > 1 ? network_step(m) : Solution::Solved;
}

// The print table (at the print times, and after failed hydraulics), the point series and the
// rock surfaces; failed hydraulics then stop the run.
void outputs(Model& m, Solution solved) {
  const bool failed = solved == Solution::Failed;
  if (!failed) {
    first_concentrations(m);
    m.IPRINT = print_time(m) ? 1 : 0;
  } else {
    m.IPRINT = 1;
  }
  print_outputs(m);
  write_point_series(m);
  write_rock_surfaces(m);
  if (failed) throw textio::StopRun{1984, "", failure_line(m)};
}

// One pass after its clock, stage by stage: the previous-step values; the one dispatch on the
// hydraulic mode, which runs the boundaries and the hydraulics; from the second pass on the
// stage limiter and the sediment stages (suspended boundaries, stream tubes, capacity,
// continuity and bed, suspended, roughness); the outputs.
void run_pass(Model& m) {
  keep_previous_step(m, Keep::Section);
  const bool water_surface_mode = m.iunst == 3 || m.iunst == 4;
  Solution solved = water_surface_mode ? water_surface_hydraulics(m) : network_hydraulics(m);
  if (solved == Solution::Solved) check_stages_within_survey(m);
  if (solved == Solution::Solved && m.IT > 1) {
    limit_stages(m);
    if (m.ISEDI >= 1) {
      note_beds_before_sediment(m);
      sediment_step(m);
      if (water_surface_mode) depth_over_filled_sections(m);
      if (!bed_sound(m)) solved = Solution::Failed;
    }
  }
  if (solved == Solution::Solved) record_envelopes(m);
  outputs(m, solved);
}

}  // namespace

void run_time_loop(Model& m) {
  start_loop(m);
  for (;;) {
    const float step_before = m.DELT;
    const bool going_on = advance_pass(m, m.KDTCHG, m.NBDT);
    // The sediment volumes of a step (inflow and capacity) follow a changed step length.
    if (m.DELT != step_before) follow_step(m, m.DELT);
    if (!going_on) {
      report_bed_slots(m);
      report_sediment_continuity(m);
      report_repeats(m);
      return;
    }
    m.ISTART = start_flag(m);
    try {
      run_pass(m);
      stop_if_signalled(m);
    } catch (textio::StopRun& s) {
      // The console also names the simulated time that needed a further boundary record.
      if (s.code == 777 || s.code == 1984) report_repeats(m);
      if (s.code == 777 && s.message.empty()) {
        textio::ListLine l;
        l << "the boundary records end before the simulated time" << clock_time(m)
          << "in input time units";
        s.message = l.str().substr(1);
      }
      throw;
    }
  }
}

}  // namespace corvala
