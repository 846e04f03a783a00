#include "sediment/suspended/react.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sediment/suspended/advect.h"
#include "sediment/suspended/disper.h"
#include "sediment/suspended/node_rules.h"
#include "state/lanes.h"
#include "state/limits.h"

namespace corvala {

namespace {

// |v| with the sign of s, zero counting as positive.
float with_sign(float v, float s) { return s < 0.0f ? -std::fabs(v) : std::fabs(v); }

// The change ratio v / prev for the limiter: unbounded when prev is 0 and v is not,
// undefined (no limit) for 0 / 0.
enum class Ratio { above, below, within };

// What every section of a fraction and tube shares: the step, the limiter's factor and its
// reciprocal, the clipping bounds and which of them apply, and whether each section saves its
// values before it exchanges.
struct Run {
  float DT, R, Rinv, conmax, conxmax, floor;
  bool v36, limit, clip, save;
};

// The saved concentration (by volume, some 26 mg/l) below which the limiter bounds the change
// itself rather than its ratio: a ratio would hold clear water over a moving bed at zero.
constexpr float kLimiterFloor = 1.0e-5f;

// Release 3.8 holds each change within a factor RATMAX a call, but not where the bed pays for
// the exchange: a bound per call makes the bed's change depend on how many calls a step makes
// (clear water entering over a bed that gives up silt would hardly load up at short steps).
Run run_of(const Model& m, bool save) {
  const bool v36 = m.release == Release::v36;
  const bool bed_pays = m.ISEDI != 0 && m.FIXBED == 0;
  return {m.DTSUB, m.RATMAX,          1.0f / m.RATMAX,      m.conmax, m.conxmax, kLimiterFloor,
          v36,     !v36 && !bed_pays, v36 || m.NOCLIP == 0, save};
}

Ratio classify(float r, const Run& run) {
  if (r > run.R) return Ratio::above;
  if (r < run.Rinv) return Ratio::below;
  return Ratio::within;
}

Ratio ratio(float v, float prev, const Run& run) {
  if (prev == 0.0f) return v == 0.0f ? Ratio::within : Ratio::above;
  return classify(v / prev, run);
}

Ratio magnitude_ratio(float v, float prev, const Run& run) {
  if (prev == 0.0f) return v == 0.0f ? Ratio::within : Ratio::above;
  return classify(std::fabs(v / prev), run);
}

// The concentration within (R - 1) floor above and (1 - 1/R) floor below a saved value under
// the floor (never below 0).
float limit_low(const Run& run, float con, float conp) {
  const float up = conp + (run.R - 1.0f) * run.floor;
  const float down = conp - (1.0f - run.Rinv) * run.floor;
  return std::max(std::min(con, up), std::max(down, 0.0f));
}

// Each value within a factor R of its saved value: the upper limits first, then the lower
// (a value brought down to its upper limit is tested again). A concentration saved under the
// floor changes by at most a share of the floor instead.
void limit_change(const Run& run, float& con, float& conx, float conp, float conxp) {
  const float R = run.R;
  const bool low = conp < run.floor;
  Ratio rc = low ? Ratio::within : ratio(con, conp, run);
  if (low) con = limit_low(run, con, conp);
  if (rc == Ratio::above) con = conp * R;
  Ratio rx = magnitude_ratio(conx, conxp, run);
  if (rx == Ratio::above) conx = with_sign(conxp * R, conx);
  if (rc == Ratio::above) rc = ratio(con, conp, run);
  if (rc == Ratio::below) con = conp / R;
  if (rx == Ratio::above) rx = magnitude_ratio(conx, conxp, run);
  if (rx == Ratio::below) conx = with_sign(conxp / R, conx);
}

void clip_con(const Run& run, float& con) {
  if (con > run.conmax) con = run.conmax;
}
void clip_conx(const Run& run, float& conx) {
  if (std::fabs(conx) > run.conxmax) conx = with_sign(run.conxmax, conx);
}

// exchange_reach of section I of a link of n sections, from its reaches (from the first).
float reach_share(const float* reach, int32_t n, int32_t I) {
  if (n < 2 || I <= 1) return std::fabs(reach[0]);
  if (I >= n) return std::fabs(reach[n - 2]);
  return 0.5f * (std::fabs(reach[I - 2]) + std::fabs(reach[I - 1]));
}

// The values of one fraction and tube along a link, each array from its first section.
struct Column {
  const float *area, *acof, *bcof, *reach;
  float *conp, *conxp, *con, *conx;
};

Column column_of(Model& m, int32_t L, int32_t K, int32_t M) {
  return {&m.AREA4(1, L, M),   &m.ACOF(1, L, K, M),  &m.BCOF(1, L, K, M), &m.REACH(1, L),
          &m.CONP(1, L, K, M), &m.CONXP(1, L, K, M), &m.CON(1, L, K, M),  &m.CONX(1, L, K, M)};
}

// The exchange at section I (column index I - 1) of a link with II sections, from its saved
// values, before the limiter and before any cut to what the bed holds.
struct Exchange {
  bool made = false;                // false without tube area or where the sink cancels the step
  bool flat_reach_differs = false;  // a reach of zero length whose ends' rates differ
  float wanted = 0.0f;              // the concentration the rates give
  float con = 0.0f, conx = 0.0f;    // floored at 0 (release 3.6: clipped), and its gradient
};

Exchange exchange_at(const Run& run, const Column& c, int32_t I, int32_t II) {
  const float DT = run.DT;
  const int32_t i = I - 1;
  const float conp = c.conp[i];
  const float conxp = c.conxp[i];
  Exchange e;
  e.wanted = e.con = conp;
  e.conx = conxp;
  const float A = c.area[i];
  if (A == 0.0f) return e;
  const float rA = c.acof[i] / A;
  const float rB = c.bcof[i] / A;
  const float sink = 1.0f + DT * rB;
  float con = (conp + DT * rA) / sink;
  if (!std::isfinite(con)) return e;
  e.made = true;
  e.wanted = con;
  if (con < 0.0f) con = 0.0f;
  if (run.v36) clip_con(run, con);

  // The gradient of the exchange is that of its rates per unit volume (the coefficients over
  // the tube area): the coefficients themselves grow with the tube's width, and their slope
  // along a wide tube would feed the gradient a change the concentration does not have.
  float dA = 0.0f, dB = 0.0f;
  if (I < II) {
    const float reach = std::fabs(c.reach[i]);
    const float A1 = c.area[i + 1];
    const float rA1 = A1 != 0.0f ? c.acof[i + 1] / A1 : 0.0f;
    const float rB1 = A1 != 0.0f ? c.bcof[i + 1] / A1 : 0.0f;
    if (reach != 0.0f) {
      dA = (rA - rA1) / reach;
      dB = (rB - rB1) / reach;
    } else {
      e.flat_reach_differs = rA != rA1 || rB != rB1;
    }
  }
  float conx = (conxp + DT * (dA - dB * con)) / sink;
  if (!std::isfinite(conx)) conx = conxp;
  e.con = con;
  e.conx = conx;
  return e;
}

// What each section's exchange asked for, by column index: the concentration its rates give
// and the gradient formed with it, before the limiter and any cut (an `Exchange`'s `wanted`
// and `conx`), for the gradient that follows the cuts.
struct Asked {
  std::array<float, JIMAX> con;
  std::array<float, JIMAX> conx;
};

void react_section(Model& m, const Run& run, const Column& c, int32_t I, int32_t L, int32_t II,
                   Asked* asked) {
  const int32_t i = I - 1;
  if (run.save) {
    c.conp[i] = c.con[i];
    c.conxp[i] = c.conx[i];
  }
  Exchange e = exchange_at(run, c, I, II);
  if (asked != nullptr) {
    asked->con[i] = e.wanted;
    asked->conx[i] = e.conx;
  }
  if (!e.made) return;
  if (e.flat_reach_differs)
    suspended_warning(m, err::SuspendedZeroDivisor, m.LNKNAM(L), I, std::fabs(c.reach[i]));
  if (run.v36) {
    clip_conx(run, e.conx);
  } else {
    if (run.limit) limit_change(run, e.con, e.conx, c.conp[i], c.conxp[i]);
    if (run.clip) {
      clip_con(run, e.con);
      clip_conx(run, e.conx);
    }
  }
  c.con[i] = e.con;
  c.conx[i] = e.conx;
}

// react_section (release 3.8) of kLanes neighbouring sections at once, each with a reach of
// non-zero length to the next section upstream: the same numbers, with the sections as the
// elements of one vector (element by element the same arithmetic) and every branch taken as a
// choice between values formed on every element.
using lanes::abs_of, lanes::load, lanes::magnitude_within, lanes::Mask, lanes::signed_as,
    lanes::splat, lanes::store, lanes::Vec;
constexpr int32_t kLanes = lanes::kWidth;

// Above R, and below 1/R without being above it, for ratios of a value whose saved value is
// not zero.
Mask over(Vec q, Vec R) { return q > R; }
Mask under(Vec q, Vec R, Vec Rinv) { return ~(q > R) & (q < Rinv); }

// limit_change of kLanes sections side by side: the upper limits first, then the lower, a
// value brought down to its upper limit tested again.
void limit_lanes(const Run& run, Vec cp, Vec cxp, Vec& cn, Vec& cx) {
  const Vec zero{}, R = splat(run.R), Rinv = splat(run.Rinv);
  // A concentration saved under the floor takes the bound of its change (limit_low).
  const Mask c_low = cp < splat(run.floor), x_zero = cxp == zero;
  const Vec floor = splat(run.floor);
  const Vec up = cp + (R - 1.0f) * floor, down = cp - (1.0f - Rinv) * floor;
  const Vec least = down < zero ? zero : down, most = up < cn ? up : cn;
  const Vec low_cn = most < least ? least : most;
  const Vec q = cn / cp;
  const Mask c_above = ~c_low & over(q, R);
  const Mask c_below = ~c_low & under(q, R, Rinv);
  cn = c_above ? cp * R : (c_low ? low_cn : cn);
  const Vec qx = abs_of(cx / cxp);
  const Mask x_above = (x_zero & (cx != zero)) | (~x_zero & over(qx, R));
  const Mask x_below = ~x_zero & under(qx, R, Rinv);
  cx = x_above ? signed_as(cxp * R, cx) : cx;
  const Mask c_below_now = ~c_low & under(cn / cp, R, Rinv);
  cn = (c_above & c_below_now) | (~c_above & c_below) ? cp / R : cn;
  const Mask x_below_now = ~x_zero & under(abs_of(cx / cxp), R, Rinv);
  cx = (x_above & x_below_now) | (~x_above & x_below) ? signed_as(cxp / R, cx) : cx;
}

void react_lanes(const Run& run, const Column& c, int32_t i0, Asked* asked) {
  const Vec zero{}, DT = splat(run.DT);
  // The saved values, saved first where the sections save as they are read.
  const Vec cp = load((run.save ? c.con : c.conp) + i0);
  const Vec cxp = load((run.save ? c.conx : c.conxp) + i0);
  if (run.save) {
    store(c.conp + i0, cp);
    store(c.conxp + i0, cxp);
  }
  const Vec A = load(c.area + i0), a0 = load(c.acof + i0), a1 = load(c.acof + i0 + 1);
  const Vec b0 = load(c.bcof + i0), b1 = load(c.bcof + i0 + 1);
  const Vec A1 = load(c.area + i0 + 1);
  const Vec rch = abs_of(load(c.reach + i0));
  const Vec rA = a0 / A, rB = b0 / A;
  const Mask up_wet = A1 != zero;
  const Vec rA1 = up_wet ? a1 / A1 : zero, rB1 = up_wet ? b1 / A1 : zero;
  const Vec sink = 1.0f + DT * rB;
  Vec cn = (cp + DT * rA) / sink;
  const Mask exchange = (A != zero) & lanes::finite(cn);  // else no exchange
  const Vec wanted = cn;
  cn = cn < zero ? zero : cn;
  const Vec dA = (rA - rA1) / rch, dB = (rB - rB1) / rch;
  Vec cx = (cxp + DT * (dA - dB * cn)) / sink;
  cx = lanes::finite(cx) ? cx : cxp;
  if (asked != nullptr) {
    store(asked->con.data() + i0, exchange ? wanted : cp);
    store(asked->conx.data() + i0, exchange ? cx : cxp);
  }
  if (run.limit) limit_lanes(run, cp, cxp, cn, cx);
  if (run.clip) {
    const Vec conmax = splat(run.conmax), conxmax = splat(run.conxmax);
    cn = cn > conmax ? conmax : cn;
    cx = magnitude_within(cx, conxmax);
  }
  store(c.con + i0, exchange ? cn : load(c.con + i0));
  store(c.conx + i0, exchange ? cx : load(c.conx + i0));
}

// Sections `from` down to `to` of link L, each section's asked exchange kept in `asked` when
// given. In release 3.8 whole blocks of sections below the upstream end whose reaches are all
// of non-zero length go side by side (a zero reach may write a warning, which keeps its place
// in the order of the sections).
void react_sections(Model& m, int32_t L, int32_t K, int32_t M, int32_t from, int32_t to, bool save,
                    Asked* asked = nullptr) {
  const Run run = run_of(m, save);
  const int32_t II = m.II(L);
  const Column c = column_of(m, L, K, M);
  int32_t I = from;
  while (I >= to) {
    const int32_t low = I - kLanes + 1;  // the block's lowest section
    bool block = !run.v36 && low >= to && I < II;
    for (int32_t j = low; block && j <= I; ++j) block = c.reach[j - 1] != 0.0f;
    if (block) {
      react_lanes(run, c, low - 1, asked);
      I = low - 1;
    } else {
      react_section(m, run, c, I, L, II, asked);
      --I;
    }
  }
}

// What a tube's bed offers the exchange of a class over the step (exchange_room_step, by
// column index) and the share of it held back for the sub-steps still to come; `held`, the
// largest ratio of a pick-up asked to what the sub-step could give, where the offer held one.
struct Offer {
  const float* step;
  double left;
  double held = 0.0;
  int32_t held_at = 0;  // the section of `held`
  void hold(double asked, double usable, int32_t I) {
    const double ratio = usable > 0.0 ? asked / usable : std::numeric_limits<double>::infinity();
    if (ratio > held) held = ratio, held_at = I;
  }
};

// The length of water each section of a link of n sections holds (from the first): where the
// advection carries it along the link, half the reach to each neighbour; else the exchange's
// box, as long as the river the section stands for (exchange_reach).
void water_lengths(const float* reach, int32_t n, bool carried, float* length) {
  length[0] = reach_share(reach, n, 1);
  int32_t i = 1;
  for (; i + kLanes <= n - 1; i += kLanes)
    store(length + i, 0.5f * (abs_of(load(reach + i - 1)) + abs_of(load(reach + i))));
  for (; i < n; ++i) length[i] = reach_share(reach, n, i + 1);
  if (carried && n >= 2) {
    length[0] *= 0.5f;
    length[n - 1] *= 0.5f;
  }
  if (carried && n == 1) length[0] = 0.0f;
}

// The bed's bill for the exchange of sections 1 to `from` of a link of n sections: the solids
// each took from the tube's bed (ft3, negative for a deposit) are added to `bill`, and a pick-up
// beyond what that bed holds of the class (`room`, which the exchange keeps) is cut to it.
// The water the exchange changed is each section's own (`length`). Returns what the water
// took in all.
double bill_exchange_made(const Column& c, float* room, double* bill, int32_t from,
                          const float* length, Offer& offer) {
  double all = 0.0;
  for (int32_t i = 0; i < from; ++i) {
    const double water = static_cast<double>(c.area[i]) * length[i];
    if (!(water > 0.0)) continue;
    double taken = (static_cast<double>(c.con[i]) - c.conp[i]) * water;
    const double usable = room[i] - static_cast<double>(offer.step[i]) * offer.left;
    if (taken > 0.0 && taken > usable) {
      offer.hold(taken, usable, i + 1);
      taken = std::max(usable, 0.0);
      c.con[i] = static_cast<float>(c.conp[i] + taken / water);
    }
    room[i] = static_cast<float>(room[i] - taken);
    bill[i] += taken;
    all += taken;
  }
  return all;
}

// The exchange of a held upstream end (section n, column n - 1), which keeps the inflow's value:
// its bed takes what the inflow's water drops over the end's own water (or gives what it picks
// up), and the water that has just passed the end into the reach below pays for it (`below`,
// the section under the end; none where there is no such water). Returns what its bed gave.
double bill_held_end(const Run& run, const Column& c, float* room, double* bill, int32_t n,
                     const float* length, bool below, Offer& offer) {
  const int32_t e = n - 1;
  const double water = static_cast<double>(c.area[e]) * length[e];
  if (!(water > 0.0)) return 0.0;
  const Exchange x = exchange_at(run, c, n, n);
  if (!x.made) return 0.0;
  double taken = (static_cast<double>(x.con) - c.conp[e]) * water;
  // With nothing below to carry it, a pick-up at the end would leave with the inflow's water.
  if (!below) taken = std::min(taken, 0.0);
  const double usable = room[e] - static_cast<double>(offer.step[e]) * offer.left;
  if (taken > 0.0 && taken > usable) {
    offer.hold(taken, usable, n);
    taken = std::max(usable, 0.0);
  }
  if (below) {
    const double under = static_cast<double>(c.area[e - 1]) * length[e - 1];
    if (!(under > 0.0)) return 0.0;
    const double con = c.con[e - 1] + taken / under;
    if (con < 0.0) taken = -static_cast<double>(c.con[e - 1]) * under;
    c.con[e - 1] = static_cast<float>(std::max(con, 0.0));
  }
  room[e] = static_cast<float>(room[e] - taken);
  bill[e] += taken;
  return taken;
}

// The gradient the exchange leaves is that of the field it leaves. Where the rates had their
// way it is the rates' own gradient; where the change was cut (the limiter, the cut to what the
// bed holds, the floor at 0) it changes besides by the along-stream
// difference of the cuts over the reach upstream of the section, the upstream end over the
// reach below it. A gradient blind to the cuts disagrees with the values beside it and the
// advection's cubic then gains or loses sediment; one differenced from the whole change
// misses a smooth profile's curvature over the reach. `asked` holds what the exchange of each
// section from `from` down asked for; the sections go four at a time.
void follow_change(Model& m, int32_t L, int32_t K, int32_t M, int32_t from, const Asked& asked) {
  const int32_t n = std::clamp(m.II(L), 0, JIMAX);
  if (n < 2) return;
  const Column c = column_of(m, L, K, M);
  // The cut of each section, the upstream end's as its neighbour feels it.
  std::array<float, JIMAX> cut;
  const int32_t below_end = std::min(from, n - 1);  // the sections below the upstream end
  int32_t i = 0;
  for (; i + kLanes <= below_end; i += kLanes)
    store(cut.data() + i, load(c.con + i) - load(asked.con.data() + i));
  for (; i < below_end; ++i) cut[i] = c.con[i] - asked.con[i];
  // A held end keeps its value: its bed trades with the inflow's water passing it, which the
  // water below pays for (bill_held_end), so it cuts nothing.
  cut[n - 1] = from == n ? c.con[n - 1] - asked.con[n - 1] : 0.0f;
  // The slope of the cuts over reach i + 1 (column index i), 0 over a reach of zero length.
  const auto slope = [&](int32_t i) {
    const float reach = std::fabs(c.reach[i]);
    return reach != 0.0f ? (cut[i] - cut[i + 1]) / reach : 0.0f;
  };
  for (i = 0; i + kLanes <= below_end; i += kLanes) {
    const Vec reach = abs_of(load(c.reach + i));
    const Vec change = load(cut.data() + i) - load(cut.data() + i + 1);
    store(c.conx + i, load(asked.conx.data() + i) + (reach != Vec{} ? change / reach : Vec{}));
  }
  for (; i < below_end; ++i) c.conx[i] = asked.conx[i] + slope(i);
  if (from == n) c.conx[n - 1] = asked.conx[n - 1] + slope(n - 2);
}

}  // namespace

void REACT(Model& m, int32_t I, int32_t L, int32_t K, int32_t M) {
  react_sections(m, L, K, M, I, I, false);
}

void react_link(Model& m, int32_t L, int32_t K, int32_t M) {
  react_sections(m, L, K, M, std::clamp(m.II(L), 0, JIMAX), 1, false);
}

ExchangeBill bed_exchange_link(Model& m, int32_t L, int32_t K, int32_t M, InflowEnd end) {
  const bool inflow_held = end != InflowEnd::exchanged;
  const int32_t n = std::clamp(m.II(L), 0, JIMAX);
  const int32_t from = inflow_held ? n - 1 : n;
  if (inflow_held && n >= 1) {
    m.CONP(n, L, K, M) = m.CON(n, L, K, M);
    m.CONXP(n, L, K, M) = m.CONX(n, L, K, M);
  }
  Asked asked;
  react_sections(m, L, K, M, from, 1, true, m.ISEDI != 0 ? &asked : nullptr);
  // With the sediment routing on, the bed pays for what the exchange took and takes what it
  // gave, section by section: a pick-up beyond what the tube's bed holds of the class is cut to
  // it.
  ExchangeBill bill;
  if (m.ISEDI == 0 || n < 1) return bill;
  const Column c = column_of(m, L, K, M);
  std::array<float, JIMAX> length;
  const bool carried = process_includes(m.IPROC, ProcessBlock::advection);
  water_lengths(c.reach, n, carried, length.data());
  float* room = &m.exchange_room(1, L, K, M);
  double* taken = &m.exchange_taken(1, L, K, M);
  Offer offer{&m.exchange_room_step(1, L, K, M), m.exchange_step_left};
  bill.water = bill_exchange_made(c, room, taken, from, length.data(), offer);
  if (end == InflowEnd::held && n >= 2)
    bill.water += bill_held_end(run_of(m, false), c, room, taken, n, length.data(), true, offer);
  follow_change(m, L, K, M, from, asked);
  if (end == InflowEnd::settled) {
    // Nothing carries the inflow along the link: its end's bed takes what settles from the
    // inflow's water there, and the rest of the inflow passes on.
    bill.inflow = -bill_held_end(run_of(m, false), c, room, taken, n, length.data(), false, offer);
  }
  bill.held = offer.held;
  bill.held_at = offer.held_at;
  return bill;
}

float exchange_reach(const Model& m, int32_t I, int32_t L) {
  return reach_share(&m.REACH(1, L), std::clamp(m.II(L), 0, JIMAX), I);
}

double water_length(const Model& m, int32_t I, int32_t L) {
  if (process_includes(m.IPROC, ProcessBlock::advection)) return carried_length(m, I, L);
  return exchange_reach(m, I, L);
}

}  // namespace corvala
