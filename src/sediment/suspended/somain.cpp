#include "sediment/suspended/somain.h"

#include <algorithm>
#include <cmath>

#include "hydraulics/section/dist.h"
#include "sediment/formulas/vanrijn1984.h"
#include "sediment/routing/routing_warning.h"
#include "state/fmath.h"
#include "textio/record.h"

namespace corvala {

namespace {

int32_t class_count(const Model& m) { return std::clamp(m.NFRAC, 0, JNFRAC); }

// Process options whose suspended transport includes the exchange with the bed.
bool bed_exchange(int32_t iproc) {
  switch (iproc) {
    case 4:
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
      return true;
    default:
      return false;
  }
}

// Water viscosity (ft2/s) at the record's temperature and the fall velocity of every class,
// in single precision; between the fits (10 C exactly) and above 40 C the viscosity stays.
// Returns whether a fit set the viscosity, so that it did not depend on the one held before.
bool water_and_fall_velocities(Model& m) {
  const float Tc = (m.TEMPF - 32.0f) / 1.8f;
  m.TEMPW = m.TEMPF;
  bool fitted = true;
  if (Tc < 10.0f) {
    m.VISCW = 1.93e-5f * std::exp(-0.03f * Tc);
  } else if (Tc > 10.0f && Tc <= 25.0f) {
    m.VISCW = 1.41e-5f * std::exp(0.02666f * (10.0f - Tc));
  } else if (Tc > 25.0f && Tc <= 40.0f) {
    m.VISCW = 9.6e-6f * std::exp(0.0207f * (25.0f - Tc));
  } else {
    fitted = false;
  }
  const float nu = m.VISCW;
  for (int32_t k = 1; k <= class_count(m); ++k) {
    const float d = m.DD(k);
    m.FV(k) = d > 0.0f ? (std::sqrt(35.387f * cube(d) + 36.0f * sq(nu)) - 6.0f * nu) / d : 0.0f;
  }
  return fitted;
}

// What SOURCE takes from the section rather than from the tube, in SI units.
struct SectionGrains {
  float D50 = 0.0f;    // as held in D50(I) meanwhile
  float viscw = 0.0f;  // as held in VISCW meanwhile
  float d90 = 0.0f;
  float Dstar = 0.0f;  // dimensionless grain size of the D50
  float ucr2 = 0.0f;   // critical shear velocity squared
  float aD03 = 0.0f;   // reference level 3 D50 times D*^0.3
  bool fitted = false;
};

// The section's grain sizes, the water viscosity and the fall velocities; leaves D50(I) in
// metres and VISCW in m2/s for restore_units.
SectionGrains section_grains(Model& m, int32_t I) {
  SectionGrains g;
  const float delta = (m.SGRAV - 1.0f) * 9.81f;
  DIST(m, g.d90, I);
  m.D50(I) = 0.3048f * m.D50(I);
  g.d90 = 0.3048f * g.d90;
  const float a = 3.0f * m.D50(I);
  g.fitted = water_and_fall_velocities(m);
  m.VISCW = 0.092903f * m.VISCW;
  g.Dstar = m.D50(I) * std::cbrt(delta / sq(m.VISCW));
  g.ucr2 = delta * critical_shields(g.Dstar) * m.D50(I);
  g.D50 = m.D50(I);
  g.viscw = m.VISCW;
  if (g.d90 <= 0.0f) g.d90 = m.D50(I) * 90.0f / 50.0f;
  g.aD03 = a * std::pow(g.Dstar, 0.3f);
  return g;
}

// CE(k) and CD(k) of the current tube; RTUBE and VTUBE are left in metres.
void tube_coefficients(Model& m, int32_t I, const SectionGrains& g) {
  m.RTUBE = 0.3048f * m.RTUBE;
  m.VTUBE = 0.3048f * m.VTUBE;
  const float ustar = std::sqrt(std::fabs(m.SFTUBE) * 9.81f * m.RTUBE);
  if (m.RTUBE <= 0.0f) m.RTUBE = 0.1f;
  const float chezy = 18.0f * std::log10(4.0f * m.RTUBE / g.d90);
  const float ustar_grain = 3.132092f * std::fabs(m.VTUBE) / chezy;
  const float T = (sq(ustar_grain) - g.ucr2) / g.ucr2;
  // The power is the same for every class.
  const float T15 = std::pow(std::fabs(T), 1.5f);
  for (int32_t k = 1; k <= class_count(m); ++k) {
    m.CE(k) = 0.004572f * m.DD(k) * T15 * m.PN(I, k) / g.aD03;
    float u = ustar;
    if (!(ustar > 0.0f)) {
      if (m.io != nullptr) textio::console(*m.io, "SHEAR VEL U0<0 !");
      u = std::fabs(ustar);
    }
    m.CD(k) = (3.25f + 0.55f * std::log(0.3048f * m.FV(k) / (0.4f * u))) * m.PN(I, k);
    if (m.CE(k) < 0.0f) m.CE(k) = 0.0f;
    if (m.CD(k) < 0.0f) m.CD(k) = 0.0f;
  }
}

// The shared values SOURCE converted, in English units again.
void restore_units(Model& m, int32_t I) {
  m.RTUBE = m.RTUBE / 0.3048f;
  m.VTUBE = m.VTUBE / 0.3048f;
  m.D50(I) = m.D50(I) / 0.3048f;
  m.VISCW = m.VISCW / 0.092903f;
}

// Stores a coefficient; one without a finite value (a tube without shear velocity, radius or
// time step) stores 0 and is reported once a run.
void store_coefficient(Model& m, float& cell, float value, int32_t n, int32_t L, float ustar) {
  if (std::isfinite(value)) {
    cell = value;
    return;
  }
  cell = 0.0f;
  report_routing_once(m, err::BedExchangeNotFinite, n, m.LNKNAM(L), ustar);
}

}  // namespace

float critical_shields(float Dstar) { return vanrijn_critical_shields(Dstar); }

void SOURCE(Model& m, int32_t I) {
  const SectionGrains g = section_grains(m, I);
  tube_coefficients(m, I, g);
  restore_units(m, I);
}

void SOMAIN(Model& m, int32_t I, int32_t L) {
  m.DTSUB = m.DT * m.SPU;
  const int32_t n = m.II(L) - I + 1;
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  if (m.IDISP == 1 && tubes >= 1) {
    float h = 0.0f, S = 0.0f;
    for (int32_t t = 1; t <= tubes; ++t) {
      h = h + m.HYDRAST(I, t);
      S = S + m.SFAVEST(I, t);
    }
    h = h / static_cast<float>(tubes);
    S = S / static_cast<float>(tubes);
    const float ustar = std::sqrt(32.2f * h * S);
    m.FX(n, L) = 5.93f * h * ustar;
    m.FZ(n, L) = 0.23f * h * ustar;
  }
  const bool exchange = bed_exchange(m.IPROC);
  // SOURCE for every tube. Its section part reads nothing a tube changes but the viscosity,
  // which the unit round trip can move where no fit sets it: taken again only then.
  SectionGrains g;
  float viscw_taken = 0.0f;
  for (int32_t t = 1; t <= tubes; ++t) {
    m.VTUBE = m.VELST(I, t);
    m.RTUBE = m.HYDRAST(I, t);
    m.WTUBE = m.AREAST(I, t) / m.HYDRAST(I, t);
    m.SFTUBE = m.SFAVEST(I, t);
    if (t == 1 || !(g.fitted || m.VISCW == viscw_taken)) {
      viscw_taken = m.VISCW;
      g = section_grains(m, I);
    } else {
      m.D50(I) = g.D50;
      m.VISCW = g.viscw;
    }
    tube_coefficients(m, I, g);
    restore_units(m, I);
    if (!exchange) continue;
    const float ustar = std::sqrt(std::fabs(m.SFTUBE) * 32.2f * m.RTUBE);
    // Rates per second (per foot of link): the bed exchange takes them over its own step.
    for (int32_t k = 1; k <= class_count(m); ++k) {
      store_coefficient(m, m.ACOF(n, L, k, t), m.CE(k) * m.WTUBE * m.FV(k), n, L, ustar);
      store_coefficient(m, m.BCOF(n, L, k, t), m.CD(k) * m.WTUBE * m.FV(k), n, L, ustar);
    }
  }
}

}  // namespace corvala
