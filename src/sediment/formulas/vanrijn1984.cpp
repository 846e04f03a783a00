#include "sediment/formulas/vanrijn1984.h"

#include <cmath>

#include "hydraulics/section/dist.h"
#include "hydraulics/section/fallvel.h"
#include "sediment/formulas/transport.h"

namespace corvala {

using namespace transport;

namespace {

using physics::kGravitySI;
using physics::kMetrePerFoot;
using physics::kSquareMetrePerSquareFoot;

// Everything van Rijn's relations take from the tube and the bed, in m and s.
struct Flow {
  float A, R, V, W;          // tube area, hydraulic radius, velocity, width
  float D50, D90, D16, D84;  // bed sizes
  float nu;                  // kinematic viscosity
  float Dg;                  // (s - 1) g
  float ustar;               // shear velocity of the tube
  float Dstar;               // dimensionless particle diameter
  float ucr2;                // critical shear velocity squared
  float Db;                  // bed-form height
  float T;                   // transport stage
  bool moves;                // false where the relations leave no load
  // The powers of the bed load that are the same for every class.
  float root_Dg, D50_15, T_21, Dstar_03;
};

}  // namespace

float vanrijn_bedform_height(float T1, float h, float D50) {
  // The forms grow from the threshold and are washed out at a stage of 25.
  if (!(T1 > 0.0f && T1 < 25.0f)) return 0.0f;
  return 0.11f * (25.0f - T1) * h * std::pow(D50 / h, 0.3f) * (1.0f - std::exp(-0.5f * T1));
}

namespace {

// The common part of both members: conversion, sizes, viscosity, thresholds, bed forms and
// the transport stage. Leaves RTUBE at 0.1 m when it held no positive radius.
Flow flow_of(Model& m, int32_t I) {
  Flow f{};
  f.A = m.ATUBE * kSquareMetrePerSquareFoot;
  f.R = m.RTUBE * kMetrePerFoot;
  f.V = m.VTUBE * kMetrePerFoot;
  f.W = m.WTUBE * kMetrePerFoot;
  f.Dg = (m.SGRAV - 1.0f) * kGravitySI;
  const float u2 = kGravitySI * std::fabs(m.SFTUBE) * f.R;
  f.ustar = u2 > 0.0f ? std::sqrt(u2) : 0.0f;  // no radius, no shear velocity
  float D90 = 0.0f;
  DIST(m, D90, I);
  f.D50 = m.D50(I) * kMetrePerFoot;
  f.D90 = D90 * kMetrePerFoot;
  f.D16 = m.D16S * kMetrePerFoot;
  f.D84 = m.D84S * kMetrePerFoot;
  FALLVEL(m);
  f.nu = m.VISCW * kSquareMetrePerSquareFoot;
  f.Dstar = f.D50 * std::cbrt(f.Dg / f.nu / f.nu);
  f.ucr2 = vanrijn_critical_shields(f.Dstar) * f.Dg * f.D50;
  if (f.R <= 0.0f) {
    f.R = 0.1f;
    m.RTUBE = f.R / kMetrePerFoot;
  }
  if (f.D90 <= 0.0f) f.D90 = 90.0f * f.D50 / 50.0f;
  f.Db = 0.0f;
  f.T = 0.0f;
  // Without submerged weight or grain there is no threshold to measure the stages by.
  f.moves = f.ucr2 > 0.0f && std::isfinite(f.ucr2);
  if (!f.moves) return f;
  const float T1 = (f.ustar * f.ustar - f.ucr2) / f.ucr2;
  f.Db = vanrijn_bedform_height(T1, f.R, f.D50);
  // The grain shear velocity: the Chezy number of the grain roughness 3 d90 alone, over the
  // tube's hydraulic depth. A depth below that roughness leaves the log law without a value.
  const float C = 18.0f * std::log10(12.0f * (f.A / f.W) / (3.0f * f.D90));
  f.moves = C > 0.0f;
  if (!f.moves) return f;
  const float ug = 3.132092f * std::fabs(f.V) / C;
  f.T = (ug * ug - f.ucr2) / f.ucr2;
  // At or below the threshold of motion the grains stay put.
  f.T_21 = f.T > 0.0f ? std::pow(f.T, 2.1f) : 0.0f;
  f.moves = f.T > 0.0f && std::isfinite(f.T_21);
  f.root_Dg = std::sqrt(f.Dg);
  f.D50_15 = std::pow(f.D50, 1.5f);
  f.Dstar_03 = std::pow(f.Dstar, 0.3f);
  return f;
}

// Bed load of class k, short tons per day (m3 of grains times SGRAV are tonnes).
float bed_load(const Model& m, const Flow& f, int32_t I, int32_t k) {
  if (!f.moves || m.PN(I, k) == 0.0f) return 0.0f;
  return f.W * 86400.0f * m.SGRAV *
         (m.PN(I, k) * 0.053f * f.root_Dg * f.D50_15 * f.T_21 / f.Dstar_03) *
         physics::kTonsPerTonne;
}

// Fall velocity (m/s) of the suspended size Ds.
float suspended_fall_velocity(const Flow& f, float Ds) {
  if (Ds < 0.0001f) return 0.055555556f * f.Dg * (Ds * Ds) / f.nu;
  if (Ds < 0.001f) {
    return 10.0f * f.nu / Ds *
           (std::sqrt(1.0f + 0.01f * f.Dg * (Ds * Ds * Ds) / (f.nu * f.nu)) - 1.0f);
  }
  return 1.1f * std::sqrt(f.Dg * Ds);
}

// Suspended load per unit active-layer fraction, short tons per day: zero without shear velocity
// (nothing is held in suspension) or with the reference level at the surface.
float suspended_load(const Model& m, const Flow& f) {
  if (!f.moves || !(f.ustar > 0.0f)) return 0.0f;
  const float h = f.R;
  const float a = std::fmax(0.01f * h, 0.5f * f.Db);
  const float ca = 0.015f * (f.D50 / a) * std::pow(f.T, 1.5f) / f.Dstar_03;
  const float ss = 0.5f * (f.D84 / f.D50 + f.D16 / f.D50);
  const float Ds = f.D50 * std::fabs(1.0f + 0.011f * (ss - 1.0f) * (f.T - 25.0f));
  const float ws = suspended_fall_velocity(f, Ds);
  const float r = ws / f.ustar;
  const float b = r <= 0.1f ? 1.0f : (r < 1.0f ? 1.0f + 2.0f * (r * r) : 3.0f);
  const float Z = ws / (0.4f * f.ustar * b) + 2.5f * std::pow(r, 0.8f) * std::pow(ca / 0.65f, 0.4f);
  const float F = vanrijn_shape_factor(a / h, Z);
  const float load =
      std::fabs(f.V) * 86400.0f * f.R * f.W * m.SGRAV * ca * F * physics::kTonsPerTonne;
  // A suspension number so large that the factor overflows: the grains stay at the bed.
  return std::isfinite(load) ? load : 0.0f;
}

}  // namespace

float vanrijn_critical_shields(float Dstar) {
  if (Dstar <= 4.0f) return 0.24f / Dstar;
  if (Dstar <= 10.0f) return 0.14f / std::pow(Dstar, 0.64f);
  if (Dstar <= 20.0f) return 0.04f / std::pow(Dstar, 0.1f);
  if (Dstar <= 150.0f) return 0.013f * std::pow(Dstar, 0.29f);
  return 0.055f;
}

float vanrijn_shape_factor(float x, float Z) {
  // A reference level at or above the surface leaves no column to suspend in.
  if (!(x < 1.0f)) return 0.0f;
  // At Z = 1.2 the factor is 0/0; its limit there keeps it continuous in Z.
  if (Z == 1.2f) return -std::pow(x, 1.2f) * std::log(x) / std::pow(1.0f - x, 1.2f);
  return (std::pow(x, Z) - std::pow(x, 1.2f)) / (std::pow(1.0f - x, Z) * (1.2f - Z));
}

void VANRIJN1984(Model& m, int32_t I) {
  const Flow f = flow_of(m, I);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    m.QTI(k) = bed_load(m, f, I, k);
    tail(k);
  }
  print_table(m, Heading::A, "vanrijn1984 BED LOAD = ");
}

void VANRIJN1984_1985(Model& m, int32_t I) {
  const Flow f = flow_of(m, I);
  CapacityTail tail(m, I);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    float q = bed_load(m, f, I, k);
    if (q < 0.0f) q = 0.0f;
    m.QTI(k) = q;
  }
  const float suspended = suspended_load(m, f);
  for (int32_t k = 1; k <= m.NFRAC; ++k) {
    m.QTI(k) = m.QTI(k) + suspended * m.PN(I, k);
    tail(k);
  }
  print_table(m, Heading::A, "van rijn 1984,1985 TOTAL BED MATERIAL LOAD = ");
}

}  // namespace corvala
