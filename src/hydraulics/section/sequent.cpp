#include "hydraulics/section/sequent.h"

#include <cmath>

#include "hydraulics/section/geomtry.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

void SEQUENT(Model& m, int32_t I, int32_t J) {
  const float Q = m.QTEM(I);
  auto momentum = [&](float WS) {
    float A, R, D, W, K;
    GEOMTRY(m, I, A, R, D, W, K, WS);
    return Q * Q / (m.GRAV * A) + A * m.YBAR(I);
  };
  auto take = [&](float S) {
    m.SEQELEV(I) = S;
    m.SEQNT(I) = m.SEQELEV(I) - m.Z(I);
  };
  auto take_critical_after_failed_steps = [&] {
    if (m.IPRT > 0) {
      textio::write(*m.io, kMainListing,
                    "(10X,'AT STATION',F10.2,'SEQ ELV TO',F10.2,' IS ABOVE',/,10X,"
                    "'THE MAXIMUM CHANNEL BOTTOM ELEVATION.IT WILL BE SET EQUAL TO',/,10X,"
                    "'CRITICAL WATER SURFACE ELEVATION',F10.2)",
                    m.STA(I), m.WSE(I), m.WSEDC(I));
    }
    take(m.WSEDC(I));
  };

  const float M0 = Q * Q / (m.GRAV * m.AREA1) + m.AREA1 * m.YBAR(I);
  float WSL = m.WSEDC(I) + 0.0001f;
  float WSH = m.WSMX(I) + 40.0f;

  if (std::fabs(m.WSE(I) - m.WSEDC(I)) <= 0.05f) {
    m.SEQNT(I) = m.DC(I);
    m.SEQELEV(I) = m.WSEDC(I);
    return;
  }
  if (m.ISWITCH(J) == 1) {
    WSH = m.WSMX(I) - 0.1f;
  } else if (m.WSE(I) < m.WSE(J) && std::fabs(m.WSE(I) - m.WSE(J)) <= 0.05f) {
    m.SEQNT(I) = m.SEQNT(J);
    m.SEQELEV(I) = m.SEQELEV(J);
    return;
  }

  for (int32_t p = 1;; ++p) {
    const float ML = momentum(WSL);
    const float MH = momentum(WSH);
    const float P = (M0 - ML) * (M0 - MH);
    if (std::fabs(P) <= 0.05f) {
      // One end nearly balances the momentum: take that end (never below critical flow).
      float S = std::fabs(M0 - ML) <= std::fabs(M0 - MH) ? WSL : WSH;
      if (S < m.WSEDC(I)) S = m.WSEDC(I);
      take(S);
      return;
    }
    if (P < 0.0f) {
      // The bracket holds the root: bisection between a stage of momentum at most M0 and one
      // of momentum above it.
      for (int32_t t = 1; t <= 60; ++t) {
        const float WSM = (WSL + WSH) * 0.5f;
        const float Mm = momentum(WSM);
        if (std::fabs(M0 - Mm) <= 0.05f || std::fabs(WSM - WSL) <= 0.05f) {
          take(WSM);
          return;
        }
        if (Mm > M0) {
          WSH = WSM;
        } else {
          WSL = WSM;
        }
      }
      if (m.IPRT > 0) {
        textio::write(*m.io, kMainListing,
                      "(5X,'NO CONVERGENCE IN SEQUENT DEPTH COMPUTATIONS AFTER',I5,"
                      "'ITERATIONS. SEQUENT ELEV. IS SET EQUAL TO CRITICAL ELV.')",
                      60);
      }
      take(m.WSEDC(I));
      return;
    }
    // No root in the bracket: look for the stage of least momentum, first downward in
    // growing steps, then once above the critical stage, and start a new pass from there.
    int32_t d = 1;
    float s = 0.1f;
    float Mprev = ML;
    int32_t k = 0;
    float WS = WSL;
    for (;;) {
      k = k + 1;
      WS = WS - static_cast<float>(k) * s;
      const float Mk = momentum(WS);
      if (p > 2) {
        take_critical_after_failed_steps();
        return;
      }
      if (d == 1) {
        if (Mk > Mprev) break;  // the minimum is passed: new pass with [WSL, WSH]
        WSL = WS;
        Mprev = Mk;
        if (k < 20) continue;
        WS = m.WSEDC(I);
        WSL = m.WSEDC(I);
        d = -1;
        s = -0.1f;
        continue;
      }
      if (Mk < Mprev) {
        WSL = m.WSEDC(I);  // new pass with [WSEDC, WSH]
        break;
      }
      take_critical_after_failed_steps();
      return;
    }
  }
}

}  // namespace corvala
