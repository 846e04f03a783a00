/*
 * Turns the model's arrays for one reach of a link into the coefficients of one Newton iteration.
 * reach_section and reach_params read the two sections and the reach, replacing non-positive
 * divisors with defined values. The templated reach_terms then forms both residuals and their ten
 * derivatives. The same template body runs on float, on double, or on Lanes holding several
 * reaches, which ReachLanes packs field by field. COEFF evaluates both sections' geometry first,
 * so that reach_section reads the areas, widths and conveyances of the current stages.
 */
#include "hydraulics/network/coeff.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "hydraulics/section/geobra.h"
#include "input/errwar.h"
#include "textio/record.h"

namespace corvala {

namespace unsteady {

namespace {

// A constant in every element of R.
template <class R>
R constant(float v) {
  // R{} is zero. Adding a scalar gives v for float or double, and v in every element for a vector
  // type.
  return R{} + v;
}

// |v|, the sign bit cleared in every element.
inline float magnitude(float v) { return std::fabs(v); }
inline double magnitude(double v) { return std::fabs(v); }
// These overloads let reach_terms keep one body for all three arithmetic types.
inline Lanes magnitude(Lanes v) { return lanes::abs_of(v); }

}  // namespace

template <class R>
ReachTerms<R> reach_terms(const ReachSection<R>& s1, const ReachSection<R>& s2,
                          const ReachParams<R>& p) {
  const R one = constant<R>(1.0f), half = constant<R>(0.5f), quarter = constant<R>(0.25f);
  const R th = p.theta, ps = p.psi, g = p.g, a = p.a, w = p.w, X = p.X, dt = p.dt, RI = p.RI;
  const R A1 = s1.A, A2 = s2.A, T1 = s1.T, T2 = s2.T, Q1 = s1.Q, Q2 = s2.Q;
  const R K1 = s1.K, K2 = s2.K, K1p = s1.Kp, K2p = s2.Kp;
  const R AP1 = s1.AP, AP2 = s2.AP, QP1 = s1.QP, QP2 = s2.QP;

  // S1 and S0 weight the new-time and old-time space differences. For example, theta 0.6 and X =
  // -100 give S1 = -0.006 and S0 = -0.004.
  const R S1 = th / X, S0 = (one - th) / X;
  const R u = Q1 / A1 + Q2 / A2, up = QP1 / AP1 + QP2 / AP2;
  const R ut = (one - th) * up + th * u;
  const R dQt = S1 * (Q2 - Q1) + S0 * (QP2 - QP1);
  const R dAt = S1 * (A2 - A1) + S0 * (AP2 - AP1);
  const R dYt = S1 * (s2.Y - s1.Y) + S0 * (s2.YP - s1.YP);
  const R Abar = (one - th) * (AP1 + AP2) + th * (A1 + A2);
  // Q|Q|/K² keeps the sign of Q, so friction always acts against the flow. w weights section 1 and
  // 1-w weights section 2.
  const R Fw = w * Q1 * magnitude(Q1) / (K1 * K1) + (one - w) * Q2 * magnitude(Q2) / (K2 * K2);
  const R FwP = w * QP1 * magnitude(QP1) / (s1.KP * s1.KP) +
                (one - w) * QP2 * magnitude(QP2) / (s2.KP * s2.KP);
  const R Sft = th * Fw + (one - th) * FwP;
  const R Vbar = (one - th) * ((one - ps) * QP1 / AP1 + ps * QP2 / AP2) +
                 th * ((one - ps) * Q1 / A1 + ps * Q2 / A2);
  const R uu = th * u * u + (one - th) * up * up;

  ReachTerms<R> r{};
  // Continuity residual: the psi-weighted change of area over dt, plus the theta-weighted
  // discharge difference over X, minus lateral inflow. The c entries below are its derivatives and
  // those of Rm, laid out as the header states.
  r.Rc = ((one - ps) * (A1 - AP1) + ps * (A2 - AP2)) / dt +
         (th * (Q2 - Q1) + (one - th) * (QP2 - QP1)) / X - RI;
  r.Rm = ((one - ps) * (Q1 - QP1) + ps * (Q2 - QP2)) / dt + a * (ut * dQt - quarter * uu * dAt) +
         half * g * Abar * dYt + half * g * Abar * Sft - Vbar * RI;

  R* c = r.c;
  // dA/dY is the top width, so the stage derivatives of the area term are psi T2/dt and -(1-psi)
  // T1/dt.
  c[0] = ps * T2 / dt;
  c[1] = th / X;
  c[2] = -(one - ps) * T1 / dt;
  c[3] = th / X;
  c[4] = -r.Rc;
  c[5] = half * (g * th / X) * Abar + half * g * th * T2 * dYt +
         Q2 * (-g * th * (one - w) * K2p * magnitude(Q2) * Abar / (K2 * K2 * K2) +
               half * a * th * T2 * u * dAt / (A2 * A2)) -
         a * th * T2 * Q2 * dQt / (A2 * A2) - quarter * (a * th * T2 / X) * uu +
         half * g * th * T2 * Sft + th * ps * Q2 * RI * T2 / (A2 * A2);
  c[6] = ps / dt - ps * th * RI / A2 + g * th * (one - w) * magnitude(Q2) * Abar / (K2 * K2) +
         a * S1 * ut + a * th * dQt / A2 - half * a * th * u * dAt / A2;
  c[7] = -(-g * th * w * K1p * Q1 * magnitude(Q1) * Abar / (K1 * K1 * K1) -
           half * (g * th / X) * Abar - a * th * T1 * Q1 * dQt / (A1 * A1) +
           half * a * th * (Q1 * Q1 * T1 / (A1 * A1 * A1) + Q1 * T1 * Q2 / (A1 * A1 * A2)) * dAt +
           half * g * th * T1 * dYt + quarter * (a * th * T1 / X) * uu + half * g * th * T1 * Sft +
           th * (one - ps) * Q1 * RI * T1 / (A1 * A1));
  c[8] = -((one - ps) / dt - (one - ps) * th * RI / A1 +
           g * th * w * magnitude(Q1) * Abar / (K1 * K1) - a * S1 * ut + a * th * dQt / A1 -
           half * a * th * u * dAt / A1);
  c[9] = -r.Rm;
  return r;
}

template ReachTerms<float> reach_terms(const ReachSection<float>&, const ReachSection<float>&,
                                       const ReachParams<float>&);
template ReachTerms<double> reach_terms(const ReachSection<double>&, const ReachSection<double>&,
                                        const ReachParams<double>&);
template ReachTerms<Lanes> reach_terms(const ReachSection<Lanes>&, const ReachSection<Lanes>&,
                                       const ReachParams<Lanes>&);

// Example with beta 0.3: Q1 = Q2 = 5 and Y2 > Y1 give w = 0.7. Y2 < Y1 gives 0.5. Q1 = Q2 = -5
// with Y2 < Y1 keeps 0.7, which the negative swap turns into 0.3.
float friction_weight(float beta, float Q1, float Q2, float Y1, float Y2) {
  float w = 1.0f - beta;
  if (Q1 * (Y2 - Y1) <= 0.0f || Q2 * (Y2 - Y1) <= 0.0f) w = 0.5f;
  if (Q1 < 0.0f && Q2 < 0.0f) w = 1.0f - w;
  return w;
}

bool convective_terms_off(const Model& m) {
  // IDTCNT <= NDTSTP is the ramp test. Once it fails, the convective terms are in whatever the
  // mode or time.
  return m.IDTCNT <= m.NDTSTP && (m.iunst == 0 || m.ISTART == 3 || m.TTIME <= 0.0f);
}

}  // namespace unsteady

namespace {

// A value the equations divide by: a zero becomes 0.01 (reported once per run and reach
// kind) so that no coefficient is undefined.
float divisor(Model& m, float v, int32_t I, int32_t L) {
  // Any non-positive value is substituted, not only an exact zero.
  if (v > 0.0f) return v;
  report_once(m, err::UnsteadyZeroDivisor, m.LNKNAM(L), I, v);
  return 0.01f;
}

}  // namespace

void note_missing_conveyance(Model& m, int32_t I, int32_t L, bool up) {
  if (m.RKP(I, L) == 0.0f) textio::console(*m.io, up ? "rkp(i+1,l)=0" : "rkp(i,l)=0");
}

unsteady::ReachSection<float> reach_section(Model& m, int32_t I, int32_t L, bool up) {
  // The substituted conveyance is written back into RK, so later readers of RK see it too.
  if (m.RK(I, L) <= 0.0f) m.RK(I, L) = m.RKP(I, L);
  note_missing_conveyance(m, I, L, up);
  unsteady::ReachSection<float> s{};
  s.Y = m.Y(I, L);
  s.Q = m.Q(I, L);
  s.A = divisor(m, m.AREA(I, L), I, L);
  s.T = m.WIDTH(I, L);
  s.K = divisor(m, m.RK(I, L), I, L);
  s.Kp = m.RPK(I, L);
  s.YP = m.YP(I, L);
  s.QP = m.QP(I, L);
  // Without a previous area, the previous step's area is taken as the current one.
  s.AP = m.AREAP(I, L) > 0.0f ? m.AREAP(I, L) : s.A;
  // Without a previous conveyance the friction of the previous step is taken at the current.
  s.KP = m.RKP(I, L) > 0.0f ? m.RKP(I, L) : s.K;
  return s;
}

SharedParams shared_params(Model& m) {
  // DTSUB is written here, so each call of shared_params refreshes it from DT and SPU.
  m.DTSUB = m.DT * m.SPU;
  return {m.DTSUB, m.THETA, m.PSI, m.GACC, !unsteady::convective_terms_off(m)};
}

unsteady::ReachParams<float> reach_params(Model& m, int32_t L, int32_t I,
                                          const SharedParams& shared,
                                          const unsteady::ReachSection<float>& s1,
                                          const unsteady::ReachSection<float>& s2) {
  unsteady::ReachParams<float> p{};
  p.X = -m.REACH(I, L);
  p.dt = shared.dt;
  p.theta = shared.theta;
  p.psi = shared.psi;
  p.g = shared.g;
  // With the convective terms off, a = 0 removes every term that carries it.
  p.a = shared.convective ? m.ALPHA(I, L) : 0.0f;
  p.w = unsteady::friction_weight(m.BETA(I, L), s1.Q, s2.Q, s1.Y, s2.Y);
  p.RI = m.RI(I, L);
  if (p.X == 0.0f || p.dt <= 0.0f) {
    // The reported value is the zero length when that is the fault, else the step.
    report_once(m, err::UnsteadyZeroDivisor, m.LNKNAM(L), I, p.X == 0.0f ? p.X : p.dt);
    if (p.X == 0.0f) p.X = -0.01f;
    if (p.dt <= 0.0f) p.dt = 0.01f;
  }
  return p;
}

bool section_divisors_stand(const Model& m, int32_t I, int32_t L) {
  // This mirrors reach_section: RK is first replaced by RKP when non-positive, then both the area
  // and this conveyance must be positive.
  const float K = m.RK(I, L) <= 0.0f ? m.RKP(I, L) : m.RK(I, L);
  return m.AREA(I, L) > 0.0f && K > 0.0f;
}

bool reach_divisors_stand(const Model& m, int32_t L, int32_t I, const SharedParams& shared) {
  // The !(dt <= 0) form matches reach_params's own test, so a NaN step counts as standing in both
  // places.
  return -m.REACH(I, L) != 0.0f && !(shared.dt <= 0.0f);
}

void reach_coefficients(Model& m, int32_t L, int32_t I, const unsteady::ReachSection<float>& s1,
                        const unsteady::ReachSection<float>& s2, ReachCoefficients& c) {
  // shared_params runs again for each reach here, which also resets DTSUB.
  const unsteady::ReachTerms<float> t =
      unsteady::reach_terms(s1, s2, reach_params(m, L, I, shared_params(m), s1, s2));
#pragma GCC unroll 10
  // The coefficients are computed in float and only widened to double, so their values match the
  // float evaluation.
  for (int k = 0; k < 10; ++k) c[static_cast<std::size_t>(k)] = static_cast<double>(t.c[k]);
}

namespace {

// A record of floats (ReachSection, ReachParams) into lane j of its record of Lanes, and
// back.
template <template <class> class Record>
void put_lane(Record<unsteady::Lanes>& lanes, int32_t j, const Record<float>& r) {
  // fields assumes the float record is all floats with no padding. The static_assert checks that
  // the vector record has the same number of fields.
  constexpr std::size_t fields = sizeof(Record<float>) / sizeof(float);
  static_assert(sizeof(Record<unsteady::Lanes>) == fields * sizeof(unsteady::Lanes));
  const auto* from = reinterpret_cast<const unsigned char*>(&r);
  // Field k of lane j sits at k·sizeof(Lanes) + j·4 bytes. With four-float lanes of 16 bytes,
  // field 2 of lane 1 starts at byte 36.
  auto* to = reinterpret_cast<unsigned char*>(&lanes) + static_cast<std::size_t>(j) * sizeof(float);
#pragma GCC unroll 16
  for (std::size_t k = 0; k < fields; ++k)
    std::memcpy(to + k * sizeof(unsteady::Lanes), from + k * sizeof(float), sizeof(float));
}

template <template <class> class Record>
Record<float> lane_of(const Record<unsteady::Lanes>& lanes, int32_t j) {
  constexpr std::size_t fields = sizeof(Record<float>) / sizeof(float);
  Record<float> r;
  const auto* from =
      reinterpret_cast<const unsigned char*>(&lanes) + static_cast<std::size_t>(j) * sizeof(float);
  auto* to = reinterpret_cast<unsigned char*>(&r);
#pragma GCC unroll 16
  for (std::size_t k = 0; k < fields; ++k)
    std::memcpy(to + k * sizeof(float), from + k * sizeof(unsteady::Lanes), sizeof(float));
  return r;
}

}  // namespace

void ReachLanes::add(const unsteady::ReachSection<float>& r1,
                     const unsteady::ReachSection<float>& r2,
                     const unsteady::ReachParams<float>& rp) {
  // Callers must keep count below kLanes, because add does not check it.
  put_lane(s1, count, r1);
  put_lane(s2, count, r2);
  put_lane(p, count, rp);
  ++count;
}

unsteady::ReachTerms<unsteady::Lanes> ReachLanes::terms() {
  // At least one reach must have been added, since the padding copies lane count-1. Repeating a
  // real reach keeps the unused lanes free of zero divisors.
  for (int32_t j = count; j < unsteady::kLanes; ++j) {
    put_lane(s1, j, lane_of(s1, count - 1));
    put_lane(s2, j, lane_of(s2, count - 1));
    put_lane(p, j, lane_of(p, count - 1));
  }
  return unsteady::reach_terms(s1, s2, p);
}

void COEFF(Model& m, int32_t L, int32_t I, ReachCoefficients& c) {
  // Both ends at the stages of the last stage update, which evaluated them already.
  m.CURLINK = L;
  // Both sections are evaluated before reach_section reads AREA, WIDTH and RK at the current
  // stages.
  GEOBRA(m, I, true);
  m.CURLINK = L;
  GEOBRA(m, I + 1, true);
  const unsteady::ReachSection<float> s1 = reach_section(m, I, L, false);
  const unsteady::ReachSection<float> s2 = reach_section(m, I + 1, L, true);
  reach_coefficients(m, L, I, s1, s2, c);
}

}  // namespace corvala
