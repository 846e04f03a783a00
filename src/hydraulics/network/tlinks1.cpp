#include "hydraulics/network/tlinks1.h"

#include <cmath>

#include "hydraulics/section/geobra.h"
#include "input/errwar.h"

namespace corvala {

namespace steady {

SectionTerms section_terms(float Q, float A, float T, float K, float Kp, float g, float alpha) {
  SectionTerms s{};
  s.Q = Q;
  s.QQ = Q * std::fabs(Q);
  s.Fr2 = T * Q * Q / (g * A * A * A);
  s.c = Q / (g * A * A);
  s.hv = Q * Q / (2.0f * g * A * A);
  s.kq = Kp * s.QQ / (K * K * K);
  s.K2 = K * K;
  s.alpha = alpha;
  s.aF = alpha * s.Fr2;
  s.A = A;
  s.T = T;
  return s;
}

namespace {

// Supercritical flow at both sections on a bed falling in the direction of flow: uniform
// flow imposed at the section where the flow enters the reach. Nothing when it does not
// apply.
bool uniform_flow(const Reach& r, ReachEquation& eq) {
  if (r.u.aF < 1.0f || r.d.aF < 1.0f) return false;
  const float S0 = (r.z_u - r.z_d) / r.X;
  const float Q = r.u.Q;
  if (!(Q * S0 > 0.0f)) return false;
  if (S0 > 0.0f) {
    eq = {0.0f, -2.0f * r.u.kq, 2.0f * std::fabs(Q) / r.u.K2, r.u.QQ / r.u.K2 - S0};
  } else {
    eq = {-2.0f * r.d.kq, 0.0f, 2.0f * std::fabs(r.Qp) / r.d.K2, r.QQp / r.d.K2 - S0};
  }
  return true;
}

// Energy loss of a hydraulic jump, (Dd - Du)^3 / (4 Du Dd), and its depth derivatives, when
// the flow passes through critical in its own direction.
void jump_terms(const Reach& r, ReachEquation& eq) {
  const float Q = r.u.Q;
  const bool up_super = r.u.aF >= 1.0f, down_super = r.d.aF >= 1.0f;
  const bool jump = (up_super && !down_super && Q >= 0.0f) ||
                    (!up_super && down_super && Q <= 0.0f) || (up_super && down_super && Q == 0.0f);
  if (!jump) return;
  if (!(r.u.T > 0.0f) || !(r.d.T > 0.0f)) {
    eq.dry_jump = true;  // a dry section holds no jump
    return;
  }
  const float Du = r.u.A / r.u.T, Dd = r.d.A / r.d.T;
  const float q = Dd / Du;
  const float j = up_super ? 1.0f : -1.0f;
  eq.a1 = eq.a1 + j * (0.5f * q - 0.75f + 0.25f / (q * q));
  eq.a2 = eq.a2 + j * (0.75f - 0.25f * q * q - 0.5f / q);
  eq.a4 = eq.a4 + j * (0.75f * (Du - Dd) + 0.25f * Dd * q - 0.25f * Du / q);
}

}  // namespace

ReachEquation reach_equation(const Reach& r) {
  const float s = -r.X;
  const float Q = r.u.Q;
  const float b = (r.y_u - r.y_d) * Q > 0.0f ? r.beta : 0.5f;
  const float w = Q >= 0.0f ? b : 1.0f - b;
  ReachEquation eq{};
  if (uniform_flow(r, eq)) return eq;
  // The friction derivative with respect to the discharge is that of Q|Q|, 2|Q|, for both
  // directions of flow.
  eq.a1 = 1.0f - r.d.aF + 2.0f * (1.0f - w) * s * r.d.kq;
  eq.a2 = r.u.aF - 1.0f + 2.0f * w * s * r.u.kq;
  eq.a3 = r.d.alpha * r.d.c - r.u.alpha * r.u.c - 2.0f * (1.0f - w) * s * std::fabs(r.Qp) / r.d.K2 -
          2.0f * w * s * std::fabs(Q) / r.u.K2;
  eq.a4 = r.d.alpha * r.d.hv - r.u.alpha * r.u.hv - (1.0f - w) * s * r.QQp / r.d.K2 -
          w * s * r.u.QQ / r.u.K2 + r.y_d - r.y_u;
  jump_terms(r, eq);
  return eq;
}

}  // namespace steady

namespace {

using steady::ReachEquation;
using steady::SectionTerms;

void node_stages(Model& m) {
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    m.YN(m.MU(L)) = m.Y(m.II(L), L);
    m.YN(m.MD(L)) = m.Y(1, L);
  }
}

// Section I of link L at its stage. An area or conveyance that is not positive is taken at
// 0.01 so that no coefficient becomes infinite.
SectionTerms evaluate(Model& m, int32_t I, int32_t L) {
  const float Q = m.Q(I, L);
  m.CURLINK = L;
  GEOBRA(m, I);
  float A = m.AREA(I, L), K = m.RKSEC;
  if (!(A > 0.0f) || !(K > 0.0f) || !std::isfinite(A) || !std::isfinite(K)) {
    report_once(m, err::SweepSectionFloored, m.LNKNAM(L), I, !(A > 0.0f) ? A : K);
    if (!(A > 0.0f) || !std::isfinite(A)) A = 0.01f;
    if (!(K > 0.0f) || !std::isfinite(K)) K = 0.01f;
  }
  const float T = std::fmax(m.WIDTH(I, L), 0.0f);
  return steady::section_terms(Q, A, T, K, m.RPKSEC, m.GACC, m.ALPHA(I, L));
}

// Relation k = I-1 from the reach equation and the relation before it.
void sweep(Model& m, int32_t I, int32_t L, const ReachEquation& q) {
  const int32_t k = I - 1;
  if (I == 2) {
    if (q.a3 == 0.0f) {
      // No discharge term: the link keeps its discharge and stages for this iteration.
      report_once(m, err::SweepNoDischargeTerm, m.LNKNAM(L), 1, 0.0f);
      m.E(k, L) = 0.0f;
      m.F(k, L) = 0.0f;
      m.H(k, L) = 0.0f;
      return;
    }
    m.E(k, L) = -q.a1 / q.a3;
    m.F(k, L) = -q.a4 / q.a3;
    m.H(k, L) = -q.a2 / q.a3;
    return;
  }
  float den = q.a3 * m.H(k - 1, L) + q.a1;
  if (den == 0.0f) den = 1.0f;
  m.E(k, L) = q.a1 * m.E(k - 1, L) / den;
  m.F(k, L) = (q.a1 * m.F(k - 1, L) - q.a4 * m.H(k - 1, L)) / den;
  m.H(k, L) = -q.a2 * m.H(k - 1, L) / den;
}

}  // namespace

void TLINKS1(Model& m) {
  node_stages(m);
  // The previous-section terms run on from one link to the next, where they are not used.
  SectionTerms prev{};
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    for (int32_t I = 1; I <= m.II(L); ++I) {
      const SectionTerms cur = evaluate(m, I, L);
      m.SF(I, L) = cur.QQ / cur.K2;
      if (I >= 2) {
        steady::Reach r{prev,
                        cur,
                        prev.Q != 0.0f ? prev.Q : cur.Q,
                        prev.QQ != 0.0f ? prev.QQ : cur.QQ,
                        m.REACH(I - 1, L),
                        m.BETA(I - 1, L),
                        m.Y(I - 1, L),
                        m.Y(I, L),
                        m.TALWEG(I - 1, L),
                        m.TALWEG(I, L)};
        const ReachEquation q = steady::reach_equation(r);
        if (q.dry_jump) report_once(m, err::SweepSectionFloored, m.LNKNAM(L), I, 0.0f);
        sweep(m, I, L, q);
      }
      prev = cur;
    }
  }
}

}  // namespace corvala
