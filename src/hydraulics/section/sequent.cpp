#include "hydraulics/section/sequent.h"

#include <cmath>

#include "hydraulics/section/geomtry.h"
#include "state/file_units.h"
#include "textio/record.h"

namespace corvala {

namespace {

// The search of section I for the stage at or above critical whose momentum is M0, in
// passes over a bracket [WSL, WSH].
class MomentumSearch {
 public:
  MomentumSearch(Model& m, int32_t I, float M0, float WSL, float WSH)
      : m_(m), I_(I), Q_(m.QTEM(I)), M0_(M0), WSL_(WSL), WSH_(WSH) {}

  void run() {
    for (int32_t p = 1;; ++p) {
      const float ML = momentum(WSL_);
      const float MH = momentum(WSH_);
      const float P = (M0_ - ML) * (M0_ - MH);
      if (std::fabs(P) <= 0.05f) {
        take_balanced_end(ML, MH);
        return;
      }
      if (P < 0.0f) {
        bisect();
        return;
      }
      if (!new_bracket(p, ML)) return;
    }
  }

 private:
  float momentum(float WS) {
    float A, R, D, W, K;
    GEOMTRY(m_, I_, A, R, D, W, K, WS);
    return Q_ * Q_ / (m_.GRAV * A) + A * m_.YBAR(I_);
  }
  void take(float S) {
    m_.SEQELEV(I_) = S;
    m_.SEQNT(I_) = m_.SEQELEV(I_) - m_.Z(I_);
  }

  // One end nearly balances the momentum: take that end (never below critical flow).
  void take_balanced_end(float ML, float MH) {
    float S = std::fabs(M0_ - ML) <= std::fabs(M0_ - MH) ? WSL_ : WSH_;
    if (S < m_.WSEDC(I_)) S = m_.WSEDC(I_);
    take(S);
  }

  // The bracket holds the root: bisection between a stage of momentum at most M0 and one of
  // momentum above it.
  void bisect() {
    for (int32_t t = 1; t <= 60; ++t) {
      const float WSM = (WSL_ + WSH_) * 0.5f;
      const float Mm = momentum(WSM);
      if (std::fabs(M0_ - Mm) <= 0.05f || std::fabs(WSM - WSL_) <= 0.05f) {
        take(WSM);
        return;
      }
      if (Mm > M0_) {
        WSH_ = WSM;
      } else {
        WSL_ = WSM;
      }
    }
    if (m_.IPRT > 0) {
      textio::write(*m_.io, kMainListing,
                    "(5X,'NO CONVERGENCE IN SEQUENT DEPTH COMPUTATIONS AFTER',I5,"
                    "'ITERATIONS. SEQUENT ELEV. IS SET EQUAL TO CRITICAL ELV.')",
                    60);
    }
    take(m_.WSEDC(I_));
  }

  // No root in the bracket of pass p: look for the stage of least momentum, first downward
  // in growing steps, then once above the critical stage, and move the low end of the
  // bracket there. False where the search gave up (the critical values taken).
  bool new_bracket(int32_t p, float ML) {
    int32_t d = 1;
    float s = 0.1f;
    float Mprev = ML;
    int32_t k = 0;
    float WS = WSL_;
    for (;;) {
      k = k + 1;
      WS = WS - static_cast<float>(k) * s;
      const float Mk = momentum(WS);
      if (p > 2) break;
      if (d == 1) {
        if (Mk > Mprev) return true;  // the minimum is passed: new pass with [WSL, WSH]
        WSL_ = WS;
        Mprev = Mk;
        if (k < 20) continue;
        WS = m_.WSEDC(I_);
        WSL_ = m_.WSEDC(I_);
        d = -1;
        s = -0.1f;
        continue;
      }
      if (Mk < Mprev) {
        WSL_ = m_.WSEDC(I_);  // new pass with [WSEDC, WSH]
        return true;
      }
      break;
    }
    take_critical_after_failed_steps();
    return false;
  }

  void take_critical_after_failed_steps() {
    if (m_.IPRT > 0) {
      textio::write(*m_.io, kMainListing,
                    "(10X,'AT STATION',F10.2,'SEQ ELV TO',F10.2,' IS ABOVE',/,10X,"
                    "'THE MAXIMUM CHANNEL BOTTOM ELEVATION.IT WILL BE SET EQUAL TO',/,10X,"
                    "'CRITICAL WATER SURFACE ELEVATION',F10.2)",
                    m_.STA(I_), m_.WSE(I_), m_.WSEDC(I_));
    }
    take(m_.WSEDC(I_));
  }

  Model& m_;
  const int32_t I_;
  const float Q_, M0_;
  float WSL_, WSH_;
};

}  // namespace

void SEQUENT(Model& m, int32_t I, int32_t J) {
  const float Q = m.QTEM(I);
  const float M0 = Q * Q / (m.GRAV * m.AREA1) + m.AREA1 * m.YBAR(I);
  const float WSL = m.WSEDC(I) + 0.0001f;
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
  MomentumSearch(m, I, M0, WSL, WSH).run();
}

}  // namespace corvala
