// The four-point implicit linearisation of the unsteady flow equations (continuity and
// momentum) over one reach: the derivatives of both residuals with respect to the stages and
// discharges of the reach's two sections, for one Newton iteration.
#pragma once

#include <array>
#include <cstdint>

#include "state/lanes.h"
#include "state/model.h"

namespace corvala {

// c1..c10 of a reach (c[0] = c1): continuity -c3 dY1 - c4 dQ1 + c1 dY2 + c2 dQ2 = c5,
// momentum -c8 dY1 - c9 dQ1 + c6 dY2 + c7 dQ2 = c10; section 1 = I (downstream),
// 2 = I + 1.
using ReachCoefficients = std::array<double, 10>;

// Evaluates sections I and I+1 of link L at their stages (GEOBRA) and returns the reach's
// coefficients, computed in 32-bit arithmetic. DTSUB = DT SPU. A non-positive conveyance
// takes its previous-step value (written into RK); a zero previous-step conveyance is named
// on the console and, like a zero area, takes a defined value (warning 61) so that no
// coefficient is undefined.
void COEFF(Model& m, int32_t L, int32_t I, ReachCoefficients& c);

namespace unsteady {

// One section of the reach at the current iterate and at the previous step.
template <class R>
struct ReachSection {
  R Y, Q, A, T, K, Kp;  // stage, discharge, area, top width, conveyance, dK/dY
  R YP, QP, AP, KP;     // previous step
};

// The reach: X = -REACH (the x axis points downstream), dt in s, time weight theta, space
// weight psi of the time derivatives, friction weight w of section 1, convective
// coefficient a, lateral inflow RI per unit length.
template <class R>
struct ReachParams {
  R X, dt, theta, psi, g, a, w, RI;
};

template <class R>
struct ReachTerms {
  R c[10];
  R Rc, Rm;  // the residuals themselves
};

// The residuals and their derivatives (dA/dY = T). R is float, double or Lanes.
template <class R>
ReachTerms<R> reach_terms(const ReachSection<R>& s1, const ReachSection<R>& s2,
                          const ReachParams<R>& p);

// Four reaches side by side, one in each element of a vector of the compiler's: element by
// element the same IEEE arithmetic as on one reach alone, so each reach's terms are the bits
// reach_terms<float> gives it.
inline constexpr int32_t kLanes = lanes::kWidth;
using Lanes = lanes::Vec;

// Friction weight of section 1: 1 - beta, 0.5 where a discharge and the rise of the water
// surface upstream do not agree in sign; swapped when both discharges are negative.
float friction_weight(float beta, float Q1, float Q2, float Y1, float Y2);

// The convective terms are left out while the ramp still counts steps in mode 0, in start
// mode 3 or before time 0.
bool convective_terms_off(const Model& m);

}  // namespace unsteady

// Section I of link L as the reach equations take it, after GEOBRA: a non-positive
// conveyance takes its previous-step value, a zero area or conveyance 0.01 (warning 61). A
// zero previous-step conveyance is named on the console as the reach's upper (`up`) or lower
// end (note_missing_conveyance).
unsteady::ReachSection<float> reach_section(Model& m, int32_t I, int32_t L, bool up);
void note_missing_conveyance(Model& m, int32_t I, int32_t L, bool up);

// The coefficients of reach I of link L from its two sections as reach_section took them
// (COEFF without the evaluations). Sets DTSUB.
void reach_coefficients(Model& m, int32_t L, int32_t I, const unsteady::ReachSection<float>& s1,
                        const unsteady::ReachSection<float>& s2, ReachCoefficients& c);

// What the parameters of every reach share, taken once for a sweep: the step DTSUB = DT SPU
// (set here), the weights, gravity and whether the convective terms are in.
struct SharedParams {
  float dt, theta, psi, g;
  bool convective;
};
SharedParams shared_params(Model& m);

// The parameters of reach I of link L as reach_coefficients takes them: a zero reach length
// or a non-positive step becomes 0.01 (warning 60).
unsteady::ReachParams<float> reach_params(Model& m, int32_t L, int32_t I,
                                          const SharedParams& shared,
                                          const unsteady::ReachSection<float>& s1,
                                          const unsteady::ReachSection<float>& s2);

// True when reach_section on section I of link L would take its area and conveyance as they
// stand (no 0.01, no warning 60).
bool section_divisors_stand(const Model& m, int32_t I, int32_t L);

// True when reach_params on reach I of link L would take its length and step as they stand.
bool reach_divisors_stand(const Model& m, int32_t L, int32_t I, const SharedParams& shared);

// Up to kLanes reaches gathered to have their coefficients formed side by side: their
// sections and parameters lane by lane, as reach_section and reach_params took them.
struct ReachLanes {
  int32_t count = 0;
  unsteady::ReachSection<unsteady::Lanes> s1{}, s2{};
  unsteady::ReachParams<unsteady::Lanes> p{};

  // Puts a reach in lane `count`.
  void add(const unsteady::ReachSection<float>& r1, const unsteady::ReachSection<float>& r2,
           const unsteady::ReachParams<float>& rp);
  // The terms of the gathered reaches (lanes past `count` repeat the last one), each those
  // reach_terms gives its reach alone.
  unsteady::ReachTerms<unsteady::Lanes> terms();
};

// The coefficients of the reach in lane j of terms formed side by side, as
// reach_coefficients gives them.
inline void lane_coefficients(const unsteady::ReachTerms<unsteady::Lanes>& t, int32_t j,
                              ReachCoefficients& c) {
#pragma GCC unroll 10
  for (int k = 0; k < 10; ++k) c[static_cast<std::size_t>(k)] = static_cast<double>(t.c[k][j]);
}

}  // namespace corvala
