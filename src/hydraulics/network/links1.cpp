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

// Three coefficients of a relation of section I: the numerators over the determinant rounded
// to 32 bits, or all three 0 where it rounds to exactly 0 (reported). The numerators are
// worked out only for a usable determinant.
template <class Numerators>
[[gnu::always_inline]] inline void solve3(Model& m, double det, int32_t L, int32_t I, float& a,
                                          float& b, float& c, const Numerators& numerators) {
  const float d = static_cast<float>(det);
  if (d == 0.0f) {
    report_singular(m, L, I);
    a = b = c = 0.0f;
    return;
  }
  const std::array<double, 3> n = numerators();
  a = static_cast<float>(n[0] / d);
  b = static_cast<float>(n[1] / d);
  c = static_cast<float>(n[2] / d);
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

// A further reach: its transfer relation, then section I's discharge relation with section
// I+1 eliminated, and the upstream-end relation carried down to section I.
void next_reach(Model& m, int32_t L, int32_t I, const ReachCoefficients& c) {
  const double c1 = c[0], c2 = c[1], c3 = c[2], c4 = c[3], c5 = c[4];
  const double c6 = c[5], c7 = c[6], c8 = c[7], c9 = c[8], c10 = c[9];
  solve3(m, c1 * c7 - c6 * c2, L, I, m.RL(I, L), m.RMM(I, L), m.RNN(I, L), [&] {
    return std::array{c3 * c7 - c8 * c2, c4 * c7 - c9 * c2, c5 * c7 - c10 * c2};
  });
  const double G = static_cast<double>(m.E(I + 1, L)) * c2 + c1;
  solve3(m, G * m.RMM(I, L) - c4, L, I, m.E(I, L), m.F(I, L), m.H(I, L), [&] {
    return std::array{c3 - m.RL(I, L) * G, c5 - G * m.RNN(I, L) - c2 * m.F(I + 1, L),
                      -m.H(I + 1, L) * c2};
  });
  const float EPu = m.EP(I + 1, L);
  m.EP(I, L) = (m.RMM(I, L) * m.E(I, L) + m.RL(I, L)) * EPu;
  m.FP(I, L) = (m.RMM(I, L) * m.F(I, L) + m.RNN(I, L)) * EPu + m.FP(I + 1, L);
  m.HP(I, L) = m.H(I, L) * EPu * m.RMM(I, L) + m.HP(I + 1, L);
}

bool reported(const Model& m, const ErrorNumber& e) {
  return m.reported_once(e.no, e.kind == Severity::Warning ? 1 : 2);
}

// Reaches of a link gathered to have their coefficients formed side by side, from the
// highest down.
struct ReachBlock {
  std::array<int32_t, unsteady::kLanes> I{};
  ReachLanes lanes;
};

// The gathered reaches' coefficients, then the sweep down over them.
void reduce_block(Model& m, int32_t L, int32_t n, ReachBlock& b) {
  if (b.lanes.count == 0) return;
  const unsteady::ReachTerms<unsteady::Lanes> t = b.lanes.terms();
  ReachCoefficients c;
  for (int32_t j = 0; j < b.lanes.count; ++j) {
    lane_coefficients(t, j, c);
    reduce_reach(m, L, b.I[j], n, c);
  }
  b.lanes.count = 0;
}

// Whether the evaluations of reach I, below a gathered one, surely write nothing on the main
// listing: before GEOBRA, both sections kept at their stages (no walk lists coincident
// points); after it, no divisor replaced (warning 60) unless that warning has been made.
bool walks_quietly(const Model& m, int32_t L, int32_t I, bool upper_repeats) {
  return upper_repeats && evaluation_repeats(m, I, L);
}
bool divides_quietly(const Model& m, int32_t L, int32_t I, bool upper_repeats) {
  return reported(m, err::UnsteadyZeroDivisor) ||
         (section_divisors_stand(m, I, L) &&
          (upper_repeats || section_divisors_stand(m, I + 1, L)) && reach_divisors_stand(m, L, I));
}

// The reaches of link L (n sections) from the upstream end down, each section evaluated once:
// the reach below takes section I+1 as the reach above took it, which COEFF's second
// evaluation would give again, but for the velocity gradient toward section I (set here).
// A section whose evaluation would not repeat (see evaluation_repeats) is evaluated again;
// whether it would is known before section I is evaluated, which touches nothing it reads.
// The evaluations of up to kLanes reaches come first, then their coefficients side by side
// and the sweep over them: a reach joins the reaches gathered above it only where what it
// writes on the main listing cannot come before a singular report of theirs (warning 61).
void sweep_link(Model& m, int32_t L, int32_t n) {
  ReachBlock b;
  unsteady::ReachSection<float> below{};  // section I+1 as the reach above took it
  for (int32_t I = n - 1; I >= 1; --I) {
    const bool upper_repeats = I < n - 1 && evaluation_repeats(m, I + 1, L);
    const bool watch = b.lanes.count > 0 && !reported(m, err::UnsteadyReachSingular);
    if (watch && !walks_quietly(m, L, I, upper_repeats)) reduce_block(m, L, n, b);
    m.CURLINK = L;
    GEOBRA(m, I, true);
    if (upper_repeats) {
      velocity_gradient(m, I + 1, L);
    } else {
      GEOBRA(m, I + 1, true);
    }
    if (watch && !divides_quietly(m, L, I, upper_repeats)) reduce_block(m, L, n, b);
    const unsteady::ReachSection<float> s1 = reach_section(m, I, L, false);
    if (upper_repeats) {
      note_missing_conveyance(m, I + 1, L, true);
    } else {
      below = reach_section(m, I + 1, L, true);
    }
    b.I[b.lanes.count] = I;
    b.lanes.add(s1, below, reach_params(m, L, I, s1, below));
    if (b.lanes.count == unsteady::kLanes) reduce_block(m, L, n, b);
    below = s1;
  }
  reduce_block(m, L, n, b);
}

}  // namespace

void reduce_reach(Model& m, int32_t L, int32_t I, int32_t n, const ReachCoefficients& c) {
  if (I == n - 1)
    first_reach(m, L, I, c);
  else
    next_reach(m, L, I, c);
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
