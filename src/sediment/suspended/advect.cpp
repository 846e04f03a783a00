#include "sediment/suspended/advect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "sediment/suspended/cip.h"

namespace corvala {

namespace {

// Bookkeeping of one call: which link ends are known, how far each link's downward and
// upward sweeps have come, which nodes are mixed, and the flow direction at every node.
struct Sweeps {
  Model& m;
  int32_t K, M;
  CipMemo* memo;
  std::vector<CipStep>* record = nullptr;  // where the call's steps go, if anywhere
  std::array<int32_t, JLINKS + 1> LKCAL{}, LKU{}, LKD{}, LKU1{}, LKD1{};
  std::array<int32_t, JNODES + 1> NDCAL{};
  std::array<std::array<int32_t, JKMAX + 1>, JNODES + 1> IDIR{};
  std::array<int32_t, JKMAX + 1> LKI{};
  float s = 0.0f;        // direction sign of the section handled most recently
  bool restart = false;  // sweep the first incomplete link without the ordering rules
  int32_t last = 0;      // last section handled by the current sweep
};

// The link's end section at node N for slot J.
int32_t end_section(const Model& m, int32_t N, int32_t J) {
  const int32_t L = std::abs(m.LL(N, J));
  return m.LL(N, J) > 0 ? m.II(L) : 1;
}

// Direction of the link's flow taken from its end discharges, downstream when it has none;
// chosen for a still section met before any other section has set a direction.
float link_direction(const Model& m, int32_t L, int32_t M) {
  for (int32_t E : {m.II(L), 1}) {
    const float q = m.Q4(E, L, M);
    if (q > 0.0f) return 1.0f;
    if (q < 0.0f) return -1.0f;
  }
  return 1.0f;
}

// The flow direction of every link end at every node, from the tube discharges.
void find_directions(Sweeps& w) {
  Model& m = w.m;
  for (int32_t N = m.NODES; N >= 1; --N) {
    for (int32_t J = 1; J <= m.KK(N); ++J) {
      const int32_t L = std::abs(m.LL(N, J));
      const int32_t E = end_section(m, N, J);
      float q = m.Q4(E, L, w.M);
      if (q == 0.0f && m.II(L) >= 2) q = m.Q4(E != 1 ? E - 1 : 2, L, w.M);
      // An end without discharge at the end and beside it has no direction: no link here.
      const float d = static_cast<float>(m.LL(N, J)) * q;
      w.IDIR[N][J] = d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
    }
  }
}

void start_call(Sweeps& w) {
  Model& m = w.m;
  for (int32_t N = 1; N <= m.NODES; ++N) w.NDCAL[N] = m.NUSDS(N) != 1 ? 1 : 0;
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    w.LKU[L] = m.NUSDS(m.MU(L)) == 0 ? 1 : 0;
    w.LKD[L] = m.NUSDS(m.MD(L)) == 2 ? 1 : 0;
    w.LKU1[L] = m.II(L);
    w.LKD1[L] = 1;
  }
  find_directions(w);
  // A section that receives no value in this call (an end at a node that hands nothing on)
  // keeps its own old values; the boundary rules wrote the same values into both copies.
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    const int32_t n = std::min(m.II(L), JIMAX);
    if (n < 1) continue;
    std::copy_n(&m.CON(1, L, w.K, w.M), n, &m.CONTE(1, L));
    std::copy_n(&m.CONX(1, L, w.K, w.M), n, &m.CONXTE(1, L));
  }
}

// A still (or undefined) velocity takes 0.001 ft/s in the direction last handled.
void replace_still(Sweeps& w, int32_t I, int32_t L) {
  if (w.s == 0.0f) w.s = link_direction(w.m, L, w.M);
  w.m.VEL4(I, L, w.M) = 0.001f * w.s;
  if (w.memo != nullptr) w.memo->velocities_changed();
}

bool still(float v) { return v == 0.0f || std::isnan(v); }

float reach_to(const Model& m, int32_t I, int32_t U, int32_t L) {
  return U == I + 1 ? m.REACH(I, L) : m.REACH(I - 1, L);
}

float departure(Sweeps& w, int32_t I, int32_t U, int32_t L, bool clamp) {
  const CipPoint p{I, U, L, w.K, w.M, w.s, reach_to(w.m, I, U, L)};
  if (w.memo == nullptr) return cip_departure(w.m, p, clamp);
  const float xi = w.memo->departure(w.m, p);
  return clamp && xi < 0.0f ? 0.0f : xi;
}

enum class Step { next, end };

// Place of section I of link L in a column of the field.
int32_t column_index(int32_t I, int32_t L) { return (I - 1) + JIMAX * (L - 1); }

// The field of a call as the repeated steps and the junction mixing read and write it, by
// column index: the old values (c, cx) and the new ones (n, nx) of one fraction, CON/CONX and
// CONTE/CONXTE.
struct OneFraction {
  using V = float;
  const float *con, *conx;
  float *te, *xte;
  V c(int32_t i) const { return con[i]; }
  V cx(int32_t i) const { return conx[i]; }
  V n(int32_t i) const { return te[i]; }
  V nx(int32_t i) const { return xte[i]; }
  void set_n(int32_t i, V v) const { te[i] = v; }
  void set_nx(int32_t i, V v) const { xte[i] = v; }
};

OneFraction state_field(Model& m, int32_t K, int32_t M) {
  return {&m.CON(1, 1, K, M), &m.CONX(1, 1, K, M), &m.CONTE(1, 1), &m.CONXTE(1, 1)};
}

// The same for lanes::kWidth fractions side by side: the values of a section for the group
// as one vector, kWidth floats at kWidth times its column index.
constexpr int32_t kW = lanes::kWidth;
struct FractionLanes {
  using V = lanes::Vec;
  float *con, *conx, *te, *xte;
  V c(int32_t i) const { return lanes::load(con + kW * i); }
  V cx(int32_t i) const { return lanes::load(conx + kW * i); }
  V n(int32_t i) const { return lanes::load(te + kW * i); }
  V nx(int32_t i) const { return lanes::load(xte + kW * i); }
  void set_n(int32_t i, V v) const { lanes::store(te + kW * i, v); }
  void set_nx(int32_t i, V v) const { lanes::store(xte + kW * i, v); }
  void set_c(int32_t i, V v) const { lanes::store(con + kW * i, v); }
  void set_cx(int32_t i, V v) const { lanes::store(conx + kW * i, v); }
};

CipStep step_at(CipStep::Kind kind, bool trap_armed, int32_t I, int32_t U, int32_t L) {
  CipStep st{};
  st.kind = kind;
  st.trap_armed = trap_armed;
  st.I = static_cast<int16_t>(I);
  st.U = static_cast<int16_t>(U);
  st.L = static_cast<int16_t>(L);
  st.at = column_index(I, L);
  st.from = column_index(U, L);
  return st;
}

// The update of section I once its direction is known: space or time interpolation, or a
// stop when the time interpolation needs a neighbour value this sweep has not produced yet.
// stop_sign is the direction that cannot be completed in this sweep.
Step update(Sweeps& w, int32_t I, int32_t L, int32_t U, float stop_sign, bool trap_armed,
            float xi) {
  Model& m = w.m;
  const CipPoint p{I, U, L, w.K, w.M, w.s, reach_to(m, I, U, L)};
  if (xi <= 1.0f) {
    CipStep st = step_at(CipStep::Kind::space, false, I, U, L);
    st.space = cip_space_weights(m, p, xi);
    cip_space_apply(m, p, st.space);
    if (w.record != nullptr) w.record->push_back(st);
    return Step::next;
  }
  const CipCrossing c = w.memo != nullptr ? w.memo->crossing(m, p) : cip_crossing(m, p);
  if (w.s == stop_sign && !w.restart) return Step::end;
  CipStep st = step_at(CipStep::Kind::time, trap_armed, I, U, L);
  st.time = cip_time_weights(m, p, c);
  cip_time_apply(m, p, st.time, trap_armed);
  if (w.record != nullptr) w.record->push_back(st);
  return Step::next;
}

// Sections LKU1 down to LKD1.
void sweep_down(Sweeps& w, int32_t L) {
  Model& m = w.m;
  const int32_t IIL = m.II(L);
  w.last = w.LKU1[L];
  for (int32_t I = w.LKU1[L]; I >= w.LKD1[L]; --I) {
    float v = m.VEL4(I, L, w.M);
    if (still(v)) {
      replace_still(w, I, L);
      v = m.VEL4(I, L, w.M);
    }
    if (I == IIL && v > 0.0f) continue;  // inflow end: keeps its boundary or junction value
    w.last = I;
    int32_t U;
    if (v > 0.0f) {
      w.s = 1.0f;
      U = I + 1;
    } else {
      w.s = -1.0f;
      U = I - 1;
      if (I == 1) break;  // inflow end of a reversed link
    }
    float xi = departure(w, I, U, L, false);
    if (xi < 0.0f) {
      w.s = -w.s;
      U = U == I + 1 ? I - 1 : I + 1;
      if (U == I + 1 && I == IIL) continue;
      if (U == I - 1 && I == 1) break;
      xi = departure(w, I, U, L, true);
    }
    if (update(w, I, L, U, -1.0f, false, xi) == Step::end) break;
  }
  w.LKU1[L] = w.last;
  if (w.LKU1[L] == 2 && m.VEL4(1, L, w.M) < 0.0f) w.LKCAL[L] = 1;
  if (w.LKU1[L] == 1) {
    w.LKCAL[L] = 1;
    w.LKD[L] = 1;
  }
  w.restart = false;
}

// Sections 1 up to LKU1, the mirror of the downward sweep.
void sweep_up(Sweeps& w, int32_t L) {
  Model& m = w.m;
  const int32_t IIL = m.II(L);
  const int32_t top = w.LKU1[L];
  w.last = 1;
  for (int32_t I = 1; I <= top; ++I) {
    float v = m.VEL4(I, L, w.M);
    if (still(v)) {
      replace_still(w, I, L);
      v = m.VEL4(I, L, w.M);
    }
    if (I == 1 && v < 0.0f) continue;  // inflow end of a reversed link
    w.last = I;
    int32_t U;
    if (v < 0.0f) {
      w.s = -1.0f;
      U = I - 1;
    } else {
      w.s = 1.0f;
      U = I + 1;
      if (I == IIL) break;  // inflow end of the link
    }
    float xi = departure(w, I, U, L, false);
    if (xi < 0.0f) {
      w.s = -w.s;
      U = U == I + 1 ? I - 1 : I + 1;
      if (U == I + 1 && I == IIL) break;
      if (U == I - 1 && I == 1) continue;
      xi = departure(w, I, U, L, true);
    }
    if (update(w, I, L, U, 1.0f, true, xi) == Step::end) break;
  }
  w.LKD1[L] = w.last;
  if (w.LKU1[L] - w.LKD1[L] <= 1) {
    w.LKCAL[L] = 1;
    if (w.LKD1[L] == IIL) w.LKU[L] = 1;
  }
}

// Every link end where flow enters node N is known.
bool ready(const Sweeps& w, int32_t N) {
  const Model& m = w.m;
  for (int32_t J = 1; J <= m.KK(N); ++J) {
    if (w.IDIR[N][J] != -1) continue;
    const int32_t L = std::abs(m.LL(N, J));
    if ((m.LL(N, J) < 0 ? w.LKD[L] : w.LKU[L]) != 1) return false;
  }
  return true;
}

// Mixes the inflows of node N by tube discharge and hands the mixed value to the outflowing
// ends. The gradient handed on is that of the mixed flux in time (u CONX of each inflow) over
// the outflow's velocity, so that a front keeps its mass where it passes into a faster or a
// slower link. With bookkeeping the node is marked mixed and the outflowing links may be
// swept. True when a value was handed on.
template <class F>
bool mix(Sweeps& w, int32_t N, bool bookkeeping, const F& f) {
  using V = typename F::V;
  Model& m = w.m;
  if (bookkeeping) w.NDCAL[N] = 1;
  m.NLKIN = 0;
  m.NLKOUT = 0;
  V S{}, Sx{};
  float Qo = 0.0f;
  for (int32_t J = 1; J <= m.KK(N); ++J) {
    const int32_t L = std::abs(m.LL(N, J));
    const int32_t E = end_section(m, N, J);
    const float q = std::fabs(m.Q4(E, L, w.M));
    if (w.IDIR[N][J] < 0) {
      m.LKIN(++m.NLKIN) = L;
      S = S + q * f.n(column_index(E, L));
      Sx = Sx + q * std::fabs(m.VEL4(E, L, w.M)) * f.nx(column_index(E, L));
    } else if (w.IDIR[N][J] > 0) {
      m.LKOUT(++m.NLKOUT) = L;
      w.LKI[m.NLKOUT] = E;
      Qo = Qo + q;
    }
  }
  if (Qo == 0.0f || m.NLKIN == 0) return false;
  for (int32_t n = 1; n <= m.NLKOUT; ++n) {
    const int32_t L = m.LKOUT(n);
    const int32_t E = w.LKI[n];
    f.set_n(column_index(E, L), S / Qo);
    const float u = std::fabs(m.VEL4(E, L, w.M));
    f.set_nx(column_index(E, L), u > 0.0f ? Sx / Qo / u : V{});
    if (!bookkeeping) continue;
    if (E == 1) {
      w.LKD[L] = 1;
      w.LKD1[L] = 1;
    } else {
      w.LKU[L] = 1;
      w.LKU1[L] = m.II(L);
    }
  }
  return true;
}

bool mix(Sweeps& w, int32_t N, bool bookkeeping) {
  return mix(w, N, bookkeeping, state_field(w.m, w.K, w.M));
}

// Mixes every ready node not yet mixed, in the given order; true when one handed a value on.
bool junction_pass(Sweeps& w, bool descending) {
  bool handed = false;
  const int32_t n = w.m.NODES;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t N = descending ? n - k + 1 : k;
    if (w.NDCAL[N] != 1 && ready(w, N) && mix(w, N, true)) {
      handed = true;
      if (w.record != nullptr) w.record->push_back(step_at(CipStep::Kind::mix, false, N, 1, 1));
    }
  }
  return handed;
}

void downward_pass(Sweeps& w) {
  Model& m = w.m;
  for (int32_t N = m.NODES; N >= 1; --N) {
    for (int32_t J = 1; J <= m.KK(N); ++J) {
      const int32_t L = std::abs(m.LL(N, J));
      if (w.LKCAL[L] != 1 && w.LKD1[L] <= w.LKU1[L] &&
          (w.restart || (w.LKU[L] == 1 && w.LKU1[L] == m.II(L))))
        sweep_down(w, L);
    }
  }
  // A link listed at no node is still swept under the restart rule, so the call ends.
  for (int32_t L = 1; w.restart && L <= m.LINKS; ++L) {
    if (w.LKCAL[L] != 1) sweep_down(w, L);
  }
}

void upward_pass(Sweeps& w) {
  Model& m = w.m;
  for (int32_t N = 1; N <= m.NODES; ++N) {
    for (int32_t J = 1; J <= m.KK(N); ++J) {
      const int32_t L = std::abs(m.LL(N, J));
      if (w.LKD[L] == 1 && w.LKD1[L] == 1 && w.LKCAL[L] != 1) sweep_up(w, L);
    }
  }
}

// Sweeps and mixes until every link is complete.
void run_sweeps(Sweeps& w) {
  Model& m = w.m;
  // Every round either completes the links or sweeps one link to completion under the
  // restart rule, so LINKS + 1 rounds always suffice.
  for (int32_t round = 0; round <= m.LINKS; ++round) {
    do downward_pass(w);
    while (junction_pass(w, true));
    do upward_pass(w);
    while (junction_pass(w, false));
    bool all = true;
    for (int32_t L = 1; L <= m.LINKS; ++L) {
      if (w.LKU1[L] - w.LKD1[L] <= 1) w.LKCAL[L] = 1;
      all = all && w.LKCAL[L] == 1;
    }
    if (all) return;
    w.restart = true;
  }
}

// The steps recorded by an earlier call of the tube, on the field f of this call. A time
// update that writes a line goes through cip_time_apply (never met side by side: only steps
// that write nothing are repeated so).
template <class F>
void repeat_steps(Sweeps& w, const std::vector<CipStep>& steps, const F& f) {
  using V = typename F::V;
  for (const CipStep& st : steps) {
    switch (st.kind) {
      case CipStep::Kind::space: {
        V C, G;
        cip_space_values(st.space, f.c(st.from), f.c(st.at), f.cx(st.from), f.cx(st.at), C, G);
        f.set_n(st.at, C);
        f.set_nx(st.at, G);
        break;
      }
      case CipStep::Kind::time:
        if (st.time.uc == 0.0f || (st.time.den == 0.0f && st.trap_armed)) {
          cip_time_apply(w.m, {st.I, st.U, st.L, w.K, w.M, 0.0f, 0.0f}, st.time, st.trap_armed);
        } else {
          V C = f.n(st.at), G = f.nx(st.at);
          cip_time_values(st.time, f.c(st.from), f.cx(st.from), f.n(st.from), f.nx(st.from), C, G);
          f.set_n(st.at, C);
          f.set_nx(st.at, G);
        }
        break;
      case CipStep::Kind::mix:
        mix(w, st.I, false, f);
        break;
    }
  }
}

// What the copy-back holds the new values to.
struct Limits {
  bool v38, clip;
  float conmax, conxmax;
};

Limits limits_of(const Model& m) {
  const bool v38 = m.release != Release::v36;
  return {v38, !v38 || m.NOCLIP == 0, m.conmax, m.conxmax};
}

// x in every element of V (one float, or lanes::Vec).
template <class V>
V every(float x) {
  if constexpr (std::is_same_v<V, float>) {
    return x;
  } else {
    static_assert(kW == 4);
    return V{x, x, x, x};
  }
}
float magnitude(float v) { return std::fabs(v); }
lanes::Vec magnitude(lanes::Vec v) { return lanes::abs_of(v); }

// The new values te, xte of one section into C and CX: negative concentrations become 0 and,
// unless clipping is off, both are held within conmax and conxmax. Of one fraction (float)
// or of several side by side (lanes::Vec), element by element.
template <class V>
void keep_new(const Limits& k, V& C, V& CX, V& te, V& xte) {
  const V zero{};
  // A value that could not be formed leaves the section as it was.
  C = te == te ? te : C;
  CX = xte == xte ? xte : CX;
  const auto negative = C < zero;
  C = negative ? zero : C;
  if (k.v38) te = negative ? zero : te;
  if (!k.clip) return;
  const V hi = every<V>(std::fabs(k.conxmax)), lo = every<V>(-std::fabs(k.conxmax));
  const auto wide = magnitude(CX) > every<V>(k.conxmax);
  CX = wide ? (CX < zero ? lo : hi) : CX;
  if (k.v38) xte = wide ? CX : xte;
  const V conmax = every<V>(k.conmax);
  const auto over = C > conmax;
  C = over ? conmax : C;
  if (k.v38) te = over ? conmax : te;
}

// Rows r[0..3] become the columns: r[j][q] goes to r[q][j].
void transpose(lanes::Vec (&r)[kW]) {
  static_assert(kW == 4);
  const lanes::Vec t0 = __builtin_shufflevector(r[0], r[1], 0, 4, 1, 5);
  const lanes::Vec t1 = __builtin_shufflevector(r[0], r[1], 2, 6, 3, 7);
  const lanes::Vec t2 = __builtin_shufflevector(r[2], r[3], 0, 4, 1, 5);
  const lanes::Vec t3 = __builtin_shufflevector(r[2], r[3], 2, 6, 3, 7);
  r[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  r[1] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  r[2] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  r[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

int32_t link_count(const Model& m) { return std::min(m.LINKS, JLINKS); }
int32_t sections(const Model& m, int32_t L) { return std::min(m.II(L), JIMAX); }

// Suspended volume per unit concentration of each section of link L (section I at I - 1): its
// tube area over half of each reach beside it. Formed once for every fraction the link holds
// an undershoot of.
using LinkVolumes = std::array<double, JIMAX>;

void link_volumes(const Model& m, int32_t L, int32_t M, LinkVolumes& vol) {
  for (int32_t I = 1; I <= sections(m, L); ++I)
    vol[I - 1] = static_cast<double>(m.AREA4(I, L, M)) * carried_length(m, I, L);
}

// Whether any of the count values from v is below zero.
bool any_undershoot(const float* v, int32_t count) {
  return std::any_of(v, v + count, [](float x) { return x < 0.0f; });
}

// The new values of link L for one fraction, section I at v[stride (I - 1)], before they are
// kept. The cubic undershoots beside a sharp front, and an undershoot below zero cannot stand;
// setting it to zero alone would add its mass, so a pulse would grow with every step. The
// mass it adds is taken from the sections around it (first those beside it, where the
// overshoot that pairs with the undershoot lies), and whatever they cannot give from every
// section that holds some. An inflow end keeps its given value. vol holds the link's volumes.
void conserve_undershoots(const Model& m, int32_t L, int32_t M, const LinkVolumes& vol, float* v,
                          int32_t stride) {
  const int32_t n = sections(m, L);
  auto at = [&](int32_t I) -> float& { return v[static_cast<ptrdiff_t>(stride) * (I - 1)]; };
  int32_t first = 1;
  while (first <= n && !(at(first) < 0.0f)) ++first;
  if (first > n) return;
  // Sections that may give: not an end through which the flow enters.
  const int32_t lo = m.VEL4(1, L, M) < 0.0f ? 2 : 1;
  const int32_t hi = m.VEL4(n, L, M) > 0.0f ? n - 1 : n;
  auto gives = [&](int32_t I) { return I >= lo && I <= hi && at(I) > 0.0f; };
  constexpr int32_t kNear = 2;  // sections each side where the paired overshoot lies
  double rest = 0.0;
  for (int32_t I = first; I <= n; ++I) {
    if (!(at(I) < 0.0f)) continue;
    double need = -static_cast<double>(at(I)) * vol[I - 1];
    at(I) = 0.0f;
    for (int32_t r = 1; r <= kNear && need > 0.0; ++r) {
      double held = 0.0;
      for (int32_t J : {I - r, I + r})
        if (gives(J)) held += at(J) * vol[J - 1];
      if (!(held > 0.0)) continue;
      const double take = std::min(need, held);
      const double keep = 1.0 - take / held;
      for (int32_t J : {I - r, I + r})
        if (gives(J)) at(J) = static_cast<float>(at(J) * keep);
      need -= take;
    }
    rest += need;
  }
  if (!(rest > 0.0)) return;
  double held = 0.0;
  for (int32_t I = lo; I <= hi; ++I)
    if (gives(I)) held += at(I) * vol[I - 1];
  if (!(held > 0.0)) return;
  const double keep = std::max(0.0, 1.0 - rest / held);
  for (int32_t I = lo; I <= hi; ++I)
    if (gives(I)) at(I) = static_cast<float>(at(I) * keep);
}

// New values into CON/CONX of the fraction and tube.
void copy_back(Model& m, int32_t K, int32_t M) {
  const Limits k = limits_of(m);
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const int32_t n = sections(m, L);
    if (n < 1) continue;
    float* con = &m.CON(1, L, K, M);
    float* conx = &m.CONX(1, L, K, M);
    float* te = &m.CONTE(1, L);
    float* xte = &m.CONXTE(1, L);
    if (any_undershoot(te, n)) {
      LinkVolumes vol;
      link_volumes(m, L, M, vol);
      conserve_undershoots(m, L, M, vol, te, 1);
    }
    for (int32_t i = 0; i < n; ++i) keep_new(k, con[i], conx[i], te[i], xte[i]);
  }
}

// The g fractions from K of tube M into the lanes, old and new values alike, as start_call
// does for one; the lanes beyond g take zeros, whose results are never stored. Blocks of kW
// sections go through a transposition, the last few one by one.
void load_lanes(Model& m, int32_t K, int32_t g, int32_t M, const FractionLanes& f) {
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const int32_t n = sections(m, L);
    const float* con[kW];
    const float* conx[kW];
    for (int32_t j = 0; j < kW; ++j) {
      con[j] = j < g ? &m.CON(1, L, K + j, M) : nullptr;
      conx[j] = j < g ? &m.CONX(1, L, K + j, M) : nullptr;
    }
    int32_t i = 0;
    for (; i + kW <= n; i += kW) {
      lanes::Vec c[kW], cx[kW];
      for (int32_t j = 0; j < kW; ++j) {
        c[j] = j < g ? lanes::load(con[j] + i) : lanes::Vec{};
        cx[j] = j < g ? lanes::load(conx[j] + i) : lanes::Vec{};
      }
      transpose(c);
      transpose(cx);
      for (int32_t q = 0; q < kW; ++q) {
        const int32_t at = column_index(i + q + 1, L);
        f.set_c(at, c[q]);
        f.set_n(at, c[q]);
        f.set_cx(at, cx[q]);
        f.set_nx(at, cx[q]);
      }
    }
    for (; i < n; ++i)
      for (int32_t j = 0; j < kW; ++j) {
        const int32_t at = kW * column_index(i + 1, L) + j;
        f.con[at] = f.te[at] = con[j] != nullptr ? con[j][i] : 0.0f;
        f.conx[at] = f.xte[at] = conx[j] != nullptr ? conx[j][i] : 0.0f;
      }
  }
}

// copy_back of the g fractions from K out of the lanes: the lanes' old values CON/CONX are
// those of the fractions, untouched since load_lanes.
void store_lanes(Model& m, int32_t K, int32_t g, int32_t M, const FractionLanes& f) {
  const Limits k = limits_of(m);
  for (int32_t L = 1; L <= link_count(m); ++L) {
    const int32_t n = sections(m, L);
    // One pass over the link's lanes finds whether any fraction has an undershoot.
    float* te = f.te + kW * column_index(1, L);
    if (n >= 1 && any_undershoot(te, kW * n)) {
      LinkVolumes vol;
      link_volumes(m, L, M, vol);
      for (int32_t j = 0; j < g; ++j) conserve_undershoots(m, L, M, vol, te + j, kW);
    }
    float* con[kW];
    float* conx[kW];
    for (int32_t j = 0; j < g; ++j) {
      con[j] = &m.CON(1, L, K + j, M);
      conx[j] = &m.CONX(1, L, K + j, M);
    }
    int32_t i = 0;
    for (; i + kW <= n; i += kW) {
      lanes::Vec c[kW], cx[kW];
      for (int32_t q = 0; q < kW; ++q) {
        const int32_t at = column_index(i + q + 1, L);
        c[q] = f.c(at);
        cx[q] = f.cx(at);
        lanes::Vec te = f.n(at), xte = f.nx(at);
        keep_new(k, c[q], cx[q], te, xte);
        f.set_n(at, te);
        f.set_nx(at, xte);
      }
      transpose(c);
      transpose(cx);
      for (int32_t j = 0; j < g; ++j) {
        lanes::store(con[j] + i, c[j]);
        lanes::store(conx[j] + i, cx[j]);
      }
    }
    for (; i < n; ++i)
      for (int32_t j = 0; j < g; ++j) {
        const int32_t at = kW * column_index(i + 1, L) + j;
        keep_new(k, con[j][i], conx[j][i], f.te[at], f.xte[at]);
      }
  }
}

}  // namespace

CipMemo::CipMemo(Model& m)
    : keep_(&m),
      sections_(0),
      links_(std::clamp(m.LINKS, 0, JLINKS)),
      tubes_(std::clamp(m.nstube, 0, JNTUBE)) {
  for (int32_t L = 1; L <= links_; ++L)
    sections_ = std::max(sections_, std::clamp(m.II(L), 0, JIMAX));
  renew();
}

// Entries formed under an earlier generation are stale; a generation counter that wraps
// clears them, so an entry never outlives the 2^32 generations that follow it.
void CipMemo::renew() {
  if (++keep_->cip_generation != 0) return;
  auto& entries = keep_->cip_departures;
  std::fill(entries.data(), entries.data() + entries.size, CipDeparture{});
  for (Recording& r : recordings_) r.generation = 0;
  keep_->cip_generation = 1;
}

std::vector<CipStep>* CipMemo::start_recording(int32_t M) {
  if (M < 1 || M > static_cast<int32_t>(recordings_.size())) return nullptr;
  Recording& r = recordings_[static_cast<size_t>(M - 1)];
  r.generation = 0;
  r.started = generation();
  r.steps.clear();
  return &r.steps;
}

void CipMemo::finish_recording(int32_t M) {
  if (M < 1 || M > static_cast<int32_t>(recordings_.size())) return;
  Recording& r = recordings_[static_cast<size_t>(M - 1)];
  if (r.started != generation()) return;
  r.generation = generation();
  r.quiet = std::none_of(r.steps.begin(), r.steps.end(), [](const CipStep& st) {
    return st.kind == CipStep::Kind::time &&
           (st.time.uc == 0.0f || (st.time.den == 0.0f && st.trap_armed));
  });
}

bool CipMemo::replays_quietly(int32_t M) const {
  return steps(M) != nullptr && recordings_[static_cast<size_t>(M - 1)].quiet;
}

float* CipMemo::lane_storage() {
  const size_t columns = links_ < 1 ? 0 : static_cast<size_t>(JIMAX) * (links_ - 1) + sections_;
  lanes_.resize(4 * lanes::kWidth * columns);
  return lanes_.data();
}

// The sweeps ask for the departures of a link's sections one after the other, mostly on the
// same side: those of the group of kWidth sections around p are formed together, on p's side
// and direction, for each section whose upwind neighbour is on the link.
void CipMemo::form_departure(const Model& m, const CipPoint& p, CipDeparture& e) {
  const int32_t n = sections(m, p.L), first = p.I - (p.I - 1) % kW, side = side_of(p);
  CipPoint q[kW];
  CipDeparture* at[kW];
  for (int32_t j = 0; j < kW; ++j) {
    const int32_t I = first + j, U = I + (p.U - p.I);
    const bool on_link = I != p.I && I <= n && U >= 1 && U <= n;
    q[j] = on_link ? CipPoint{I, U, p.L, p.K, p.M, p.s, reach_to(m, I, U, p.L)} : p;
    at[j] = on_link ? &keep_->cip_departures(I, p.L, p.M, side) : &e;
  }
  const lanes::Vec xi = cip_departures(m, q);
  for (int32_t j = 0; j < kW; ++j) {
    at[j]->xi = xi[j];
    at[j]->departure_generation = generation();
  }
}

void CipMemo::form_crossing(const Model& m, const CipPoint& p, CipDeparture& e) {
  const CipCrossing c = cip_crossing(m, p);
  e.eta = c.eta;
  e.uc = c.uc;
  e.crossing_generation = generation();
}

// The recordings are taken by the first advection, so a step without advection takes none.
void CipMemo::take_storage() {
  storage_taken_ = true;
  recordings_.resize(static_cast<size_t>(tubes_));
  // A call records about one step a section.
  for (Recording& r : recordings_) r.steps.reserve(static_cast<size_t>(sections_) * links_);
}

double carried_length(const Model& m, int32_t I, int32_t L) {
  const int32_t n = std::min(m.II(L), JIMAX);
  const double left = I > 1 ? std::fabs(m.REACH(I - 1, L)) : 0.0;
  const double right = I < n ? std::fabs(m.REACH(I, L)) : 0.0;
  return 0.5 * (left + right);
}

void ADVECT(Model& m, int32_t K, int32_t M, CipMemo& memo) {
  if (memo.holds_nothing()) memo.take_storage();
  Sweeps w{m, K, M, &memo};
  start_call(w);
  if (const std::vector<CipStep>* steps = memo.steps(M)) {
    repeat_steps(w, *steps, state_field(m, K, M));
  } else {
    w.record = memo.start_recording(M);
    run_sweeps(w);
    memo.finish_recording(M);
  }
  for (int32_t N = m.NODES; N >= 1; --N) mix(w, N, false);
  copy_back(m, K, M);
}

void advect_fractions(Model& m, int32_t K1, int32_t K2, int32_t M, CipMemo& memo) {
  if (K2 < K1 || !memo.replays_quietly(M)) return;
  Sweeps w{m, K1, M, &memo};
  find_directions(w);
  float* lanes = memo.lane_storage();
  const size_t part = memo.lane_storage_size() / 4;
  const FractionLanes f{lanes, lanes + part, lanes + 2 * part, lanes + 3 * part};
  int32_t g = 0;
  for (int32_t K = K1; K <= K2; K += kW) {
    g = std::min(kW, K2 - K + 1);
    load_lanes(m, K, g, M, f);
    repeat_steps(w, *memo.steps(M), f);
    for (int32_t N = m.NODES; N >= 1; --N) mix(w, N, false, f);
    store_lanes(m, K, g, M, f);
  }
  // The scratch values of the last fraction, as its own call leaves them.
  for (int32_t L = 1; L <= link_count(m); ++L)
    for (int32_t I = 1; I <= sections(m, L); ++I) {
      const int32_t at = kW * column_index(I, L) + g - 1;
      m.CONTE(I, L) = f.te[at];
      m.CONXTE(I, L) = f.xte[at];
    }
}

void ADVECT(Model& m, int32_t K, int32_t M) {
  Sweeps w{m, K, M, nullptr};
  start_call(w);
  run_sweeps(w);
  for (int32_t N = m.NODES; N >= 1; --N) mix(w, N, false);
  copy_back(m, K, M);
}

}  // namespace corvala
