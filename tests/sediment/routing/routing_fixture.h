// A straight link of identical stream tubes set up the way the sediment sub-step hands a
// tube to its routing: one tube per section, two size classes (0.25 mm and 1 mm, 60/40), the
// Engelund-Hansen formula, the tube state of data/exner_reference.py, sections 1000 ft
// apart, an active layer of 0.1 ft over a thick inactive layer, and in-memory file units.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sediment/routing/raise.h"
#include "state/file_units.h"
#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing {
inline namespace routing_link {

inline constexpr int32_t kLink = 1;
inline constexpr float kDx = 1000.0f;
inline constexpr float kAlthk = 0.1f;
inline constexpr float kFrac[2] = {0.6f, 0.4f};

class RoutingLink : public SharedModel {
 protected:
  // A link of `sections` identical sections (tube hydraulics of the reference script).
  Model& link(int32_t sections, Release release = Release::v38) {
    Model& m = fresh(release);
    m.io = &units_.io;
    for (int u :
         {kMainListing, kSedimentListing, kEchoLog, kSectionListing, kGeometryOut, kWsDepthOut}) {
      units_.io.open_memory(u);
    }
    m.UFAC = 1.0f;
    m.NFRAC = 2;
    const float mm[2] = {0.25f, 1.0f};
    for (int32_t k = 1; k <= 2; ++k) {
      m.DX(k) = mm[k - 1];
      m.DD(k) = mm[k - 1] / 304.8f;
      m.DRL(k) = mm[k - 1] / 1.4f;
      m.DRU(k) = mm[k - 1] * 1.4f;
      m.DS(k) = mm[k - 1] / 1.4f;
    }
    m.DS(3) = 1.4f;
    m.CURLINK = kLink;
    m.II(kLink) = sections;
    m.NSECW = sections;
    m.nstube = 1;
    m.NSTUBE1 = 2;
    m.ISEDL(kLink) = 3;
    m.AC(kLink) = 1e30f;
    m.BC(kLink) = 0.0f;
    m.SGRAV = 2.65f;
    m.DTSED = 0.01f;
    m.POROS = 0.4f;
    m.TEMPF = 68.0f;
    m.IT = 3;
    m.ITM1 = 2;
    m.ALTHK = kAlthk;
    m.IPRT = -1;
    for (int32_t j = 1; j <= sections; ++j) {
      m.STA(j) = static_cast<float>(sections - j) * kDx;
      set_tube(m, j, 600.0f, 3.0f, 5.0f, 40.0f, 200.0f, 1e-3f);
      set_channel(m, j);
      for (int32_t k = 1; k <= 2; ++k) {
        m.PN(j, k) = kFrac[k - 1];
        m.P(j, k) = kFrac[k - 1];
        m.TKA(j, k) = kAlthk * kFrac[k - 1];
        m.TKI(j, k) = 5.0f * kFrac[k - 1];
      }
    }
    return m;
  }

  static void set_tube(Model& m, int32_t j, float q, float v, float r, float w, float a, float s) {
    m.Q1(j) = q;
    m.VELST(j, 1) = v;
    m.HYDRAST(j, 1) = r;
    m.WIDST(j, 1) = w;
    m.AREAST(j, 1) = a;
    m.SFAVEST(j, 1) = s;
  }

  // Working section J given its n points (stations x, elevations z) under a water surface
  // at 103 ft, one tube spanning them.
  static void set_section(Model& m, int32_t J, const float* x, const float* z, int32_t n) {
    m.NPOINTS(J) = n;
    m.BOTTOM(J, 1) = static_cast<float>(n);
    for (int32_t i = 0; i < n; ++i) {
      m.CROSLOC(J, i + 3) = x[i];
      m.BOTTOM(J, i + 3) = z[i];
    }
    m.CROSLOC(J, 2) = x[0];
    m.CROSLOC(J, n + 3) = x[n - 1];
    m.WSE(J) = 103.0f;
    m.YLOC(J, 1) = x[0];
    m.YLOC(J, 2) = x[n - 1];
  }

  // Working section J as a rectangular channel 40 ft wide under 3 ft of water: 40 ft of bed
  // that moves.
  static void set_channel(Model& m, int32_t J) {
    const float x[4] = {0.0f, 0.0f, 40.0f, 40.0f};
    const float z[4] = {105.0f, 100.0f, 100.0f, 105.0f};
    set_section(m, J, x, z, 4);
  }

  // Working section J given six points (stations 0..50 ft), no bed limits.
  static void set_points(Model& m, int32_t J) {
    const float x[6] = {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
    const float z[6] = {105.0f, 100.0f, 98.0f, 98.5f, 100.0f, 106.0f};
    set_section(m, J, x, z, 6);
    m.CROSLOC(J, 1) = m.STA(J);
    m.BOTTOM(J, 2) = 99999.0f;
    m.BOTTOM(J, 9) = 99999.0f;
    m.CROSLOC(J, 9) = 51.0f;
    m.CBHI(J) = 9999.0f;
    m.CBLI(J) = -9999.0f;
  }

  // A link of one section of n (up to 10) points 10 ft apart at levels z, under water at 103 ft,
  // each point with layers of its own mixture (mixed_points).
  Model& mixed_section(const float* z, int32_t n) {
    Model& m = link(1);
    const float x[10] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    set_section(m, 1, x, z, n);
    m.ALTSEC(1, kLink) = kAlthk / m.DD(2);
    mixed_points(m, 1, n);
    return m;
  }

  // Every one of the n points of working section J its own layers: class 1 from 0.2 of the
  // active layer (kAlthk) rising by 0.1 a point, over an inactive layer of 0.5 ft.
  static void mixed_points(Model& m, int32_t J, int32_t n) {
    for (int32_t p = 3; p < 3 + n; ++p) {
      const float a = 0.2f + 0.1f * static_cast<float>(p - 3);  // share of class 1
      m.TKAN(J, p, 1) = kAlthk * a;
      m.TKAN(J, p, 2) = kAlthk * (1.0f - a);
      m.TKIN(J, p, 1) = 0.5f * (1.0f - a);
      m.TKIN(J, p, 2) = 0.5f * a;
      m.PNN(J, p, 1) = a;
      m.PNN(J, p, 2) = 1.0f - a;
    }
  }

  // Volume of class k per foot of reach (k = 0: all the bed) above a datum in the n points of
  // working section J: the layers of every point and, below them, the section's bed in its
  // fractions P.
  static double bed_volume(const Model& m, int32_t J, int32_t n, int32_t k) {
    const int32_t last = 2 + n;
    double v = 0.0;
    for (int32_t p = 3; p <= last; ++p) {
      const double w = point_width(m, J, p, last);
      if (k == 0) {
        v += w * m.BOTTOM(J, p);
        continue;
      }
      double layers = 0.0;
      for (int32_t kk = 1; kk <= 2; ++kk) layers += m.TKAN(J, p, kk) + m.TKIN(J, p, kk);
      v += w * (m.TKAN(J, p, k) + m.TKIN(J, p, k) + m.P(J, k) * (m.BOTTOM(J, p) - layers));
    }
    return v;
  }

  std::string listing(int unit) { return units_.io.output(unit); }

  MemoryUnits units_;
};

// Capacities of the reference tube (tons/day) and their volumes over DTSED = 0.01 day (ft3),
// from data/exner_reference.py.
inline constexpr double kCapacity[2] = {3208.495908152177, 288.3309768211911};
inline constexpr double kCapacityVolume[2] = {387.92531659319144, 34.86084715981495};
inline constexpr double kBedArea = 24000.0;  // ft2, (1 - 0.4) x 1000 ft x 40 ft

}  // namespace routing_link
}  // namespace corvala::testing
