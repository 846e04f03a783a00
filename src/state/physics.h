// Physical constants, unit factors and the water properties shared by the hydraulic and
// sediment routines. Each gravity keeps the value its relations are written with: they are
// not one number rounded three ways, and a routine takes the one of its own relations.
#pragma once

#include <cmath>

namespace corvala::physics {

// ft/s2: gravity of the flow computations (the profile routines, shear velocities
// sqrt(g R S), Froude numbers, critical velocities of the bridge factor method).
inline constexpr float kGravityHydraulics = 32.2f;
// ft/s2: gravity of the transport-capacity formulas and of the critical velocity of the
// pier-scour methods; and its square root as Ackers and White's relations use it.
inline constexpr float kGravityTransport = 32.175f;
inline constexpr float kSqrtGravityTransport = 5.672301f;
// m/s2: gravity of the relations worked in SI units (van Rijn's, the pier-scour methods).
inline constexpr float kGravitySI = 9.81f;

// Loads are read, computed and printed in short tons (2000 lb): a ton of solids fills
// kCubicFeetPerTonOfWater / SGRAV ft3 (2000 lb over 62.4 lb/ft3, as the model rounds it).
inline constexpr float kCubicFeetPerTonOfWater = 32.04f;
inline constexpr float kKilogramsPerTon = 907.18474f;
inline constexpr float kTonsPerTonne = 1.1023113f;

// Degrees: the angle of repose of submerged bed material, the steepest slope a bed step may
// leave between two neighbouring points under water.
inline constexpr float kReposeAngle = 32.0f;

// Bed material moving across the flow down a lateral bed slope: its rate per unit length of
// stream is this factor times the load per unit width times the slope.
inline constexpr float kLateralSlopeFactor = 3.0f;

// Length units.
inline constexpr float kMetrePerFoot = 0.3048f;
inline constexpr float kSquareMetrePerSquareFoot = 0.092903f;
inline constexpr float kCmPerFoot = 30.48f;
inline constexpr float kMmPerFoot = 304.8f;
inline constexpr float kFootPerMm = 0.0032808396f;

// Water temperature in degrees C of one in degrees F.
inline float celsius(float fahrenheit) { return (fahrenheit - 32.0f) / 1.8f; }

// Whether 10 C exactly takes the first fit of water_viscosity_fit or none.
enum class TenDegrees { first_fit, no_fit };

// Kinematic viscosity of water (ft2/s) at tc degrees C from three exponential fits: up to
// 10 C, 10 to 25 C and 25 to 40 C. False, with nu untouched, where no fit holds (above
// 40 C, and 10 C exactly with TenDegrees::no_fit). The fits are evaluated in the precision
// of Real (float or double) and the viscosity stored single.
template <class Real>
bool water_viscosity_fit(Real tc, TenDegrees ten, float& nu) {
  const Real ten_c = Real(10);
  if (tc < ten_c || (ten == TenDegrees::first_fit && tc == ten_c)) {
    nu = static_cast<float>(Real(1.93e-5) * std::exp(Real(-0.03) * tc));
  } else if (tc > ten_c && tc <= Real(25)) {
    nu = static_cast<float>(Real(1.41e-5) * std::exp(Real(0.02666) * (ten_c - tc)));
  } else if (tc > Real(25) && tc <= Real(40)) {
    nu = static_cast<float>(Real(9.6e-6) * std::exp(Real(0.0207) * (Real(25) - tc)));
  } else {
    return false;
  }
  return true;
}

// Rubey's fall velocity (ft/s) of a grain of diameter d > 0 (ft) in water of kinematic
// viscosity nu (ft2/s). At d = 0 it is 0 / 0; its limit there is 0.
inline float rubey_fall_velocity(float d, float nu) {
  return (std::sqrt(35.387f * (d * d * d) + 36.0f * (nu * nu)) - 6.0f * nu) / d;
}

}  // namespace corvala::physics
