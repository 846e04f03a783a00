#include "sediment/routing/continuity.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hydraulics/section/datatr.h"
#include "input/errwar.h"
#include "sediment/routing/bank_continuity.h"
#include "sediment/routing/bed_settle.h"
#include "sediment/routing/raise.h"
#include "sediment/routing/sedlod.h"
#include "sediment/routing/timestp.h"
#include "state/lanes.h"
#include "textio/stop.h"

namespace corvala {
namespace {

// Wetted perimeter of tube T at working section j; a tube without depth has none.
// Reported for the section itself only, not again as a neighbour.
float wetted_perimeter(Model& m, int32_t j, int32_t T, bool report) {
  const float r = m.HYDRAST(j, T);
  if (r > 0.0f) return m.AREAST(j, T) / r;
  if (report) {
    report_per_place(m, err::TubeWithoutDepth, net_section(m, j), m.CURLINK, static_cast<float>(T));
  }
  return 0.0f;
}

// The active-layer thickness of section j: its own, or the link's where it has none.
float layer_thickness(const Model& m, int32_t j) {
  const float own = active_layer_thickness(m, j);
  return own > 0.0f ? own : m.ALTHK;
}

// The layers of one section through its continuity, a row per quantity with the classes
// side by side (class k at k - 1), so that the rules below, which touch every class for the
// change of each, run over contiguous rows. Classes past NFRAC stay zero and are never
// stored back.
struct SectionLayers {
  std::array<float, JNFRAC> tka{};  // TKA(j, .): active layer thickness by class
  std::array<float, JNFRAC> tki{};  // TKI(j, .): inactive layer thickness by class
  std::array<float, JNFRAC> pn{};   // PN(j, .): active layer fractions
  std::array<float, JNFRAC> p{};    // P(j, .): bed fractions below the layers
  std::array<float, JNFRAC> p1{};   // P1(j, .): inactive layer fractions, where refilled from
  bool p1_set = false;              // P1 was written
  bool pn_due = false;              // pn is owed: TKA / alt of every class, formed when read
  float alt = 0.0f;                 // the section's active-layer thickness
};

int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

void load_layers(const Model& m, int32_t j, SectionLayers& s) {
  for (int32_t k = 1; k <= class_count(m); ++k) {
    s.tka[k - 1] = m.TKA(j, k);
    s.tki[k - 1] = m.TKI(j, k);
    s.pn[k - 1] = m.PN(j, k);
    s.p[k - 1] = m.P(j, k);
  }
  s.alt = layer_thickness(m, j);
}

// After any rule the active fractions are the layer's thicknesses over its thickness; the
// rules leave them owed and only a deposit within the layer and the store read them.
void settle_fractions(SectionLayers& s) {
  if (!s.pn_due) return;
  for (int32_t i = 0; i < JNFRAC; ++i) s.pn[i] = s.tka[i] / s.alt;
  s.pn_due = false;
}

void store_layers(Model& m, int32_t j, SectionLayers& s) {
  settle_fractions(s);
  for (int32_t k = 1; k <= class_count(m); ++k) {
    m.TKA(j, k) = s.tka[k - 1];
    m.TKI(j, k) = s.tki[k - 1];
    m.PN(j, k) = s.pn[k - 1];
    if (s.p1_set) m.P1(j, k) = s.p1[k - 1];
  }
}

static_assert(lanes::kWidth == 4 && JNFRAC % lanes::kWidth == 0);

// Slot i of `row` becomes v, written with its whole group of four slots: the layer rules read
// the row by groups right after, and a group read of a slot just written alone waits for that
// write.
void set_slot(std::array<float, JNFRAC>& row, int32_t i, float v) {
  float* group = row.data() + (i & ~3);
  const lanes::Mask slots = {0, 1, 2, 3};
  const lanes::Vec value = {v, v, v, v};
  lanes::store(group, slots == (i & 3) ? value : lanes::load(group));
}

// Class k of the active layer also takes `dbe` (after every class gave its share).
void add_to_class(SectionLayers& s, int32_t k, float dbe) {
  set_slot(s.tka, k - 1, s.tka[k - 1] + dbe);
  s.pn_due = true;
}

// Deposit of thickness dbe of fraction k. Inlined into each of its callers, the per-class
// steps of the continuity, which are the inner loop of the bed step.
[[gnu::always_inline]] inline void deposit(SectionLayers& s, int32_t k, float dbe) {
  const float alt = s.alt;
  if (dbe >= alt) {
    // Thicker than the active layer: the layer becomes pure fraction k, the old layer and
    // the rest of the deposit go below.
    for (int32_t i = 0; i < JNFRAC; ++i) {
      s.tki[i] = s.tki[i] + s.tka[i];
      s.tka[i] = 0.0f;
    }
    s.tki[k - 1] = s.tki[k - 1] - alt + dbe;
    s.tka[k - 1] = alt;
    s.pn_due = true;
    return;
  }
  // The deposit enters the active layer; the same thickness of the old mixture passes down.
  const auto pass_down = [&](auto fraction) {
    for (int32_t i = 0; i < JNFRAC; ++i) {
      const float pn = fraction(i);
      s.tka[i] = s.tka[i] - dbe * pn;
      s.tki[i] = s.tki[i] + dbe * pn;
    }
  };
  if (s.pn_due) {
    pass_down([&](int32_t i) { return s.tka[i] / alt; });
  } else {
    pass_down([&](int32_t i) { return s.pn[i]; });
  }
  add_to_class(s, k, dbe);
}

// Scour of thickness -dbe of fraction k, the active layer refilled from the inactive layer
// and, beyond it, from the bed below. Updates the running inactive total.
[[gnu::always_inline]] inline void scour(SectionLayers& s, bool moves, int32_t k, float dbe,
                                         float& ti) {
  if (ti > 0.0f && -dbe > ti) {
    if (moves) {
      for (int32_t i = 0; i < JNFRAC; ++i) {
        s.p1[i] = s.tki[i] / ti;
        s.tka[i] = s.tka[i] + s.p1[i] * ti + (-dbe - ti) * s.p[i];
        s.tki[i] = 0.0f;
      }
      s.p1_set = true;
      add_to_class(s, k, dbe);
    }
    ti = 0.0f;
  } else if (ti > 0.0f) {
    if (moves) {
      for (int32_t i = 0; i < JNFRAC; ++i) {
        s.p1[i] = s.tki[i] / ti;
        s.tka[i] = s.tka[i] - dbe * s.p1[i];
        s.tki[i] = s.tki[i] + dbe * s.p1[i];
      }
      s.p1_set = true;
      add_to_class(s, k, dbe);
    }
    ti = ti + dbe;
  } else if (moves) {
    for (int32_t i = 0; i < JNFRAC; ++i) s.tka[i] = s.tka[i] - dbe * s.p[i];
    add_to_class(s, k, dbe);
  }
}

// Reach lengths downstream (dx1) and upstream (dx2) of working section j.
void reach_lengths(const Model& m, int32_t j, float& dx1, float& dx2) {
  const int32_t n = m.NSECW;
  if (n == 1) {
    dx1 = std::fabs(m.REACH(1, m.CURLINK));
    dx2 = dx1;
    return;
  }
  dx1 = j == n ? std::fabs(m.STA(j) - m.STA(j - 1)) : std::fabs(m.STA(j + 1) - m.STA(j));
  dx2 = j == 1 ? std::fabs(m.STA(2) - m.STA(1)) : std::fabs(m.STA(j) - m.STA(j - 1));
}

}  // namespace

float continuity_bed_area(Model& m, int32_t j, int32_t T) {
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  reach_lengths(m, j, dx1, dx2);
  wetted_perimeter(m, j, T, true);
  return solids_per_width(m, dx1, dx2) * tube_bed_width(m, j, T);
}

bool vertical_path_due(const Model& m, int32_t j, int32_t T, float capacity) {
  const bool narrow = m.ISWCN(j, T) == 1;
  const bool widen = m.ISWCW(j, T) == 1;
  if (!narrow && !widen) return true;
  const float arriving = m.QBT(j - 1);
  return (narrow && capacity > arriving) || (widen && arriving > capacity);
}

namespace {

// The section's own capacity (tons/day), as its capacity step left QBN(j, .).
float section_capacity(const Model& m, int32_t j) {
  float total = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) total = total + m.QBN(j, k);
  return sediment_rate(m, total);
}

// The imbalance of every class, net[k] for k = 1..NFRAC (ft3).
using ClassNet = std::array<float, JNFRAC + 1>;

// The imbalance of a class is what enters (the link's inflow at the first section, else the
// load of the section above) less what leaves, with the lateral inflow. `supply`, when
// given, takes what enters with the lateral inflow. The suspended load enters no imbalance:
// the bed pays for its exchange with the water through the bill (bill_exchange).
void class_net(const Model& m, int32_t j, int32_t T, ClassNet& net, ClassNet* supply = nullptr) {
  const int32_t L = m.CURLINK;
  const int32_t n = m.NFRAC;
  for (int32_t k = 1; k <= n; ++k) {
    const float in = j == 1 ? m.SEDIN(T, k, L) : m.QBN(j - 1, k);
    net[k] = in - m.QBN(j, k) + m.QLT(j, T, k);
    if (supply != nullptr) (*supply)[k] = in + m.QLT(j, T, k);
  }
}

// The bed of tube T at section j pays for what the suspended exchange took from it since the
// last bill (exchange_taken) and takes what it gave, over the bed area A: a deposit always, a
// pick-up as far as the active layer and the room above the lower bed limit reach, which is
// what the exchange was offered (exchange_room). A rest left by rounding stays on the bill for
// the next step; none of it goes on with the load.
// Returns the bed change; the class's change is added to `dbe`.
float bill_exchange(Model& m, int32_t j, int32_t T, float A, SectionLayers& s, float& ti,
                    float& room, ClassNet& dbe) {
  const bool moves = m.FIXBED == 0;
  float be = 0.0f;
  std::fill(dbe.begin(), dbe.end(), 0.0f);
  if (A == 0.0f) return be;
  // Class k's bill, one class stride after class k - 1's.
  double* const bill = &m.exchange_taken(net_section(m, j), m.CURLINK, 1, T);
  constexpr std::ptrdiff_t stride = decltype(m.exchange_taken)::stride(3);
  // The pick-ups first: each only adds to the other classes' share of the active layer, so that
  // every class pays what it was offered (exchange_room) before a deposit passes some down.
  for (const bool pick_up : {true, false}) {
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      double& taken = bill[stride * (k - 1)];
      if (taken == 0.0 || (taken > 0.0) != pick_up) continue;
      float d = static_cast<float>(-taken / A);
      if (d >= 0.0f) {
        ti = ti + d;
        // The deposit passes down the mixture the layer holds: the fractions of a layer never
        // formed (a section first routed after the first step) would pass down what it lacks.
        s.pn_due = true;
        if (moves) deposit(s, k, d);
      } else {
        d = std::min(std::max({d, -s.tka[k - 1], -room}), 0.0f);
        if (d < 0.0f) scour(s, moves, k, d, ti);
      }
      room = std::max(room + d, 0.0f);
      taken = taken + static_cast<double>(d) * A;
      dbe[k] = d;
      be = be + d;
    }
  }
  return be;
}

// Vertical path: bed change of every fraction with the layer rules over the tube's bed
// area A, a scour of at most `room` (tube_bed). What the scour limit or the deposition cap
// held back travels on with the load; a tube without wetted bed passes the whole imbalance on.
void vertical_path(Model& m, int32_t j, int32_t T, float ti, float A, float room) {
  ClassNet net;
  ClassNet supply;
  class_net(m, j, T, net, &supply);
  const bool moves = m.FIXBED == 0;
  const bool capped = m.IDEPCAP == 0 && m.iso == 1;
  SectionLayers s;
  load_layers(m, j, s);
  ClassNet billed;
  float be = m.BE(j) + bill_exchange(m, j, T, A, s, ti, room, billed);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    if (A == 0.0f) {
      m.DBE(k) = 0.0f;
      m.QBN(j, k) = supply[k];
      continue;
    }
    const float wanted = net[k] / A;
    float dbe = wanted;
    const float tka = s.tka[k - 1];
    if (dbe >= 0.0f) {
      if (capped && dbe >= tka) dbe = tka;
      ti = ti + dbe;
      if (moves) deposit(s, k, dbe);
    } else {
      if (tka < -dbe) dbe = -tka;
      if (-dbe > room) {
        report_once(m, err::ScourAtLowerBedLimit, net_section(m, j), m.CURLINK, -wanted);
        dbe = -room;
      }
      scour(s, moves, k, dbe, ti);
    }
    room = std::max(room + dbe, 0.0f);
    m.DBE(k) = billed[k] + dbe;
    be = be + dbe;
    // The load that leaves is what the section was given less what its bed took: formed
    // from the supply, not as the capacity less the part held back, which is lost in
    // single precision when a capacity is many orders above the load.
    if (dbe != wanted) m.QBN(j, k) = supply[k] - dbe * A;
  }
  m.BE(j) = be;
  store_layers(m, j, s);
  // What the bed now holds of each class, for the suspended exchange to pick up: its active
  // layer, and of the room above a lower bed limit the class's share of the layer, so that the
  // next bill can pay every pick-up the exchange makes.
  float* const room_k = &m.exchange_room(net_section(m, j), m.CURLINK, 1, T);
  float* const step_k = &m.exchange_room_step(net_section(m, j), m.CURLINK, 1, T);
  constexpr std::ptrdiff_t stride = decltype(m.exchange_room)::stride(3);
  for (int32_t k = 1; k <= m.NFRAC; ++k)
    room_k[stride * (k - 1)] = step_k[stride * (k - 1)] =
        std::min(s.tka[k - 1], room * s.pn[k - 1]) * A;
}

// Bank path of a width-flagged section: the same imbalance moves the tube's bank; the layers
// and the load stay as they are.
void bank_path(Model& m, int32_t j, int32_t T, float dx1, float dx2) {
  BankTerms b;
  b.dx1 = dx1;
  b.dx2 = dx2;
  class_net(m, j, T, b.net);
  bank_continuity(m, j, T, b);
}

}  // namespace

ContinuityPath sediment_continuity(Model& m, int32_t j, int32_t T, float ti) {
  float dx1 = 0.0f;
  float dx2 = 0.0f;
  reach_lengths(m, j, dx1, dx2);
  ContinuityPath path;
  path.solids = solids_per_width(m, dx1, dx2);
  if (!vertical_path_due(m, j, T, section_capacity(m, j))) {
    path.vertical = false;
    bank_path(m, j, T, dx1, dx2);
    return path;
  }
  wetted_perimeter(m, j, T, true);
  if (path.solids == 0.0f) textio::stop(1999);
  path.cells = tube_cells(m, j, T);
  const TubeBed bed = tube_bed(m, path.cells, j, T);
  path.A = path.solids * bed.width;
  vertical_path(m, j, T, ti, path.A, bed.room);
  return path;
}

void end_of_section(Model& m, int32_t j, int32_t T) {
  const int32_t L = m.CURLINK;
  float total = 0.0f;
  for (int32_t k = 1; k <= m.NFRAC; ++k) total = total + m.QBN(j, k);
  m.QBT(j) = sediment_rate(m, total);
  const int32_t N = net_section(m, j);
  m.QSTUBE(N, L, T) = m.QBT(j);
  m.BETUBE(N, L, T) = m.BE(j);
}

}  // namespace corvala
