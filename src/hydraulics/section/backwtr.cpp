#include "hydraulics/section/backwtr.h"

#include <cmath>

#include "hydraulics/section/critcld.h"
#include "hydraulics/section/frloss.h"
#include "hydraulics/section/geomtry.h"
#include "state/file_units.h"
#include "state/text.h"
#include "textio/record.h"

namespace corvala {

namespace {

// Water-surface profile classes of a step (mild, steep, adverse, critical slope).
enum class Profile { none, M3A3, S1, S2S3, S2, S3, M1M2, A2, C1C3, C1, C3 };

}  // namespace

void BACKWTR(Model& m, std::string_view COMPDIR, int32_t I1, int32_t I2, int32_t MAXIT) {
  Text<16> dir;
  dir.assign(COMPDIR);
  const bool down = dir == "DOWNSTREAM";
  const bool up = !down && dir == "UPSTREAM";
  const float g = m.GRAV;
  const float Q1 = m.QTEM(I1);
  const float Q2 = m.QTEM(I2);
  float A, R, D, W, K;

  // Known section.
  m.TUBESW = 0.0f;
  GEOMTRY(m, I2, A, R, D, W, K, m.WSE(I2));
  m.AREA2 = A;
  m.RK2 = K;
  const float V2 = Q2 / m.AREA2;
  const float E2 = m.ALPHA1(I2) * (Q2 * Q2) / (2.0f * g * (m.AREA2 * m.AREA2)) + m.WSE(I2);
  const float HL2 = m.CLOSS(I2) * (Q2 * Q2) / (2.0f * g * (m.AREA2 * m.AREA2));

  // Profile class; a later rule replaces an earlier one.
  Profile cls = Profile::none;
  if (down && m.WSEDN(I1) > m.WSEDC(I1)) cls = Profile::M3A3;
  if (up && m.WSEDC(I2) > m.WSEDN(I2)) cls = Profile::S1;
  if (down && m.WSEDC(I1) > m.WSEDN(I1)) cls = Profile::S2S3;
  if (cls == Profile::S2S3 && m.WSE(I2) == m.WSEDC(I2)) cls = Profile::S2;
  if (cls == Profile::S2S3 && m.WSE(I2) >= m.WSEDN(I2)) cls = Profile::S2;
  if (cls == Profile::S2S3 && m.WSE(I2) < m.WSEDN(I2)) cls = Profile::S3;
  if (up && m.WSEDN(I2) > m.WSEDC(I2)) cls = Profile::M1M2;
  if (up && m.DN(I2) == 999.9f) cls = Profile::A2;
  if (std::fabs(m.WSEDN(I1) - m.WSEDC(I1)) <= 0.1f) cls = Profile::C1C3;
  if (cls == Profile::C1C3 && up) cls = Profile::C1;
  if (cls == Profile::C1C3 && down) cls = Profile::C3;
  if (cls == Profile::none || cls == Profile::S2S3 || cls == Profile::C1C3) {
    // No rule applies (an upstream step from a section whose critical and normal stages
    // coincide, or a direction word other than the two): classify by the slope at I1.
    if (down) {
      cls = m.WSEDN(I1) > m.WSEDC(I1) ? Profile::M3A3 : Profile::S2;
    } else {
      cls = m.WSEDN(I1) > m.WSEDC(I1) ? Profile::M1M2 : Profile::S1;
    }
  }

  // First trial stage.
  float WST = 0.0f;
  switch (cls) {
    case Profile::M3A3:
      WST = m.WSEDC(I1) - 0.5f * (m.WSEDC(I1) - m.Z(I1));
      break;
    case Profile::S1:
      WST = m.WSEDC(I1) + 1.0f;
      break;
    case Profile::S2:
      WST = m.WSEDN(I1) + 0.05f;
      break;
    case Profile::S3:
      WST = m.WSEDN(I1) - 0.05f;
      break;
    case Profile::M1M2:
      WST = m.WSEDN(I1) + 0.05f;
      if (m.WSEDN(I1) == 99999.0f) WST = m.WSE(I2) + 10.0f;
      if (m.WSEDC(I1) > m.WSEDN(I1)) WST = m.WSEDC(I1) + 1.0f;
      break;
    case Profile::A2:
      WST = m.WSE(I2) + 10.0f;
      break;
    case Profile::C1:
      WST = m.WSEDC(I1) + 0.05f;
      break;
    case Profile::C3:
      WST = m.WSEDC(I1) - 0.05f;
      break;
    default:
      break;
  }

  // Section I1 at stage WS into AREA1, RH1, RK1; returns the hydraulic depth.
  auto evaluate_i1 = [&](float WS) {
    GEOMTRY(m, I1, A, R, D, W, K, WS);
    m.AREA1 = A;
    m.RH1 = R;
    m.RK1 = K;
    return D;
  };
  auto critical_stage = [&] {
    m.WSE(I1) = m.WSEDC(I1);
    evaluate_i1(m.WSEDC(I1));
    m.FROUDEN(I1) = 1.0f;
  };
  auto adjust_to_critical = [&](float rejected) {
    if (m.IPRT > 0) {
      textio::write(*m.io, kMainListing, "(10X,' WSE BEFORE AND AFTER ADJUSTING',2E15.7,A10)",
                    rejected, m.WSEDC(I1));
    }
    critical_stage();
  };
  // Final evaluation: the stage found, unless it breaks the energy rule of its direction.
  auto finish = [&](float S) {
    const float D1 = evaluate_i1(S);
    const float A1 = m.AREA1;
    const float EF = (Q1 / A1) * (Q1 / A1) * m.ALPHA1(I1) / (2.0f * g) + S;
    if (down && EF > E2 + m.TOLWS) {
      adjust_to_critical(S);
      return;
    }
    if (up && EF < E2 + m.TOLWS) S = m.WSE(I2) + 0.1f;
    m.WSE(I1) = S;
    m.FROUDEN(I1) = profile_froude(m, Q1, A1, D1, m.ALPHA1(I1));
  };

  int32_t NIT = 0;
  int32_t NADJ = 0;
  float HASS = 0.0f;
  float HCOMP = 0.0f;
  bool failed = false;
  for (;;) {
    // 1. Range of the trial stage by class.
    if (cls == Profile::M3A3 && WST > m.WSEDC(I1)) {
      adjust_to_critical(WST);
      return;
    }
    if (cls == Profile::S1 && WST < m.WSEDC(I1) - 0.05f) {
      critical_stage();
      return;
    }
    if ((cls == Profile::S2 || cls == Profile::S3) && (WST > m.WSEDC(I1) || WST < m.Z(I1))) {
      // 2. Move a steep-slope trial back next to the normal stage, at most twice.
      NADJ = NADJ + 1;
      if (NADJ == 3) {
        failed = true;
        break;
      }
      const float shift = static_cast<float>(NADJ + 1) * 0.05f;
      if (cls == Profile::S2) {
        WST = m.WSEDN(I1) + shift;
      } else {
        WST = m.WSEDN(I1) - shift;
        if (WST < m.Z(I1)) {
          finish(WST);
          return;
        }
      }
    }
    // 3. Guards: a trial stage that is not a number is a failed step; one at or below the
    // bed is raised until it lies above it.
    if (!std::isfinite(WST)) {
      failed = true;
      break;
    }
    // A trial stage so far below the bed that a raise of 10 ft no longer moves it (the
    // correction's divisor nearly vanished) would never pass the guard: a failed step too.
    const float DW = 0.1f * static_cast<float>(NIT) + 0.1f;
    bool stuck = false;
    for (;;) {
      if (cls == Profile::M1M2 && WST < m.WSEDC(I1)) WST = m.WSEDC(I1) + DW;
      if (cls == Profile::A2 && WST < m.WSEDC(I1)) WST = WST + 10.0f;
      if ((cls == Profile::C1 && WST < m.WSEDC(I1)) || (cls == Profile::C3 && WST > m.WSEDC(I1))) {
        critical_stage();
        return;
      }
      if (WST > m.Z(I1)) break;
      if (WST + 10.0f == WST) {
        stuck = true;
        break;
      }
      WST = WST + 10.0f;
    }
    if (stuck) {
      failed = true;
      break;
    }
    // 4.
    NIT = NIT + 1;
    if (NIT > MAXIT) {
      failed = true;
      break;
    }
    // 5. Energy balance at the trial stage.
    const float D1 = evaluate_i1(WST);
    const float A1 = m.AREA1;
    HASS = m.ALPHA1(I1) * (Q1 * Q1) / (2.0f * g * (A1 * A1)) + WST;
    const float V1 = Q1 / A1;
    const float FR1 = profile_froude(m, Q1, A1, D1, m.ALPHA1(I1));
    const float SF1 = (Q1 / m.RK1) * (Q1 / m.RK1);
    float HF;
    FRLOSS(m, HF, I1);
    // Eddy loss: 0.1 where the flow accelerates in its direction, 0.3 where it slows down.
    float CEDDY = 0.0f;
    if (down) {
      if (V1 > V2) CEDDY = 0.1f;
      if (V1 < V2) CEDDY = 0.3f;
    } else {
      if (V1 > V2) CEDDY = 0.3f;
      if (V1 < V2) CEDDY = 0.1f;
    }
    const float HL = HF + HL2 +
                     CEDDY * std::fabs((Q1 * Q1) / (2.0f * g * (A1 * A1)) -
                                       (Q1 * Q1) / (2.0f * g * (m.AREA2 * m.AREA2)));
    HCOMP = down ? E2 - HL : E2 + HL;
    const float DIFF = HASS - HCOMP;
    if (std::fabs(DIFF) <= m.TOLWS) {
      finish(WST);
      return;
    }
    // 6. Next trial stage.
    const float s = down ? -1.0f : 1.0f;
    WST = WST - DIFF / (1.0f + s * 1.5f * m.DXR * SF1 / m.RH1 -
                        FR1 * FR1 * (1.0f - s * 0.5f * m.CLOSS(I1)));
  }

  if (failed) {
    if (m.IPRT > 0) {
      textio::write(*m.io, kMainListing, "(5X,'NO CONVERGENCE AFTER',I4,'   ITERATIONS')", NIT);
      textio::write(*m.io, kMainListing, "(5X,'AT STATION',I3,' HCOMP,HASS :',2E15.7,A10)", I1,
                    HCOMP, HASS, dir.view().substr(0, 10));
    }
    switch (cls) {
      case Profile::M3A3:
        WST = m.WSEDC(I1);
        break;
      case Profile::S1:
      case Profile::A2:
        if (WST < m.WSE(I2)) WST = m.WSE(I2) + 0.01f;
        break;
      case Profile::S2:
      case Profile::S3:
        WST = m.WSEDN(I1);
        break;
      case Profile::M1M2:
        // A section without normal depth (WSEDN 99999) has no normal stage to fall back on.
        if (WST < m.WSEDC(I1) && m.WSEDN(I1) != 99999.0f) WST = m.WSEDN(I1);
        if (WST < m.WSE(I2)) WST = m.WSE(I2) + 0.01f;
        break;
      default:
        break;
    }
    // A class stage that is still no number (a step that broke down in its first
    // correction) gives way to the critical stage.
    if (!std::isfinite(WST)) {
      critical_stage();
      return;
    }
    finish(WST);
  }
}

}  // namespace corvala
