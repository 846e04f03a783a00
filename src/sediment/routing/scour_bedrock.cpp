#include "sediment/routing/scour_bedrock.h"

#include <cmath>
#include <string>

#include "input/errwar.h"
#include "state/file_units.h"
#include "state/fmath.h"
#include "state/physics.h"
#include "textio/record.h"
#include "textio/units.h"

namespace corvala {

namespace {

// The erosion relations are SI (N/m3, m/s2 under the roots): lengths held in feet go in as
// metres and the depths come back in feet, for English and metric decks alike.
using physics::kMetrePerFoot;

constexpr const char* kErosionLine = "(A7,I6,A5,I6,A5,I6,A7,E12.4,A1)";

// A term is a depth eroded: a non-finite one (a zero divisor) or a negative one counts as
// nothing. Then the cap.
float bounded(float e, float cap, bool& usable) {
  usable = std::isfinite(e) && e >= 0.0f;
  if (!usable) return 0.0f;
  return e > cap ? cap : e;
}

// The excess of the applied over the critical shear stress of the rock, X = tau / tau_c - 1,
// at least 0.01.
float excess_stress(const Model& m, int32_t I, int32_t L, int32_t J, int32_t T) {
  const float Cr = m.SGRAV / 2.7f;
  const float Ms = m.ROCKPAR2 <= 10.0f ? Cr * 0.78f * fpow(m.ROCKPAR2, 1.05f) : Cr * m.ROCKPAR2;
  const float Kb = 1000.0f * cube(100.0f * m.D50P(I, L) * kMetrePerFoot);
  const float K = Ms * Kb * (m.ROCKPAR3 / m.ROCKPAR4) * m.ROCKPAR5;
  const float Pc = K <= 0.1f ? 0.48f * fpow(K, 0.44f) : fpow(K, 0.75f);
  float tau = 9810.0f * m.HYDRAST(J, T) * kMetrePerFoot * m.SFAVEST(J, T);
  const float tauc =
      fpow(Pc * 31.622776f / 7.66f * fpow(0.1f * m.D84(I, L) / m.HYDRAST(J, T), 0.16666667f),
           0.6666667f);
  if (tauc > tau) tau = 1.01f * tauc;
  return tau / tauc - 1.0f;
}

void erosion_line(Model& m, int32_t R, int32_t p, const char* label, float e, int unit) {
  const std::vector<std::string> rec = textio::format_record(
      kErosionLine, "    lk=", m.IROCKLK(R), " sec=", m.NAMROCK(R), " npt=", p - 2, label, e, "m");
  for (const std::string& line : rec) {
    if (unit == 0) {
      m.io->console() << line << '\n';
    } else {
      m.io->write_record(unit, line);
    }
  }
}

}  // namespace

void FALLVELD50(Model& m, float& WS, int32_t J) {
  m.TEMPW = m.TEMPF;
  const double tc = physics::celsius(m.TEMPF);
  physics::water_viscosity_fit(tc, physics::TenDegrees::no_fit, m.VISCW);
  WS = physics::rubey_fall_velocity(m.D50(J), m.VISCW);
}

RockErosion rock_erosion(Model& m, int32_t J, int32_t T) {
  const int32_t L = m.CURLINK;
  const int32_t I = m.II(L) - J + 1;
  const float dt = m.SPU * m.DTSED * m.UPD;
  const float cap = m.ALTSEC(I, L) * m.DD(m.NFRAC) * kMetrePerFoot;
  RockErosion e{};

  // Hydraulic erosion.
  const float X = excess_stress(m, I, L, J, T);
  e.E1 = bounded(m.ROCKPAR6 * m.VELST(J, T) * kMetrePerFoot * X * dt, cap, e.usable[0]);

  // Saltation abrasion: impact velocity and hop length of the grains.
  float ustar =
      std::sqrt(physics::kGravityHydraulics * m.HYDRAST(J, T) * m.SFAVEST(J, T)) * kMetrePerFoot;
  float ws = 0.0f;
  FALLVELD50(m, ws, J);
  ws = ws * kMetrePerFoot;
  if (ustar > ws) ustar = 0.99f * ws;
  const float r = ustar / ws;
  const float lift = std::sqrt(1.0f - r * r);
  const float wi = 0.8f * ustar * fpow(X, 0.18f) * lift;
  const float Ls = 8.0f * m.D50P(I, L) * kMetrePerFoot * fpow(X, 0.88f) / lift;

  const float c = m.QBT(J) / m.Q1(J) / m.SGRAV;
  const float qs = m.QBT(J - 1) * physics::kKilogramsPerTon / 86400.0f / m.WIDST(J, T) /
                   static_cast<float>(m.nstube) / kMetrePerFoot;
  // The bed is exposed where the section carries more than its supply; a supply above the
  // load covers it (no abrasion) rather than building rock up.
  float exposed = 1.0f - m.QBT(J - 1) / m.QBT(J);
  if (exposed < 0.0f) exposed = 0.0f;
  const float strength = m.ROCKPAR10 * sq(m.ROCKPAR8);
  e.E2 = bounded(m.ROCKPAR7 * sq(wi) * qs * exposed * dt / (strength * Ls), cap, e.usable[1]);
  e.E3 = bounded(m.ROCKPAR1 * m.ROCKPAR9 * m.ROCKPAR7 * cube(wi) * c * dt / strength, cap,
                 e.usable[2]);

  const float A = std::fmin((e.E1 + e.E2) / kMetrePerFoot, m.ALTSEC(I, L) * m.DD(m.NFRAC));
  const float B = std::fmin((e.E1 + e.E3) / kMetrePerFoot, m.ALTSEC(I, L) * m.DD(m.NFRAC));
  e.lowering = m.ABRSW == 0 ? B : A;
  return e;
}

void SCOUR_BEDROCK(Model& m, int32_t R, int32_t J, int32_t T, int32_t p) {
  textio::UnitTable& io = *m.io;
  const int unit = m.release == Release::v36 ? kRockLineStart : kRockLine;
  io.write_record(unit, "");
  textio::write(io, unit, kRockTimeLine, kRockTimeLabel, textio::full(clock_time(m)));

  const RockErosion e = rock_erosion(m, J, T);
  for (int32_t n = 0; n < 3; ++n) {
    if (e.usable[n] || m.rock_term_warned(R) != 0) continue;
    m.rock_term_warned(R) = 1;
    ERRWAR(m, err::RockErosionNotUsable, m.IT, R, p - 2, static_cast<float>(n + 1));
  }

  erosion_line(m, R, p, " hy E1=", e.E1, 0);
  erosion_line(m, R, p, " hy E1=", e.E1, unit);
  erosion_line(m, R, p, " qs E2=", e.E2, 0);
  erosion_line(m, R, p, " ab E3=", e.E3, 0);
  erosion_line(m, R, p, " qs E2=", e.E2, unit);
  erosion_line(m, R, p, " ab E3=", e.E3, unit);

  const int32_t I = m.II(m.CURLINK) - J + 1;
  float& rock = m.ROCKBOTTOM(I, m.CURLINK, p);
  rock = rock - e.lowering;
  m.BOTTOM(J, p) = rock;
}

}  // namespace corvala
