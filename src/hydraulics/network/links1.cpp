#include "hydraulics/network/links1.h"

#include <algorithm>
#include <array>

#include "hydraulics/network/coeff.h"
#include "hydraulics/section/geobra.h"
#include "input/errwar.h"
#include "state/limits.h"

namespace corvala {

namespace {

[[gnu::cold, gnu::noinline]] void report_singular(Model& m, int32_t L, int32_t I) {
  report_once(m, err::UnsteadyReachSingular, m.LNKNAM(L), I, 0.0f);
}

// Three coefficients of a relation: the numerators over the determinant rounded to 32 bits,
// or all three 0 where it rounds to exactly 0. The numerators are worked out only for a
// usable determinant.
struct Quotients {
  float d;
  std::array<float, 3> x;
};

template <class Numerators>
[[gnu::always_inline]] inline Quotients quotients(double det, const Numerators& numerators) {
  Quotients q{static_cast<float>(det), {0.0f, 0.0f, 0.0f}};
  if (q.d != 0.0f) {
    const std::array<double, 3> n = numerators();
    for (std::size_t k = 0; k < 3; ++k) q.x[k] = static_cast<float>(n[k] / q.d);
  }
  return q;
}

// The quotients of a relation of section I of link L into a, b, c; a zero determinant is
// reported.
template <class Numerators>
[[gnu::always_inline]] inline void solve3(Model& m, double det, int32_t L, int32_t I, float& a,
                                          float& b, float& c, const Numerators& numerators) {
  const Quotients q = quotients(det, numerators);
  if (q.d == 0.0f) report_singular(m, L, I);
  a = q.x[0];
  b = q.x[1];
  c = q.x[2];
}

// The two end discharges of the upstream reach in terms of its end stages.
void first_reach(Model& m, int32_t L, int32_t I, const ReachCoefficients& c) {
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4];
  const double c6 = c[5], c7 = c[6], c8 = c[7], c9 = c[8], c10 = c[9];
  solve3(m, c7 * c4 - c2 * c9, L, I, m.E(I, L), m.F(I, L), m.H(I, L), [&] {
    return std::array{c8 * c2 - c3 * c7, c10 * c2 - c5 * c7, c1 * c7 - c6 * c2};
  });
  solve3(m, c2 * c9 - c7 * c4, L, I, m.EP(I, L), m.FP(I, L), m.HP(I, L), [&] {
    return std::array{c3 * c9 - c8 * c4, c5 * c9 - c10 * c4, c6 * c4 - c1 * c9};
  });
}

// The relations of section I+1 as the sweep carries them down to the reach below.
struct Above {
  float E, F, H, EP, FP, HP;
};

Above relations_at(const Model& m, int32_t I, int32_t L) {
  return {m.E(I, L), m.F(I, L), m.H(I, L), m.EP(I, L), m.FP(I, L), m.HP(I, L)};
}

// The transfer relation dY(k+1) = RL dY(k) + RMM dQ(k) + RNN of a reach (x: RL, RMM, RNN),
// which the reaches above do not enter.
[[gnu::always_inline]] inline Quotients transfer(const ReachCoefficients& c) {
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4];
  const double c6 = c[5], c7 = c[6], c8 = c[7], c9 = c[8], c10 = c[9];
  return quotients(c1 * c7 - c6 * c2, [&] {
    return std::array{c3 * c7 - c8 * c2, c4 * c7 - c9 * c2, c5 * c7 - c10 * c2};
  });
}

// A further reach from its transfer relation t (a zero determinant reported here): section
// I's discharge relation with section I+1 eliminated, and the upstream-end relation carried
// down to section I from u, section I+1's. Returns what it writes for section I.
[[gnu::always_inline]] inline Above next_reach(Model& m, int32_t L, int32_t I,
                                               const ReachCoefficients& c, const Quotients& t,
                                               const Above& u) {
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4];
  if (t.d == 0.0f) report_singular(m, L, I);
  const float RL = t.x[0], RMM = t.x[1], RNN = t.x[2];
  m.RL(I, L) = RL;
  m.RMM(I, L) = RMM;
  m.RNN(I, L) = RNN;
  Above r{};
  const double G = static_cast<double>(u.E) * c2 + c1;
  solve3(m, G * RMM - c4, L, I, r.E, r.F, r.H, [&] {
    return std::array{c3 - RL * G, c5 - G * RNN - c2 * u.F, -u.H * c2};
  });
  r.EP = (RMM * r.E + RL) * u.EP;
  r.FP = (RMM * r.F + RNN) * u.EP + u.FP;
  r.HP = r.H * u.EP * RMM + u.HP;
  m.E(I, L) = r.E;
  m.F(I, L) = r.F;
  m.H(I, L) = r.H;
  m.EP(I, L) = r.EP;
  m.FP(I, L) = r.FP;
  m.HP(I, L) = r.HP;
  return r;
}

// Reaches of a link gathered to have their coefficients formed side by side, from the
// highest down.
struct ReachBlock {
  std::array<int32_t, unsteady::kLanes> I{};
  ReachLanes lanes;
};

// The gathered reaches' coefficients and transfer relations side by side, then the sweep
// down over them from the relations `above` of the reach above the first.
void reduce_block(Model& m, int32_t L, int32_t n, ReachBlock& b, Above& carried) {
  if (b.lanes.count == 0) return;
  Above above = carried;  // kept in registers down the block
  const unsteady::ReachTerms<unsteady::Lanes> t = b.lanes.terms();
  ReachCoefficients c;
  for (int32_t j = 0; j < b.lanes.count; ++j) {
    const int32_t I = b.I[j];
    lane_coefficients(t, j, c);
    if (I == n - 1) {
      first_reach(m, L, I, c);
      above = relations_at(m, I, L);
    } else {
      above = next_reach(m, L, I, c, transfer(c), above);
    }
  }
  carried = above;
  b.lanes.count = 0;
}

// Whether the evaluations of reach I, below a gathered one, surely write nothing on the main
// listing once its sections are evaluated: no divisor replaced (warning 60) unless that
// warning has been made.
bool divides_quietly(const Model& m, int32_t L, int32_t I, bool upper_repeats,
                     const SharedParams& shared) {
  return reported_once(m, err::UnsteadyZeroDivisor) ||
         (section_divisors_stand(m, I, L) &&
          (upper_repeats || section_divisors_stand(m, I + 1, L)) &&
          reach_divisors_stand(m, L, I, shared));
}

// The reaches of link L (n sections) from the upstream end down, each section evaluated once:
// the reach below takes section I+1 as the reach above took it, which COEFF's second
// evaluation would give again, but for the velocity gradient toward section I (set here).
// A section whose evaluation would not repeat (see evaluation_repeats) is evaluated again;
// whether it would is known before section I is evaluated, which touches nothing it reads.
// A section that would repeat before its evaluation does after it, which then took what was
// kept of it.
// The evaluations of up to kLanes reaches come first, then their coefficients side by side
// and the sweep over them: a reach joins the reaches gathered above it only where what it
// writes on the main listing cannot come before a singular report of theirs (warning 61).
void sweep_link(Model& m, int32_t L, int32_t n) {
  ReachBlock b;
  Above above{};
  unsteady::ReachSection<float> below{};  // section I+1 as the reach above took it
  bool upper_repeats = false;             // section I+1's evaluation would repeat
  const SharedParams shared = shared_params(m);
  for (int32_t I = n - 1; I >= 1; --I) {
    const bool repeats = evaluation_repeats(m, I, L);
    const bool watch = b.lanes.count > 0 && !reported_once(m, err::UnsteadyReachSingular);
    // GEOBRA writes nothing where both sections would repeat (no walk lists coincident points).
    if (watch && !(upper_repeats && repeats)) reduce_block(m, L, n, b, above);
    m.CURLINK = L;
    GEOBRA(m, I, true);
    if (upper_repeats) {
      velocity_gradient(m, I + 1, L);
    } else {
      GEOBRA(m, I + 1, true);
    }
    if (watch && !divides_quietly(m, L, I, upper_repeats, shared)) reduce_block(m, L, n, b, above);
    const unsteady::ReachSection<float> s1 = reach_section(m, I, L, false);
    if (upper_repeats) {
      note_missing_conveyance(m, I + 1, L, true);
    } else {
      below = reach_section(m, I + 1, L, true);
    }
    b.I[b.lanes.count] = I;
    b.lanes.add(s1, below, reach_params(m, L, I, shared, s1, below));
    if (b.lanes.count == unsteady::kLanes) reduce_block(m, L, n, b, above);
    below = s1;
    upper_repeats = repeats || evaluation_repeats(m, I, L);
  }
  reduce_block(m, L, n, b, above);
}

}  // namespace

void reduce_reach(Model& m, int32_t L, int32_t I, int32_t n, const ReachCoefficients& c) {
  if (I == n - 1)
    first_reach(m, L, I, c);
  else
    next_reach(m, L, I, c, transfer(c), relations_at(m, I + 1, L));
}

void LINKS1(Model& m) {
  const int32_t links = std::clamp(m.LINKS, 0, JLINKS);
  // The node stages follow the link ends, whatever reset the sections since the last sweep.
  for (int32_t L = 1; L <= links; ++L) {
    if (m.II(L) < 1) continue;
    m.YN(m.MU(L)) = m.Y(m.II(L), L);
    m.YN(m.MD(L)) = m.Y(1, L);
  }
  for (int32_t L = 1; L <= links; ++L) sweep_link(m, L, std::min(m.II(L), JIMAX));
}

}  // namespace corvala
