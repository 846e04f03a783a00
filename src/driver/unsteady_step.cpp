#include "driver/unsteady_step.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "driver/loop_common.h"
#include "driver/network_checks.h"
#include "driver/previous_step.h"
#include "driver/steady_step.h"
#include "hydraulics/network/inflow.h"
#include "hydraulics/network/links1.h"
#include "hydraulics/network/links2.h"
#include "hydraulics/network/nodes1.h"
#include "hydraulics/network/roughness.h"
#include "hydraulics/network/tmchg.h"

namespace corvala {

namespace {

enum class Next { Stage, Solution, End };

// Stages of every section before an iteration, to say where the last one still moved them.
void keep_stages(const Model& m, std::vector<float>& y) {
  y.clear();
  std::size_t n = 0;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    n += static_cast<std::size_t>(std::min(m.II(L), JIMAX));
  y.reserve(n);
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= std::min(m.II(L), JIMAX); ++I) y.push_back(m.Y(I, L));
}

// A solution that stopped at MITUNS with both corrections above their tolerances is
// reported once a pass, with the section whose stage the last iteration moved most, and
// listed once per section.
void report_unconverged(Model& m, const std::vector<float>& y, bool& reported) {
  if (reported || m.ITUNS < m.MITUNS ||
      !(m.DYMAXA > stage_tolerance(m, m.EPSHYD) && m.DQMAX > m.DQTHR))
    return;
  reported = true;
  std::size_t k = 0;
  float most = -1.0f;
  int32_t at_L = 1, at_I = 1;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= std::min(m.II(L), JIMAX); ++I, ++k) {
      const float change = std::fabs(m.Y(I, L) - y[k]);
      if (change > most) {
        most = change;
        at_L = L;
        at_I = I;
      }
    }
  report_per_place(m, err::UnsteadyNotConverged, m.LNKNAM(at_L), at_I, most * m.UFAC);
}

// Newton iterations of one solution at the current DT. Returns false after a singular node
// block; `complete` when the node corrections fell below DYNTOL (mode 0).
bool solve(Model& m, bool& complete, std::vector<float>& before) {
  complete = false;
  for (;;) {
    m.ITUNS = m.ITUNS + 1;
    keep_stages(m, before);
    LINKS1(m);
    if (NODES1(m, m, m.MAXG, m.NGROUP) == Solution::Failed) return false;
    water_viscosity(m);
    LINKS2(m);
    roughness_update(m);
    if (m.iunst != 1) {
      float a = 0.0f;
      for (int32_t N = 1; N <= loop_nodes(m); ++N) a = std::fmax(a, std::fabs(m.DYN(N)));
      if (m.DYNTOL > a) {
        complete = true;
        return true;
      }
    }
    if (!(m.ITUNS < m.MITUNS && m.DYMAXA > stage_tolerance(m, m.EPSHYD) && m.DQMAX > m.DQTHR))
      return true;
  }
}

// The largest changes of the solution over the step, then the solution accepted as the
// previous-step state wherever the depth changed by less than `stupid` times the previous
// depth (a section without previous depth always accepts). The area goes with the others:
// the storage term of the next solution compares against it.
void accept_solution(Model& m) {
  m.DQPMAX = 0.0f;
  m.DYNMAX = 0.0f;
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      m.DQPMAX = raise_max(m.DQPMAX, std::fabs(m.Q(I, L) - m.QP(I, L)));
      m.DYNMAX = raise_max(m.DYNMAX, std::fabs(m.Y(I, L) - m.YP(I, L)));
    }
  for (int32_t L = 1; L <= loop_links(m); ++L)
    for (int32_t I = 1; I <= m.II(L); ++I) {
      const float depth = m.YP(I, L) - m.TALWEG(I, L);
      if (depth > 0.0f && !(std::fabs((m.Y(I, L) - m.YP(I, L)) / depth) < m.stupid)) continue;
      keep_section_flow(m, I, L);
      m.AREAP(I, L) = m.AREA(I, L);
    }
  section_gradients(m);
  m.ITUNS = 0;
}

// After a solution: the same stage again, the next stage, or the end of the step.
Next after_solution(Model& m) {
  if (m.iunst == 1 && m.TTIME > 0.0f) return Next::End;
  if (m.IDTRPT < m.MITDYT && m.DYNMAX > m.DYTOL) return Next::Solution;
  m.IDTRPT = 0;
  const Next by_stage = m.IDTSTG < m.NDTSTG ? Next::Stage : Next::End;
  if (m.IDTSTG > 0 || m.IDTCNT >= m.NDTSTP) return by_stage;
  if (m.DYNMAX > m.EPSHYD) return Next::Stage;
  return m.EPSQ > m.DQPMAX ? by_stage : Next::Stage;
}

// The checks of a solution just made; false when the run cannot go on with it.
bool solution_checked(Model& m, StepBalance& balance, const std::vector<float>& before,
                      bool& reported) {
  report_unconverged(m, before, reported);
  if (!solution_sound(m)) return false;
  add_solution_balance(m, balance, true);
  return true;
}

// Mode 0 relaxes each pass towards its boundaries: its ramp covers a hydraulic time of its
// own (`covered`, input time units, over `solutions`), not the step length. Said once a run
// where the two differ by more than 5 %, so that no one reads the run as a flood routing.
void note_relaxation(Model& m, float covered, int32_t solutions) {
  const float step = m.DELT * m.UPD;
  if (m.iunst != 0 || reported_once(m, err::RelaxationNotTimeAccurate) ||
      !(std::fabs(covered - step) > 0.05f * step))
    return;
  static constexpr const char* kUnits[] = {"days", "hours", "minutes", "seconds"};
  const char* unit = m.indti >= 0 && m.indti <= 3 ? kUnits[m.indti] : "time units";
  const double percent = std::fmin(100.0 * covered / step, 99999.0);
  char line[400];
  std::snprintf(line, sizeof line,
                "hydraulic mode 0 is not time-accurate: the ramp of pass %d covered %g %s of "
                "flow in a step of %g %s (warning 64); it relaxes each pass towards its "
                "boundaries, and hydraulic mode 1 routes a flood in time",
                m.IT, covered, unit, step, unit);
  m.io->console() << line << '\n';
  report_once(m, err::RelaxationNotTimeAccurate, solutions,
              static_cast<int32_t>(std::lround(percent)), covered);
}

}  // namespace

Solution unsteady_network_step(Model& m) {
  textio::console(*m.io, "hydraulic routine (unsteady)");
  // The boundaries and side inflows of the step at its time, so that every iteration and
  // the step's water balance carry the same ones.
  INFLOW(m);
  StepBalance balance(m);
  std::vector<float> before;
  bool reported = false;
  Next next = Next::Stage;
  bool counted = true;
  float covered = 0.0f;  // hydraulic time of the pass's solutions, input time units
  int32_t solutions = 0;
  if (m.iunst == 1) {
    m.DT = m.DELT * m.UPD;
    counted = false;  // the first solution of mode 1 is not a ramp solution
  }
  for (;;) {
    if (counted && next == Next::Stage) {
      m.IDTCNT = m.IDTCNT + 1;
      if (m.IDTCNT > m.NDTSTP) m.IDTSTG = m.IDTSTG + 1;
      TMCHG(m);
    }
    if (counted) m.IDTRPT = m.IDTRPT + 1;
    counted = true;
    bool complete = false;
    if (!solve(m, complete, before)) return Solution::Failed;
    covered += m.DT;
    ++solutions;
    if (!solution_checked(m, balance, before, reported)) return Solution::Failed;
    if (complete) {
      m.ITUNS = 0;
      m.IDTRPT = 0;
      break;
    }
    accept_solution(m);
    next = after_solution(m);
    if (next == Next::End) break;
  }
  m.IDTCNT = 0;
  m.IDTSTG = 0;
  if (!balance_sound(m, balance)) return Solution::Failed;
  note_relaxation(m, covered, solutions);
  return Solution::Solved;
}

}  // namespace corvala
