#include "sediment/formulas/parker1990.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

// lb/ft3: submerged unit weight of the grains, 1.65 x 62.4.
constexpr float kSubmergedUnitWeight = 102.96f;

// The values every member takes from the tube once per call.
struct Shear {
  float tau0;  // bed shear stress, lb/ft2
  float us2;   // shear velocity squared
  float us3;   // shear velocity cubed
  float E;     // Engelund-Hansen-type intensity times the class diameter
};

Shear tube_shear(const Model& m) {
  Shear s;
  s.tau0 = kUnitWeight * m.RTUBE * m.SFTUBE;
  s.us2 = s.tau0 / kDensity;
  // A stress that is not positive (no slope or no radius) moves nothing.
  const float us = s.us2 > 0.0f ? std::sqrt(s.us2) : 0.0f;
  s.us3 = us * s.us2;
  const float V = std::fabs(m.VTUBE);
  s.E = 0.05f * V * V / kSubmergedG;
  return s;
}

// The Parker members carry a load per unit width as a concentration of the tube discharge, in
// ppm by weight (the grains weigh 2.65 times their volume of water): a tube without discharge
// has no concentration, and carries nothing.
float parker_load(const Model& m, int32_t I, int32_t k, float q) {
  const float Q = std::fabs(m.Q1(I));
  if (!(Q > 0.0f)) return 0.0f;
  const float C = (1.0f + kSubmerged) * m.WTUBE * q / Q * 1e6f;
  return concentration_load(m, I, k, C);
}

// The class diameter DX(k) (mm) in feet, the unit of the median D50 and of the stresses.
float class_feet(const Model& m, int32_t k) { return m.DX(k) * physics::kFootPerMm; }

// (d / D50)^-0.905 of every class at working section I. It depends on the class sizes and the
// section's median size only, which stay while the tubes of the section are taken in turn, so
// it is kept per section for the next tube.
const float* hiding_factors(Model& m, int32_t I, float* own) {
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  const float D50 = m.D50(I);
  if (I < 1 || I > JIMAX) {
    for (int32_t k = 1; k <= n; ++k) own[k - 1] = std::pow(class_feet(m, k) / D50, -0.905f);
    return own;
  }
  bool same = m.parker_classes == n;
  for (int32_t k = 1; same && k <= n; ++k) same = m.parker_dx[k - 1] == m.DX(k);
  if (!same) {
    for (int32_t k = 1; k <= n; ++k) m.parker_dx[k - 1] = m.DX(k);
    m.parker_classes = n;
    ++m.parker_gen;
  }
  float* h = m.parker_h[I - 1];
  if (m.parker_taken[I - 1] != m.parker_gen || !(m.parker_d50[I - 1] == D50)) {
    for (int32_t k = 1; k <= n; ++k) h[k - 1] = std::pow(class_feet(m, k) / D50, -0.905f);
    m.parker_taken[I - 1] = m.parker_gen;
    m.parker_d50[I - 1] = D50;
  }
  return h;
}

// The class loop of the forms on Parker's G-function: class k of d ft with hiding factor
// hiding(k, d) and unit load load(d, G) (before parker_load). G is taken for every class
// before the loads, so that the divisions of one class need not wait for the class before.
template <class Hiding, class Load>
void parker_classes(Model& m, int32_t I, const Shear& s, Hiding hiding, Load load,
                    std::string_view label) {
  const int32_t n = std::clamp(m.NFRAC, 0, JNFRAC);
  float g[JNFRAC];
  for (int32_t k = 1; k <= n; ++k) {
    const float d = class_feet(m, k);
    const float phi = s.tau0 / (kSubmergedUnitWeight * d) / (0.0386f * hiding(k, d));
    g[k - 1] = GG_PARKER(phi);
  }
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= n; ++k) {
    m.QTI(k) = parker_load(m, I, k, load(class_feet(m, k), g[k - 1]));
    tail(k);
  }
  print_table(m, Heading::B, label);
}

}  // namespace

float GG_PARKER(float phi) {
  if (phi > 1.59f) return std::pow(1.0f - 0.853f / phi, 4.5f);
  if (phi > 1.0f) {
    const float x = phi - 1.0f;
    return 0.00018268f * std::exp(x * (14.2f - 9.28f * x));
  }
  if (phi > 0.01f) return 0.00018268f * std::pow(phi, 14.2f);
  return 0.0f;  // also a ratio without value (no stress on a bed without median size)
}

float GG_WILCOCK(float phi) {
  if (phi > 1.35f) return std::pow(1.0f - 0.894f / std::sqrt(phi), 4.5f);
  if (phi > 0.01f) return 0.00014285716f * std::pow(phi, 7.5f);
  return 0.0f;
}

void PARKER1990(Model& m, int32_t I) {
  const Shear s = tube_shear(m);
  const float us = s.us2 > 0.0f ? std::sqrt(s.us2) : 0.0f;
  float own[JNFRAC];
  const float* hiding = hiding_factors(m, I, own);
  parker_classes(
      m, I, s, [&](int32_t k, float) { return hiding[k - 1]; },
      [&](float, float g) { return us * 11.93f * s.us2 * g / kSubmerged / kGravityTransport; },
      "Parker 1990 BED LOAD =    ");
}

void PARKERENGHANS(Model& m, int32_t I) {
  table_fall_velocities(m);
  const Shear s = tube_shear(m);
  parker_classes(
      m, I, s, [&](int32_t, float d) { return std::pow(d / m.D50(I), -0.6f); },
      [&](float d, float g) {
        return std::fmax(11.933f, s.E / d) * s.us3 * g / kSubmerged / kGravityTransport;
      },
      "ParkerENGHANS BED LOAD =    ");
}

void WILCOCKCROWE2003(Model& m, int32_t I) {
  table_fall_velocities(m);
  const Shear s = tube_shear(m);
  CapacityTail tail(m, I);
  float F = 0.0f;  // fraction of the classes up to and including k
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    const float d = class_feet(m, k);
    F = F + m.FB(k);
    const float trm = 0.021f + 0.015f * std::exp(-20.0f * F);
    float e = s.E / d;
    const float ratio = d / m.D50(I);
    const float c = 1.0f - 0.67f / (1.0f + std::exp(1.5f - ratio));
    const float hiding = std::pow(ratio, -c);
    const float phi = s.tau0 / (kSubmergedUnitWeight * d) / (hiding * trm);
    const float w = GG_WILCOCK(phi);
    if (F < 0.5f) e = w * std::fmax(14.0f, e);
    const float qW = e * s.us3 / kSubmerged / kGravityTransport * m.WTUBE;
    // ft3/s of grains to short tons per day: 86400 s x 2.65 x 62.4 lb/ft3 / 2000 lb.
    m.QTI(k) = m.FB(k) * kTonsPerDayOfGrains * qW;
    tail(k);
  }
  print_table(m, Heading::B, "WilcockCrowe 2003 BED LOAD =    ");
}

}  // namespace corvala
