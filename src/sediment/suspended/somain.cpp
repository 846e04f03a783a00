#include "sediment/suspended/somain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hydraulics/section/dist.h"
#include "hydraulics/section/fallvel.h"
#include "input/errwar.h"
#include "sediment/formulas/vanrijn1984.h"
#include "state/fmath.h"
#include "state/lanes.h"
#include "state/physics.h"
#include "textio/record.h"

namespace corvala {

namespace {

using physics::kGravityHydraulics;
using physics::kGravitySI;
using physics::kMetrePerFoot;
using physics::kSquareMetrePerSquareFoot;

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
// the fit in single precision; at 10 C exactly and above 40 C the viscosity stays.
void water_and_fall_velocities(Model& m) {
  m.TEMPW = m.TEMPF;
  physics::water_viscosity_fit(physics::celsius(m.TEMPF), physics::TenDegrees::no_fit, m.VISCW);
  rubey_fall_velocities(m, m.VISCW);
}

// What SOURCE takes from the section rather than from the tube, in SI units.
struct SectionGrains {
  float D50 = 0.0f;    // m
  float viscw = 0.0f;  // m2/s
  float d90 = 0.0f;
  float Dstar = 0.0f;                 // dimensionless grain size of the D50
  float ucr2 = 0.0f;                  // critical shear velocity squared
  float aD03 = 0.0f;                  // reference level 3 D50 times D*^0.3
  float Dstar03 = 0.0f;               // D*^0.3
  alignas(16) float pn[JNFRAC] = {};  // the fractions PN(I, k) side by side, 0 past NFRAC
  // The critical shear velocity squared at which each class is picked up: its own threshold of
  // motion (a fine class among coarse grains the flow does not move is taken up, a coarse class
  // among fine ones is not), the median's where the class's own has no value.
  float ucr2_class[JNFRAC] = {};
  float ucr2_least = 0.0f;
};

// The section's grain sizes at the water viscosity VISCW as it stands; the SI values are
// copies, the shared D50(I) and VISCW stay in English units.
SectionGrains grains_at_viscosity(Model& m, int32_t I) {
  SectionGrains g;
  const float delta = (m.SGRAV - 1.0f) * kGravitySI;
  DIST(m, g.d90, I);
  g.D50 = kMetrePerFoot * m.D50(I);
  g.d90 = kMetrePerFoot * g.d90;
  const float a = 3.0f * g.D50;
  g.viscw = kSquareMetrePerSquareFoot * m.VISCW;
  g.Dstar = g.D50 * std::cbrt(delta / sq(g.viscw));
  g.ucr2 = delta * critical_shields(g.Dstar) * g.D50;
  if (g.d90 <= 0.0f) g.d90 = g.D50 * 90.0f / 50.0f;
  g.Dstar03 = std::pow(g.Dstar, 0.3f);
  g.aD03 = a * g.Dstar03;
  for (int32_t k = 1; k <= class_count(m); ++k) g.pn[k - 1] = m.PN(I, k);
  g.ucr2_least = g.ucr2;
  const float grain = std::cbrt(delta / sq(g.viscw));
  for (int32_t k = 1; k <= class_count(m); ++k) {
    const float d = kMetrePerFoot * m.DD(k);
    const float own = delta * critical_shields(d * grain) * d;
    g.ucr2_class[k - 1] = own > 0.0f && std::isfinite(own) ? own : g.ucr2;
    g.ucr2_least = std::fmin(g.ucr2_least, g.ucr2_class[k - 1]);
  }
  return g;
}

// The section's grain sizes, the water viscosity and the fall velocities (DIST reads neither of
// the last two).
SectionGrains section_grains(Model& m, int32_t I) {
  water_and_fall_velocities(m);
  return grains_at_viscosity(m, I);
}

// The generation of the fall velocities FV(.) SOMAIN has just taken: the same as before while
// they stay the same, the next one when any has moved.
int32_t fall_velocity_generation(Model& m) {
  const int32_t n = class_count(m);
  bool same = m.deposition_gen > 0 && m.deposition_classes == n;
  for (int32_t k = 1; same && k <= n; ++k) same = m.deposition_fv[k - 1] == m.FV(k);
  if (!same) {
    for (int32_t k = 1; k <= n; ++k) m.deposition_fv[k - 1] = m.FV(k);
    m.deposition_classes = n;
    ++m.deposition_gen;
  }
  return m.deposition_gen;
}

// Where the deposition logarithms of one tube are kept between calls: working section J and
// tube t with the fall velocities of generation `gen`.
struct LogSlot {
  int32_t J, t, gen;
};

// The argument of the deposition logarithm of fall velocity fv (ft/s) at shear velocity u (m/s).
float deposition_ratio(float fv, float u) { return kMetrePerFoot * fv / (0.4f * u); }

// ln(0.3048 FV(k) / (0.4 u)) of every class at shear velocity u (m/s): those kept in the
// slot where its velocities and shear velocity are the present ones, else taken afresh (and
// kept, with a slot).
const float* deposition_logs(Model& m, const LogSlot* slot, float u, float* own) {
  const int32_t n = class_count(m);
  float* out = own;
  if (slot != nullptr && slot->J >= 1 && slot->J <= JIMAX && slot->t >= 1 && slot->t <= JNTUBE) {
    const int32_t j = slot->J - 1, t = slot->t - 1;
    out = m.deposition_log[j][t];
    if (m.deposition_taken[j][t] == slot->gen && m.deposition_ustar[j][t] == u) return out;
    m.deposition_taken[j][t] = slot->gen;
    m.deposition_ustar[j][t] = u;
  }
  // The arguments four classes at a time, the logarithms one by one.
  alignas(16) float ratio[JNFRAC];
  const lanes::Vec metre = lanes::splat(kMetrePerFoot), ku = lanes::splat(0.4f * u);
  for (int32_t k = 0; k < n; k += lanes::kWidth)
    lanes::store(&ratio[k], metre * lanes::load(&m.FV(k + 1)) / ku);
  for (int32_t k = 0; k < n; ++k) out[k] = std::log(ratio[k]);
  return out;
}

// Shear velocity (m/s) of a tube of radius R_ft and slope SF.
float tube_shear_velocity(float R_ft, float SF) {
  return std::sqrt(std::fabs(SF) * kGravitySI * (kMetrePerFoot * R_ft));
}

// What the pick-up and deposition of a tube (velocity, radius in feet) take from it in SI
// units: its shear velocity, its radius (0.1 m where it has none) and the transport stage
// raised to 1.5, the same for every class.
struct TubeStage {
  float ustar = 0.0f;
  float R = 0.0f;
  bool no_radius = false;
  float ug2 = 0.0f;  // the grain shear velocity squared
  float T15 = 0.0f;  // on the median's threshold
};

// The transport stage raised to 1.5 at the threshold ucr2, none below it: below the threshold
// of motion the bed gives nothing up.
float stage15(float ug2, float ucr2) {
  const float T = (ug2 - ucr2) / ucr2;
  return T > 0.0f ? std::pow(T, 1.5f) : 0.0f;
}

[[gnu::always_inline]] inline TubeStage tube_stage(float V_ft, float R_ft, float SF,
                                                   const SectionGrains& g) {
  TubeStage s;
  s.R = kMetrePerFoot * R_ft;
  const float V = kMetrePerFoot * V_ft;
  s.ustar = tube_shear_velocity(R_ft, SF);
  if (s.R <= 0.0f) {
    s.R = 0.1f;
    s.no_radius = true;
  }
  const float chezy = 18.0f * std::log10(4.0f * s.R / g.d90);
  const float ustar_grain = 3.132092f * std::fabs(V) / chezy;
  s.ug2 = sq(ustar_grain);
  s.T15 = stage15(s.ug2, g.ucr2);
  return s;
}

// The console line of a tube without shear velocity, once for every class.
void report_no_shear_velocity(Model& m) {
  for (int32_t k = 1; k <= class_count(m); ++k) {
    if (m.io != nullptr) textio::console(*m.io, "SHEAR VEL U0<0 !");
  }
}

// CE(k) and CD(k) of the current tube (VTUBE, RTUBE, SFTUBE in feet) in the section of g, on
// copies in metres; a radius of none is taken as 0.1 m and left in RTUBE (in feet).
void tube_coefficients(Model& m, const SectionGrains& g, const LogSlot* slot) {
  const TubeStage s = tube_stage(m.VTUBE, m.RTUBE, m.SFTUBE, g);
  if (s.no_radius) m.RTUBE = s.R / kMetrePerFoot;
  const int32_t n = class_count(m);
  // The classes go four at a time over whole lanes (the slots past NFRAC are formed but not
  // stored), each value by the same operations in the same order as one at a time.
  const float* pn = g.pn;
  using lanes::Vec;
  const Vec zero = lanes::splat(0.0f);
  // The reference level of the pick-up: 3 D50, and at least a hundredth of the depth (the
  // tube's radius), the lowest level the reference concentration was fitted for.
  const float a = std::fmax(3.0f * g.D50, 0.01f * s.R);
  const float aD03 = a == 3.0f * g.D50 ? g.aD03 : a * g.Dstar03;
  alignas(16) float ce[JNFRAC], cd[JNFRAC], T15[JNFRAC] = {};
  for (int32_t k = 0; k < n; ++k)
    T15[k] = g.ucr2_class[k] == g.ucr2 ? s.T15 : stage15(s.ug2, g.ucr2_class[k]);
  for (int32_t k = 0; k < n; k += lanes::kWidth) {
    const Vec v = lanes::splat(0.004572f) * lanes::load(&m.DD(k + 1)) * lanes::load(&T15[k]) *
                  lanes::load(&pn[k]) / lanes::splat(aD03);
    lanes::store(&ce[k], v < 0.0f ? zero : v);
  }
  std::copy_n(ce, n, m.CE.data());
  alignas(16) float own[JNFRAC] = {};
  const float* logs = nullptr;
  if (s.ustar > 0.0f) {
    logs = deposition_logs(m, slot, s.ustar, own);
  } else {
    report_no_shear_velocity(m);
    logs = deposition_logs(m, nullptr, std::fabs(s.ustar), own);
  }
  // Deposition is what the water carries settling out, whatever the bed holds: unlike the
  // pick-up it is not scaled by the class's share of the bed (a class absent from the bed
  // would otherwise never settle). The concentration near the bed is never below the depth
  // mean, so the coefficient is at least 1.
  const Vec one = lanes::splat(1.0f);
  for (int32_t k = 0; k < n; k += lanes::kWidth) {
    const Vec v = lanes::splat(3.25f) + lanes::splat(0.55f) * lanes::load(&logs[k]);
    lanes::store(&cd[k], v < 1.0f ? one : v);
  }
  std::copy_n(cd, n, m.CD.data());
}

// The bed-exchange rates per second (per foot of link) of the current tube t at network
// section n of link L, ACOF = CE W FV and BCOF = CD W FV of every class: the bed exchange
// takes them over its own step. A rate without a finite value (a tube without shear velocity,
// radius or time step) stores 0 and is reported once a run.
void store_rates(Model& m, int32_t n, int32_t L, int32_t t, float ustar) {
  const int32_t classes = class_count(m);
  using lanes::Mask;
  using lanes::Vec;
  const Vec W = lanes::splat(m.WTUBE), zero = lanes::splat(0.0f);
  const Mask lane{0, 1, 2, 3};
  Mask not_finite{};  // on the lanes of a class
  alignas(16) float a[JNFRAC], b[JNFRAC];
  for (int32_t k = 0; k < classes; k += lanes::kWidth) {
    const Vec fv = lanes::load(&m.FV(k + 1));
    const Vec A = lanes::load(&m.CE(k + 1)) * W * fv;
    const Vec B = lanes::load(&m.CD(k + 1)) * W * fv;
    const Mask finite_a = lanes::finite(A), finite_b = lanes::finite(B);
    not_finite |= (lane + k < classes) & ~(finite_a & finite_b);
    lanes::store(&a[k], finite_a ? A : zero);
    lanes::store(&b[k], finite_b ? B : zero);
  }
  for (int32_t k = 1; k <= classes; ++k) {
    m.ACOF(n, L, k, t) = a[k - 1];
    m.BCOF(n, L, k, t) = b[k - 1];
  }
  if (lanes::any(not_finite)) report_once(m, err::BedExchangeNotFinite, n, m.LNKNAM(L), ustar);
}

// A bound of the transport stage raised to 1.5 that tube_stage gives a tube (velocity, radius
// in feet), squared so that no power is taken: 1 + (0.7 |V|)^2 / |ucr2| squared bounds |T|^1.5,
// found without the logarithm of the Chezy factor 18 log10(4 R / d90), whose magnitude is at
// least 5.4 while 4 R / d90 lies outside (0.5, 2), so that the grain shear velocity is at most
// 3.132092 |V| / 5.4 < 0.7 |V|. Negative where 4 R / d90 or ucr2 gives no such bound.
double stage_bound(float V_ft, float R_ft, const SectionGrains& g) {
  constexpr float kFloatMin = std::numeric_limits<float>::min();
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  float R = kMetrePerFoot * R_ft;
  if (R <= 0.0f) R = 0.1f;
  const float V = kMetrePerFoot * V_ft;
  const float r = 4.0f * R / g.d90;
  if (!(std::fabs(V) <= kFloatMax && r >= kFloatMin && r <= kFloatMax && (r >= 2.0f || r <= 0.5f)))
    return -1.0;
  const double ucr2 = std::fabs(g.ucr2_least);
  if (!(ucr2 >= kFloatMin && ucr2 <= kFloatMax)) return -1.0;
  const double ug = 0.7 * std::fabs(static_cast<double>(V));
  const double T = 1.0 + ug * ug / ucr2;
  return T * T;
}

// Whether every bed-exchange coefficient SOMAIN would store for working section I is
// certainly finite, so that storing them could report nothing. Every factor is finite, the
// reference level a normal number, the argument of every deposition logarithm a positive
// normal number (its logarithm then lies within +-89), and a bound of each partial product
// (the product of the factors' magnitudes, each taken as at least 1) lies far inside the float
// range. False also where the bound cannot tell. The transport stage is bounded without its
// logarithm and power first, and taken as SOMAIN takes it only where that bound is too wide.
bool exchange_certainly_finite(const Model& m, int32_t I, const SectionGrains& g) {
  constexpr double kBound = 1e30;
  constexpr double kLogBound = 89.0;
  constexpr float kFloatMin = std::numeric_limits<float>::min();
  constexpr float kFloatMax = std::numeric_limits<float>::max();
  auto big = [](double x) { return std::max(1.0, x); };
  const int32_t n = class_count(m);
  if (n < 1) return true;
  if (!(std::fabs(g.aD03) >= kFloatMin && std::fabs(g.aD03) <= kFloatMax)) return false;
  float dd = 0.0f, pn = 0.0f, fv_low = kFloatMax, fv_high = 0.0f;
  for (int32_t k = 1; k <= n; ++k) {
    const float d = std::fabs(m.DD(k)), p = std::fabs(g.pn[k - 1]), v = m.FV(k);
    if (!(d <= kFloatMax && p <= kFloatMax && v >= kFloatMin && v <= kFloatMax)) return false;
    dd = std::max(dd, d);
    pn = std::max(pn, p);
    fv_low = std::min(fv_low, v);
    fv_high = std::max(fv_high, v);
  }
  const double pick_up = big(0.004572) * big(dd) * big(pn) * big(1.0 / std::fabs(g.aD03));
  const double deposition = big(3.25 + 0.55 * kLogBound);
  for (int32_t t = 1; t <= std::clamp(m.nstube, 0, JNTUBE); ++t) {
    const float W = m.AREAST(I, t) / m.HYDRAST(I, t);
    const float ustar = tube_shear_velocity(m.HYDRAST(I, t), m.SFAVEST(I, t));
    if (!(std::fabs(W) <= kFloatMax && ustar > 0.0f)) return false;
    // The argument grows with the fall velocity: those of every class lie between these two.
    if (!(deposition_ratio(fv_low, ustar) >= kFloatMin &&
          deposition_ratio(fv_high, ustar) <= kFloatMax))
      return false;
    const double rate = big(std::fabs(W)) * big(fv_high);
    if (!(deposition * rate < kBound)) return false;
    const double bound = stage_bound(m.VELST(I, t), m.HYDRAST(I, t), g);
    if (bound >= 0.0 && pick_up * bound * rate < kBound) continue;
    const TubeStage s = tube_stage(m.VELST(I, t), m.HYDRAST(I, t), m.SFAVEST(I, t), g);
    const float T15 = stage15(s.ug2, g.ucr2_least);
    if (!(T15 <= kFloatMax && pick_up * big(T15) * rate < kBound)) return false;
  }
  return true;
}

}  // namespace

float critical_shields(float Dstar) { return vanrijn_critical_shields(Dstar); }

void SOURCE(Model& m, int32_t I) {
  const SectionGrains g = section_grains(m, I);
  tube_coefficients(m, g, nullptr);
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
    const float ustar = std::sqrt(kGravityHydraulics * h * S);
    m.FX(n, L) = 5.93f * h * ustar;
    m.FZ(n, L) = 0.23f * h * ustar;
  }
  const bool exchange = bed_exchange(m.IPROC);
  // SOURCE for every tube. Its section part reads nothing a tube changes: taken once. The
  // deposition logarithms of a tube are kept for the next call at the same shear velocity.
  SectionGrains g;
  LogSlot slot{I, 0, 0};
  for (int32_t t = 1; t <= tubes; ++t) {
    m.VTUBE = m.VELST(I, t);
    m.RTUBE = m.HYDRAST(I, t);
    m.WTUBE = m.AREAST(I, t) / m.HYDRAST(I, t);
    m.SFTUBE = m.SFAVEST(I, t);
    if (t == 1) {
      g = section_grains(m, I);
      slot.gen = fall_velocity_generation(m);
    }
    slot.t = t;
    tube_coefficients(m, g, &slot);
    if (!exchange) continue;
    const float ustar = std::sqrt(std::fabs(m.SFTUBE) * kGravityHydraulics * m.RTUBE);
    store_rates(m, n, L, t, ustar);
  }
}

void somain_without_coefficients(Model& m, int32_t sections, int32_t L) {
  if (sections < 1) return;
  m.DTSUB = m.DT * m.SPU;
  const int32_t tubes = std::clamp(m.nstube, 0, JNTUBE);
  if (tubes < 1) return;
  const bool exchange = bed_exchange(m.IPROC);
  // The viscosity and fall velocities are the same for every section: taken once.
  water_and_fall_velocities(m);
  for (int32_t I = 1; I <= sections; ++I) {
    if (exchange) {
      // A section that might report goes the whole way; one that cannot has every tube's
      // shear velocity and so no console line.
      const SectionGrains g = grains_at_viscosity(m, I);
      if (!exchange_certainly_finite(m, I, g)) SOMAIN(m, I, L);
      continue;
    }
    float d90 = 0.0f;
    DIST(m, d90, I);
    for (int32_t t = 1; t <= tubes; ++t)
      if (!(tube_shear_velocity(m.HYDRAST(I, t), m.SFAVEST(I, t)) > 0.0f))
        report_no_shear_velocity(m);
  }
}

}  // namespace corvala
