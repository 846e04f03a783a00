#include "sediment/suspended/disper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/stubee.h"
#include "input/errwar.h"
#include "sediment/suspended/advect.h"
#include "sediment/suspended/longdiff.h"
#include "sediment/suspended/mass_hold.h"
#include "sediment/suspended/node_rules.h"
#include "sediment/suspended/react.h"
#include "sediment/suspended/somain.h"
#include "sediment/suspended/trans.h"
#include "sediment/suspended/wrtc.h"
#include "state/file_units.h"
#include "state/limits.h"
#include "textio/record.h"

namespace corvala {

namespace {

constexpr float kHour = 3600.0f;  // s: length of a full sub-step

int32_t link_count(const Model& m) { return std::clamp(m.LINKS, 0, JLINKS); }
int32_t sections(const Model& m, int32_t L) { return std::clamp(m.II(L), 0, JIMAX); }
int32_t fraction_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }
int32_t tube_count(const Model& m) { return std::clamp(m.nstube, 0, JNTUBE); }

// Blocks of options 1..15: advection A, dispersion D, transverse T, bed exchange B.
constexpr int32_t A = 1, D = 2, T = 4, B = 8;
constexpr int32_t kProcessBlocks[16] = {
    0,     A,     D,     T,         B,         A | D,     A | T,     A | B,
    D | T, D | B, T | B, A | D | T, A | D | B, A | T | B, D | T | B, A | D | T | B};

void fill_if_zero(float& v, float value) {
  if (v == 0.0f) v = value;
}

// Release 3.6 takes the tube hydraulics of the working arrays at every step.
void copy_tube_hydraulics(Model& m, int32_t L) {
  for (int32_t J = 1; J <= sections(m, L); ++J) {
    const int32_t I = sections(m, L) - J + 1;
    for (int32_t M = 1; M <= tube_count(m); ++M) {
      m.AREA4(I, L, M) = m.AREAST(J, M);
      m.HYD4(I, L, M) = m.HYDRAST(J, M);
      m.Q4(I, L, M) = m.Q1(J);
      m.VEL4(I, L, M) = m.VELST(J, M);
      m.VELP4(I, L, M) = m.VELSTP(J, M);
      m.WID4(I, L, M) = m.WIDST(J, M);
    }
  }
}

// The advection reads the saved field only through the boundary rules.
void advection_rules(Model& m, int32_t K, int32_t M) {
  save_link_ends(m, K, M);
  boundary_rules_advection(m, K, M);
}

void advection_block(Model& m, int32_t K, int32_t M, CipMemo& memo) {
  advection_rules(m, K, M);
  ADVECT(m, K, M, memo);
}

bool all_replay_quietly(const CipMemo& memo, int32_t tubes) {
  for (int32_t M = 1; M <= tubes; ++M)
    if (!memo.replays_quietly(M)) return false;
  return true;
}

// Advection of every fraction in every tube, fraction by fraction. Once every tube repeats
// kept steps that write nothing, the remaining fractions go tube by tube, side by side, after
// all their boundary rules in the order of the calls (which keeps the order of any warning).
void advection_blocks(Model& m, CipMemo& memo) {
  const int32_t fractions = fraction_count(m), tubes = tube_count(m);
  int32_t K = 1;
  for (; K <= fractions && !all_replay_quietly(memo, tubes); ++K)
    for (int32_t M = 1; M <= tubes; ++M) advection_block(m, K, M, memo);
  if (K > fractions) return;
  for (int32_t k = K; k <= fractions; ++k)
    for (int32_t M = 1; M <= tubes; ++M) advection_rules(m, k, M);
  for (int32_t M = 1; M <= tubes; ++M) advect_fractions(m, K, fractions, M, memo);
}

// A link end where nothing is given is closed: holding it at its old value would make it a
// source or a sink of suspended sediment.
DispersionEnd end_rule(const Model& m, int32_t L, bool upstream) {
  return dispersion_end_given(m, L, upstream) ? DispersionEnd::by_gradient : DispersionEnd::closed;
}

// Change of concentration over a reach, as a share of the link's largest, below which a
// gradient is taken as zero: below the four digits the concentration file prints.
constexpr float kGradientNoise = 1.0e-4f;

// Whether gradient g at end E of link L (fraction K, tube M) changes the concentration over
// the end's reach by more than kGradientNoise of the link's largest concentration: a link
// without sediment has no gradient.
bool gradient_not_zero(const Model& m, int32_t L, int32_t E, int32_t K, int32_t M, float g) {
  const int32_t n = sections(m, L);
  const float reach = std::fabs(m.REACH(E == 1 ? 1 : std::max(n - 1, 1), L));
  float largest = 0.0f;
  for (int32_t I = 1; I <= n; ++I) largest = std::fmax(largest, std::fabs(m.CON(I, L, K, M)));
  return largest > 0.0f && std::fabs(g) * reach > kGradientNoise * largest;
}

// Once a run: a closed end whose gradient would have held it.
void report_closed_end(Model& m, int32_t L, int32_t E, DispersionEnd rule, int32_t K, int32_t M) {
  const float g = m.CONX(E, L, K, M);
  if (rule != DispersionEnd::closed || g == 0.0f || reported_once(m, err::SuspendedEndClosed) ||
      !gradient_not_zero(m, L, E, K, M, g))
    return;
  report_once(m, err::SuspendedEndClosed, m.LNKNAM(L), E, g);
}

int32_t system_index(const Model& m, int32_t L, int32_t M) {
  return (L - 1) + link_count(m) * (M - 1);
}

// The inflow's concentration at a link's upstream end is carried in by the advection at its
// value: the exchange leaves it alone there, and so does the dispersion where the water flows
// in (a dispersion draining it into the reach below would have the advection carry in less
// than the inflow brings). Without advection the load enters through the exchange of that end.
bool inflow_held(const Model& m, int32_t L) {
  return process_includes(m.IPROC, ProcessBlock::advection) && inflow_node(m, m.MU(L));
}

// The sections of link L the dispersion of tube M works: all but a held upstream end where the
// water flows in, the section below it then closing the dispersion.
int32_t dispersed_sections(const Model& m, int32_t L, int32_t M) {
  const int32_t n = sections(m, L);
  return n >= 1 && inflow_held(m, L) && m.VEL4(n, L, M) > 0.0f ? n - 1 : n;
}

// The dispersion systems of every link and tube, the same for every fraction (not cleared:
// those of a link of fewer than two sections are never read).
std::unique_ptr<DispersionSystems[]> dispersion_systems(const Model& m) {
  std::unique_ptr<DispersionSystems[]> systems(
      new DispersionSystems[static_cast<size_t>(link_count(m) * tube_count(m))]);
  for (int32_t M = 1; M <= tube_count(m); ++M)
    for (int32_t L = 1; L <= link_count(m); ++L)
      dispersion_systems(m, M, L, dispersed_sections(m, L, M), systems[system_index(m, L, M)]);
  return systems;
}

// The dispersion operator starts from the field with the node rules applied, so that
// dispersion joins the links at a node: the rules act on the saved link ends, and the
// operator on the field as the rules leave it.
void dispersion_block(Model& m, int32_t K, int32_t M, DispersionSystems* systems, float* WORK1) {
  save_link_ends(m, K, M);
  boundary_rules_dispersion(m, K, M);
  junction_averaging(m, K, M, true);
  junction_flux_balance(m, K, M);
  // The links are independent once the node rules are applied: solved side by side, then
  // checked link by link from the last.
  std::array<DispersionLink, JLINKS> links;
  int32_t count = 0;
  for (int32_t L = link_count(m); L >= 1; --L) {
    m.CURLINK = L;
    const int32_t N = dispersed_sections(m, L, M);
    if (N < 2) continue;
    const DispersionEnd up = N < sections(m, L) ? DispersionEnd::closed : end_rule(m, L, true);
    links[count++] = {L, N, &systems[system_index(m, L, M)], end_rule(m, L, false), up};
  }
  longdiff_side_by_side(m, K, M, links.data(), count, WORK1, true);
  for (const DispersionLink& k : std::span(links.data(), count)) {
    report_closed_end(m, k.L, 1, k.down, K, M);
    if (k.N == sections(m, k.L)) report_closed_end(m, k.L, k.N, k.up, K, M);
  }
}

// Every fraction at once: the exchange of a section is the same for every fraction. When the
// bed exchange follows, it saves every section again before reading it (the junction averaging
// between reads only CON), so this exchange leaves the saved field alone.
void transverse_block(Model& m, float* WORK1) {
  const int32_t fractions = fraction_count(m), tubes = tube_count(m);
  transverse_exchange(m, fractions, WORK1, !process_includes(m.IPROC, ProcessBlock::bed_exchange));
  for (int32_t K = 1; K <= fractions; ++K)
    for (int32_t M = 1; M <= tubes; ++M) junction_averaging(m, K, M);
}

// The boundary sets an inflow end's concentration afresh every step, with or without
// advection: an exchange there would be discarded after its bed had paid for it. Where nothing
// carries the inflow along the link, its suspended load settles on that end's bed.
InflowEnd inflow_end(const Model& m, int32_t L) {
  if (!inflow_node(m, m.MU(L))) return InflowEnd::exchanged;
  const bool carried = process_includes(m.IPROC, ProcessBlock::advection) ||
                       process_includes(m.IPROC, ProcessBlock::dispersion);
  return carried ? InflowEnd::held : InflowEnd::settled;
}

void bed_exchange_block(Model& m, int32_t K, int32_t M, NetworkBooks& books) {
  for (int32_t L = link_count(m); L >= 1; --L) {
    m.CURLINK = L;
    books.add_exchange(K, bed_exchange_link(m, L, K, M, inflow_end(m, L)));
  }
  junction_averaging(m, K, M);
}

// Up to this Courant number a time update reads at its upwind neighbour a new value formed in
// space within that neighbour's reach. Beyond it the time updates chain: what passed a section
// within the sub-step is rebuilt from its values at the sub-step's ends only, and a front
// spreads with the square of the Courant number.
constexpr float kCourantBound = 2.0f;

// The largest Courant number of link L's tubes over the reach to their upwind neighbour in a
// sub-step of T seconds.
float largest_courant(const Model& m, int32_t L, float T) {
  const int32_t n = sections(m, L);
  float most = 0.0f;
  for (int32_t M = 1; M <= tube_count(m); ++M)
    for (int32_t I = 1; I <= n; ++I) {
      const float v = m.VEL4(I, L, M);
      const int32_t R = v > 0.0f ? I : I - 1;  // the reach to the upwind neighbour
      if (R < 1 || R >= n) continue;
      const float reach = std::fabs(m.REACH(R, L));
      if (reach > 0.0f) most = std::max(most, std::fabs(v) * T / reach);
    }
  return most;
}

// Warning 18 once per link whose sub-step is too long for its reaches.
void report_fast_links(Model& m, float T) {
  if (!process_includes(m.IPROC, ProcessBlock::advection)) return;
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const float c = largest_courant(m, L, T);
    if (c > kCourantBound) report_per_place(m, err::SuspendedCourantHigh, m.LNKNAM(L), 0, c);
  }
}

}  // namespace

bool process_includes(int32_t IPROC, ProcessBlock b) {
  if (IPROC < 1 || IPROC > 15) return false;
  return (kProcessBlocks[IPROC] & static_cast<int32_t>(b)) != 0;
}

SubStepPlan sub_step_plan(float DELT) {
  const double S = static_cast<double>(DELT) * 86400.0;
  if (!(S > 0.0)) return {0, 0.0f, 0.0f};
  if (S < kHour) return {1, static_cast<float>(S), static_cast<float>(S)};
  // A remainder under a hundredth of a second is the rounding of the step in days.
  constexpr double kSlack = 0.01;
  double hours = std::floor(S / kHour);
  double rest = S - hours * kHour;
  if (kHour - rest < kSlack) hours += 1.0, rest = 0.0;
  const auto n = static_cast<int32_t>(std::min(hours, 2.0e9));
  if (rest < kSlack) return {n, kHour, kHour};
  return {n + 1, kHour, static_cast<float>(rest)};
}

void fill_tube_fields(Model& m, int32_t L) {
  const float tubes = static_cast<float>(m.nstube);
  for (int32_t I = sections(m, L); I >= 1; --I) {
    for (int32_t M = 1; M <= tube_count(m); ++M) {
      fill_if_zero(m.AREA4(I, L, M), m.AREA(I, L) / tubes);
      fill_if_zero(m.AREA4P(I, L, M), m.AREA4(I, L, M));
      fill_if_zero(m.HYD4(I, L, M), m.RH(I, L));
      fill_if_zero(m.Q4(I, L, M), m.Q(I, L) / tubes);
      fill_if_zero(m.Q4P(I, L, M), m.Q4(I, L, M));
      fill_if_zero(m.VEL4(I, L, M), m.VEL(I, L));
      fill_if_zero(m.VEL4P(I, L, M), m.VEL4(I, L, M));
      fill_if_zero(m.VELP4P(I, L, M), m.VELP4(I, L, M));
      fill_if_zero(m.WID4(I, L, M), m.WIDTH(I, L) / tubes);
    }
  }
}

void prepare_suspended_links(Model& m) {
  m.DTSUB = m.DT * m.SPU;
  for (int32_t L = 1; L <= link_count(m); ++L) {
    m.CURLINK = L;
    load_without_layers(m);
    m.NSECW = sections(m, L);
    STUBEE(m);
    for (int32_t J = 1; J <= m.NSECW; ++J) SOMAIN(m, J, L);
    if (m.release == Release::v36) copy_tube_hydraulics(m, L);
    fill_tube_fields(m, L);
  }
}

void suspended_sub_step(Model& m, float* WORK1, float* WORA, float* WORB) {
  CipMemo memo(m);
  suspended_sub_step(m, memo, WORK1, WORA, WORB);
}

namespace {

// One sub-step, its books kept in `books` (which the sub-steps of a step share).
void run_sub_step(Model& m, CipMemo& memo, NetworkBooks& books, float* WORK1) {
  const int32_t fractions = fraction_count(m);
  const int32_t tubes = tube_count(m);
  books.open(m);
  if (process_includes(m.IPROC, ProcessBlock::advection)) {
    memo.new_sub_step();
    advection_blocks(m, memo);
    books.note_advection(m);
  }
  if (process_includes(m.IPROC, ProcessBlock::dispersion)) {
    const std::unique_ptr<DispersionSystems[]> systems = dispersion_systems(m);
    for (int32_t K = 1; K <= fractions; ++K)
      for (int32_t M = 1; M <= tubes; ++M) dispersion_block(m, K, M, systems.get(), WORK1);
  }
  if (process_includes(m.IPROC, ProcessBlock::transverse)) transverse_block(m, WORK1);
  if (process_includes(m.IPROC, ProcessBlock::bed_exchange))
    for (int32_t K = 1; K <= fractions; ++K)
      for (int32_t M = 1; M <= tubes; ++M) bed_exchange_block(m, K, M, books);
  books.close(m);
}

}  // namespace

// The section vectors WORA and WORB are spare: no operator needs them now.
void suspended_sub_step(Model& m, CipMemo& memo, float* WORK1, float*, float*) {
  NetworkBooks books;
  books.lay_out(m);
  run_sub_step(m, memo, books, WORK1);
}

void suspended_sub_steps(Model& m, float* WORK1, float*, float*) {
  const SubStepPlan plan = sub_step_plan(m.DELT);
  if (plan.count > 1 && plan.last != plan.length && plan.last != m.suspended_remainder_reported) {
    m.suspended_remainder_reported = plan.last;
    suspended_warning(m, err::SuspendedSubStepRemainder, plan.count, 0, plan.last);
  }
  if (plan.count > 0) report_fast_links(m, plan.length);
  CipMemo memo(m);
  NetworkBooks books;
  books.lay_out(m);
  for (int32_t s = 1; s <= plan.count; ++s) {
    m.DTSUB = s < plan.count ? plan.length : plan.last;
    run_sub_step(m, memo, books, WORK1);
  }
  m.DTSUB = m.DT * m.SPU;
}

bool concentration_print_step(const Model& m) {
  const int32_t n = std::min(m.NITOUT, JNITOUT);
  if (n < 1) return false;
  if (m.ITM1 == 1) return true;
  if (m.release != Release::v36 && m.IPRTALL == 1) return true;
  return at_any_print_time(m);
}

void write_concentrations(Model& m) {
  if (!concentration_print_step(m)) return;
  textio::write(*m.io, kConcentrationFile, "(A27,F8.2)", "this is suspended process !",
                textio::full(clock_time(m)));
  WRTC(m);
}

void DISPER(Model& m, int32_t N, float* WORK1, float* WORA, float* WORB) {
  (void)N;  // the order of the work arrays; the operators take it from the link
  prepare_suspended_links(m);
  suspended_sub_steps(m, WORK1, WORA, WORB);
  write_concentrations(m);
}

}  // namespace corvala
