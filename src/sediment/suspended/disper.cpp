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
#include "sediment/suspended/advection_balance.h"
#include "sediment/suspended/longdiff.h"
#include "sediment/suspended/node_rules.h"
#include "sediment/suspended/react.h"
#include "sediment/suspended/somain.h"
#include "sediment/suspended/sub_step_books.h"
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
  return process_includes(m.IPROC, ProcessBlock::advection) && boundary_inflow(m, m.MU(L));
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
// advection: the end keeps it, and its bed trades with the inflow's water there, which the water
// below pays for where something carries the inflow along the link (held) and which passes on
// where nothing does (settled).
InflowEnd inflow_end(const Model& m, int32_t L) {
  if (!boundary_inflow(m, m.MU(L))) return InflowEnd::exchanged;
  const bool carried = process_includes(m.IPROC, ProcessBlock::advection) ||
                       process_includes(m.IPROC, ProcessBlock::dispersion);
  return carried ? InflowEnd::held : InflowEnd::settled;
}

// Beyond this ratio of a pick-up asked to what the bed's offer gave in a sub-step, the offer
// is said to hold the exchange back (warning 96).
constexpr double kHeldBack = 1.01;

void bed_exchange_block(Model& m, int32_t K, int32_t M, const SubStepBooks& books) {
  for (int32_t L = link_count(m); L >= 1; --L) {
    m.CURLINK = L;
    const ExchangeBill bill = bed_exchange_link(m, L, K, M, inflow_end(m, L));
    books.add_exchange(m, bill);
    if (bill.held > kHeldBack && !reported_once(m, err::ExchangeHeldByLayer))
      report_once(m, err::ExchangeHeldByLayer, m.LNKNAM(L), bill.held_at,
                  static_cast<float>(std::min(bill.held, 1.0e30)));
  }
  junction_averaging(m, K, M);
}

// The largest rate (per second) at which the flow of link L's tubes passes the reach to its
// upwind neighbour, at the velocities of the step's start and end.
double crossing_rate(const Model& m, int32_t L) {
  const int32_t n = sections(m, L);
  double most = 0.0;
  for (int32_t M = 1; M <= tube_count(m); ++M)
    for (int32_t I = 1; I <= n; ++I)
      for (const float v : {m.VEL4(I, L, M), m.VEL4P(I, L, M)}) {
        const int32_t R = v > 0.0f ? I : I - 1;  // the reach to the upwind neighbour
        if (R < 1 || R >= n) continue;
        const double reach = std::fabs(m.REACH(R, L));
        if (reach > 0.0) most = std::max(most, std::fabs(static_cast<double>(v)) / reach);
      }
  return most;
}

double crossing_rate(const Model& m) {
  if (!process_includes(m.IPROC, ProcessBlock::advection)) return 0.0;
  double most = 0.0;
  for (int32_t L = 1; L <= link_count(m); ++L) most = std::max(most, crossing_rate(m, L));
  return most;
}

// Warning 18 once per link whose reaches the shortest sub-step still passes more than once.
void report_fast_links(Model& m, float T) {
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const double c = crossing_rate(m, L) * T;
    if (c > 1.0)
      report_per_place(m, err::SuspendedCourantHigh, m.LNKNAM(L), 0, static_cast<float>(c));
  }
}

}  // namespace

bool process_includes(int32_t IPROC, ProcessBlock b) {
  if (IPROC < 1 || IPROC > 15) return false;
  return (kProcessBlocks[IPROC] & static_cast<int32_t>(b)) != 0;
}

SubStepPlan sub_step_plan(float DELT, double crossing_rate) {
  const double S = static_cast<double>(DELT) * 86400.0;
  if (!(S > 0.0)) return {0, 0.0f};
  // A step over a whole number of hours by less than a hundredth of a second is the rounding
  // of the step in days.
  constexpr double kSlack = 0.01;
  double count = std::max(1.0, std::ceil((S - kSlack) / kHour));
  bool capped = false;
  if (crossing_rate > 0.0 && std::isfinite(crossing_rate)) {
    const double most = std::floor(S / kShortestSubStep);
    const double wanted = std::ceil(S * crossing_rate * (1.0 - 1.0e-6));
    capped = wanted > most;
    count = std::max(count, std::min(wanted, most));
  }
  count = std::min(count, 2.0e9);
  return {static_cast<int32_t>(count), static_cast<float>(S / count), capped};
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

// What the sub-steps of a step share: their books, the advection's balance, and the dispersion
// systems (the step's flow and sub-step length are the same for all of them).
struct SubStepShared {
  explicit SubStepShared(const Model& m) {
    books.lay_out(m);
    balance.lay_out(m);
  }
  SubStepBooks books;
  AdvectionBalance balance;
  std::unique_ptr<DispersionSystems[]> systems;
};

// One sub-step. The advection's memo is renewed with `renew` (the first sub-step of a step):
// the later ones have the same velocities and length, so the same departures.
void run_sub_step(Model& m, CipMemo& memo, SubStepShared& shared, bool renew, float* WORK1) {
  const int32_t fractions = fraction_count(m);
  const int32_t tubes = tube_count(m);
  SubStepBooks& books = shared.books;
  if (process_includes(m.IPROC, ProcessBlock::advection)) {
    if (renew) memo.new_sub_step();
    shared.balance.before(m);
    advection_blocks(m, memo);
    shared.balance.after(m);
    books.add_node_inflows(m);
  }
  if (process_includes(m.IPROC, ProcessBlock::dispersion)) {
    if (!shared.systems) shared.systems = dispersion_systems(m);
    for (int32_t K = 1; K <= fractions; ++K)
      for (int32_t M = 1; M <= tubes; ++M) {
        books.before_dispersion(m, K, M);
        dispersion_block(m, K, M, shared.systems.get(), WORK1);
        books.after_dispersion(m, K, M);
      }
  }
  if (process_includes(m.IPROC, ProcessBlock::transverse)) transverse_block(m, WORK1);
  if (process_includes(m.IPROC, ProcessBlock::bed_exchange))
    for (int32_t K = 1; K <= fractions; ++K)
      for (int32_t M = 1; M <= tubes; ++M) bed_exchange_block(m, K, M, books);
}

}  // namespace

// The section vectors WORA and WORB are spare: no operator needs them now.
void suspended_sub_step(Model& m, CipMemo& memo, float* WORK1, float*, float*) {
  SubStepShared shared(m);
  run_sub_step(m, memo, shared, true, WORK1);
}

void suspended_sub_steps(Model& m, float* WORK1, float*, float*) {
  const SubStepPlan plan = sub_step_plan(m.DELT, crossing_rate(m));
  if (plan.capped) report_fast_links(m, plan.length);
  CipMemo memo(m);
  SubStepShared shared(m);
  m.DTSUB = plan.length;
  for (int32_t s = 1; s <= plan.count; ++s) {
    m.exchange_step_left = static_cast<float>(plan.count - s) / static_cast<float>(plan.count);
    run_sub_step(m, memo, shared, s == 1, WORK1);
  }
  m.exchange_step_left = 0.0f;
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
