#include "hydraulics/section/critcld.h"

#include <cmath>

#include "hydraulics/section/datatr.h"
#include "hydraulics/section/geomtry.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

float profile_froude(const Model& m, float Q, float A, float D, float alpha) {
  if (Q == 0.0f) return 0.0f;
  if (!(alpha > 0.0f)) alpha = 1.0f;
  return Q / (A * std::sqrt(m.GRAV * D / alpha));
}

namespace detail {

namespace {

// Stage width to which a depth below the first bracket is found: such a depth is itself
// smaller than the first bracket's 0.05 ft.
constexpr float kFineWidth = 1.0e-4f;

}  // namespace

template <class Balance>
float bisect_below(Model& m, int32_t I, float WSH, float FH, Balance& balance, float& A_mid,
                   float& D_mid) {
  // At the lowest point a flow is supercritical and carries nothing: the root lies between.
  float WSL = m.WSEMIN(I);
  float WSM = WSH;
  for (int32_t n = 0; n < 60; ++n) {
    WSM = (WSL + WSH) * 0.5f;
    const float FM = balance(WSM, A_mid, D_mid);
    if (std::fabs(FM) <= m.TOLWS || WSH - WSL <= kFineWidth || WSM == WSL || WSM == WSH) break;
    if (FM * FH > 0.0f) {
      WSH = WSM;
      FH = FM;
    } else {
      WSL = WSM;
    }
  }
  return WSM;
}

float bisect_stage(Model& m, int32_t I, DepthKind kind, float& A_mid, float& D_mid) {
  const bool crit = kind == DepthKind::critical;
  const float Q = m.QTEM(I);
  // Balance function at stage WS: 1 - Fr^2 for critical flow, Q - K*sqrt(S0) for uniform flow.
  auto balance = [&](float WS, float& A, float& D) {
    float R, W, K;
    GEOMTRY(m, I, A, R, D, W, K, WS);
    if (crit) return 1.0f - m.ALPHA1(I) * (A / D) * (Q * Q) / (m.GRAV * (A * A * A));
    return Q - K * std::sqrt(m.S0(I));
  };

  float WSL = m.WSEMIN(I) + 0.05f;
  int32_t n = 0;  // bisection steps of all brackets together
  int32_t r = 0;  // brackets that held no root
  for (;;) {
    float WSH = m.WSMX(I) + 20.0f;
    float WSM = (WSL + WSH) * 0.5f;
    float A, D;
    float FL = balance(WSL, A, D);
    float FH = balance(WSH, A, D);
    float FM = balance(WSM, A_mid, D_mid);
    // A small discharge has its depth below the first low stage when that stage is already
    // subcritical or already carries more than the discharge: no raised bracket would hold it.
    if (r == 0 && (crit ? FL > 0.0f : Q > 0.0f && FL < 0.0f))
      return detail::bisect_below(m, I, WSL, FL, balance, A_mid, D_mid);
    bool no_root = false;
    for (;;) {
      if (std::fabs(FM) <= m.TOLWS) return WSM;
      // The two routines make the bracket tests in a different order.
      if (crit) {
        if (std::fabs(WSH - WSL) <= m.TOLWS) return (WSL + WSH) * 0.5f;
        if (FH * FL > 0.0f) no_root = true;
      } else {
        if (FH * FL > 0.0f) {
          no_root = true;
        } else if (std::fabs(WSH - WSL) <= m.TOLWS) {
          return (WSL + WSH) * 0.5f;
        }
      }
      if (no_root) break;
      if (FH * FM > 0.0f) {
        WSH = WSM;
        FH = FM;
      } else if (FH * FM < 0.0f) {
        WSL = WSM;
        FL = FM;
      }
      n = n + 1;
      if (n > 60) {
        if (m.IPRT >= 0) {
          if (!crit) {
            textio::write(*m.io, kMainListing,
                          "(5X,'NO CONVERGENCE FOR NORMAL DEPTH COMPUTATIONS',/,'   AT SECTION',"
                          "I5,'   AFTER 20 ITERATIONS')",
                          I);
          } else if (m.release == Release::v36) {
            textio::write(*m.io, kMainListing,
                          "(5X,'NO CONVERGENCE IN CRITICAL DEPTH COMPUTATIONS AT',/,'   SECTION',"
                          "I5,'AFTER 15 ITERATIONS')",
                          I);
          } else {
            textio::write(*m.io, kMainListing,
                          "(5X,'NO CONVERGENCE IN CRITICAL DEPTH COMPUTATIONS AT',' (l,i)=','(',"
                          "I5,',',I5,')  ','AFTER 15 ITERATIONS')",
                          m.CURLINK, net_section(m, I));
          }
        }
        return WSM;
      }
      WSM = (WSL + WSH) * 0.5f;
      FM = balance(WSM, A_mid, D_mid);
    }
    // No sign change: try again with a higher top of the bracket.
    if (m.IPRT >= 2) {
      if (crit) {
        textio::write(*m.io, kMainListing,
                      "(5X,'TRIAL WATER SURFACE ELEVATIONS FOR CRITICAL DEPTH',/,5X,"
                      "'ARE NOT GOOD AT SECTION ',I5,/,5X,"
                      "'NEW MAXIMUM WATER SURFACE ELEVATION IS ASSUMED.')",
                      I);
      } else {
        textio::write(*m.io, kMainListing,
                      "(5X,'INITIAL CHOICE OF WATER SURFACE ELEVS. FOR ',/,"
                      "'   NORMAL DEPTH COMPUTATIONS ARE NOT PROPER AT SECT',I5,/,"
                      "'   NEW MAXIMUM WATER SURFACE ELEVATION IS ASSIGNED.')",
                      I);
      }
    }
    r = r + 1;
    if (r > 10) return WSM;
    m.WSMX(I) = m.WSMX(I) + 20.0f;
  }
}

}  // namespace detail

void CRITCLD(Model& m) {
  m.TUBESW = 0.0f;
  if (m.IPRT > 0) {
    textio::write(*m.io, kMainListing,
                  "(/,/,25X,'CRITICAL      CRITICAL      ',/,25X,' DEPTH        W.S. ELV',/,25X,"
                  "'***********************',/)");
  }
  for (int32_t I = 1; I <= m.NSECW; ++I) {
    // Without discharge there is no critical flow: the water surface stands at the bed
    // (the bisection would end near the top of its widened bracket).
    const bool dry = m.QTEM(I) == 0.0f;
    float S = m.WSEMIN(I);
    if (!dry) {
      float A, D;
      S = detail::bisect_stage(m, I, detail::DepthKind::critical, A, D);
    }
    m.WSEDC(I) = S;
    m.DC(I) = m.WSEDC(I) - m.Z(I);
    m.SEQNT(I) = m.DC(I);
    m.SEQELEV(I) = m.WSEDC(I);
    if (m.IPRT > 0) {
      textio::write(*m.io, kMainListing, "(23X,F10.4,5X,F10.4)", m.DC(I), m.WSEDC(I));
      if (dry) {
        textio::write(*m.io, kMainListing,
                      "(23X,'NO DISCHARGE AT SECTION',I5,': CRITICAL DEPTH 0 AT THE BED')", I);
      }
    }
  }
}

}  // namespace corvala
