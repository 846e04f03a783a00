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

// The profile class of a step from I2 to I1; a later rule replaces an earlier one.
Profile classify(const Model& m, int32_t I1, int32_t I2, bool down, bool up) {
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
  return cls;
}

// The first trial stage of section I1 by profile class.
float first_trial_stage(const Model& m, Profile cls, int32_t I1, int32_t I2) {
  switch (cls) {
    case Profile::M3A3:
      return m.WSEDC(I1) - 0.5f * (m.WSEDC(I1) - m.Z(I1));
    case Profile::S1:
      return m.WSEDC(I1) + 1.0f;
    case Profile::S2:
      return m.WSEDN(I1) + 0.05f;
    case Profile::S3:
      return m.WSEDN(I1) - 0.05f;
    case Profile::M1M2: {
      float WST = m.WSEDN(I1) + 0.05f;
      if (m.WSEDN(I1) == 99999.0f) WST = m.WSE(I2) + 10.0f;
      if (m.WSEDC(I1) > m.WSEDN(I1)) WST = m.WSEDC(I1) + 1.0f;
      return WST;
    }
    case Profile::A2:
      return m.WSE(I2) + 10.0f;
    case Profile::C1:
      return m.WSEDC(I1) + 0.05f;
    case Profile::C3:
      return m.WSEDC(I1) - 0.05f;
    default:
      return 0.0f;
  }
}

// The stage a failed downstream step falls back on, by profile class, from its last trial
// stage.
float fallback_stage(const Model& m, Profile cls, int32_t I1, float WST) {
  switch (cls) {
    case Profile::M3A3:
      return m.WSEDC(I1);
    case Profile::S2:
    case Profile::S3:
      return m.WSEDN(I1);
    default:
      return WST;
  }
}

// Eddy loss coefficient: 0.1 where the flow accelerates in its direction, 0.3 where it slows
// down.
float eddy_coefficient(bool down, float V1, float V2) {
  float CEDDY = 0.0f;
  if (down) {
    if (V1 > V2) CEDDY = 0.1f;
    if (V1 < V2) CEDDY = 0.3f;
  } else {
    if (V1 > V2) CEDDY = 0.3f;
    if (V1 < V2) CEDDY = 0.1f;
  }
  return CEDDY;
}

// One standard step from the known section I2 to section I1.
class Step {
 public:
  Step(Model& m, std::string_view COMPDIR, int32_t I1, int32_t I2)
      : m_(m), I1_(I1), I2_(I2), g_(m.GRAV), Q1_(m.QTEM(I1)), Q2_(m.QTEM(I2)) {
    dir_.assign(COMPDIR);
    down_ = dir_ == "DOWNSTREAM";
    up_ = !down_ && dir_ == "UPSTREAM";
  }

  // True when the step found no stage and took the critical one (an upstream step only).
  bool run(int32_t MAXIT) {
    known_section();
    cls_ = classify(m_, I1_, I2_, down_, up_);
    WST_ = first_trial_stage(m_, cls_, I1_, I2_);
    if (trials(MAXIT) != Outcome::failed) return false;
    return fall_back();
  }

 private:
  // What a step of the trial loop leaves: the next trial, a finished step (stage and Froude
  // number of I1 set) or a failed one.
  enum class Outcome { next, done, failed };
  // What the energy balance at a trial stage gives: the difference of the two energies and
  // the divisor of the stage correction.
  struct Balance {
    float diff, slope;
  };

  // Section I2 at its stage: velocity, energy and local loss.
  void known_section() {
    float A, R, D, W, K;
    m_.TUBESW = 0.0f;
    GEOMTRY(m_, I2_, A, R, D, W, K, m_.WSE(I2_));
    m_.AREA2 = A;
    m_.RK2 = K;
    V2_ = Q2_ / m_.AREA2;
    E2_ = m_.ALPHA1(I2_) * (Q2_ * Q2_) / (2.0f * g_ * (m_.AREA2 * m_.AREA2)) + m_.WSE(I2_);
    HL2_ = m_.CLOSS(I2_) * (Q2_ * Q2_) / (2.0f * g_ * (m_.AREA2 * m_.AREA2));
  }

  // Trial stages until one balances the energy (the step then finished) or the step fails.
  Outcome trials(int32_t MAXIT) {
    for (;;) {
      Outcome o = keep_in_class_range();
      if (o != Outcome::next) return o;
      o = keep_above_bed();
      if (o != Outcome::next) return o;
      NIT_ = NIT_ + 1;
      if (NIT_ > MAXIT) return Outcome::failed;
      const Balance b = energy_balance(WST_);
      if (std::fabs(b.diff) <= m_.TOLWS) {
        finish(WST_);
        return Outcome::done;
      }
      WST_ = WST_ - b.diff / b.slope;
    }
  }

  // The range of the trial stage by class; a steep-slope trial out of range is moved back
  // next to the normal stage, at most twice.
  Outcome keep_in_class_range() {
    const int32_t I1 = I1_;
    if (cls_ == Profile::M3A3 && WST_ > m_.WSEDC(I1)) {
      adjust_to_critical(WST_);
      return Outcome::done;
    }
    if (cls_ == Profile::S1 && WST_ < m_.WSEDC(I1) - 0.05f) {
      critical_stage();
      return Outcome::done;
    }
    const bool steep = cls_ == Profile::S2 || cls_ == Profile::S3;
    if (!steep || !(WST_ > m_.WSEDC(I1) || WST_ < m_.Z(I1))) return Outcome::next;
    NADJ_ = NADJ_ + 1;
    if (NADJ_ == 3) return Outcome::failed;
    const float shift = static_cast<float>(NADJ_ + 1) * 0.05f;
    if (cls_ == Profile::S2) {
      WST_ = m_.WSEDN(I1) + shift;
      return Outcome::next;
    }
    WST_ = m_.WSEDN(I1) - shift;
    if (WST_ < m_.Z(I1)) {
      finish(WST_);
      return Outcome::done;
    }
    return Outcome::next;
  }

  // Guards: a trial stage that is not a number is a failed step; one at or below the bed is
  // raised until it lies above it.
  Outcome keep_above_bed() {
    const int32_t I1 = I1_;
    if (!std::isfinite(WST_)) return Outcome::failed;
    // A trial stage so far below the bed that a raise of 10 ft no longer moves it (the
    // correction's divisor nearly vanished) would never pass the guard: a failed step too.
    const float DW = 0.1f * static_cast<float>(NIT_) + 0.1f;
    for (;;) {
      if (cls_ == Profile::M1M2 && WST_ < m_.WSEDC(I1)) WST_ = m_.WSEDC(I1) + DW;
      if (cls_ == Profile::A2 && WST_ < m_.WSEDC(I1)) WST_ = WST_ + 10.0f;
      if ((cls_ == Profile::C1 && WST_ < m_.WSEDC(I1)) ||
          (cls_ == Profile::C3 && WST_ > m_.WSEDC(I1))) {
        critical_stage();
        return Outcome::done;
      }
      if (WST_ > m_.Z(I1)) return Outcome::next;
      if (WST_ + 10.0f == WST_) return Outcome::failed;
      WST_ = WST_ + 10.0f;
    }
  }

  // The energy at trial stage WST against the energy of I2 carried over the losses.
  Balance energy_balance(float WST) {
    const int32_t I1 = I1_;
    const float Q1 = Q1_, g = g_;
    const float D1 = evaluate_i1(WST);
    const float A1 = m_.AREA1;
    HASS_ = m_.ALPHA1(I1) * (Q1 * Q1) / (2.0f * g * (A1 * A1)) + WST;
    const float V1 = Q1 / A1;
    const float FR1 = profile_froude(m_, Q1, A1, D1, m_.ALPHA1(I1));
    const float SF1 = (Q1 / m_.RK1) * (Q1 / m_.RK1);
    float HF;
    FRLOSS(m_, HF, I1);
    const float CEDDY = eddy_coefficient(down_, V1, V2_);
    const float HL = HF + HL2_ +
                     CEDDY * std::fabs((Q1 * Q1) / (2.0f * g * (A1 * A1)) -
                                       (Q1 * Q1) / (2.0f * g * (m_.AREA2 * m_.AREA2)));
    HCOMP_ = down_ ? E2_ - HL : E2_ + HL;
    const float s = down_ ? -1.0f : 1.0f;
    return {HASS_ - HCOMP_,
            1.0f + s * 1.5f * m_.DXR * SF1 / m_.RH1 - FR1 * FR1 * (1.0f - s * 0.5f * m_.CLOSS(I1))};
  }

  // A failed step: noted on the listing, then the class stage (or the critical stage where
  // that is still no number, a step that broke down in its first correction). An upstream step
  // that found no stage takes the critical one: its last trial balances no energy (where the
  // section's critical energy exceeds what the reach brings, the trials swing about a stage
  // that does not exist), and kept it would stand as a pool over the reach above. True then.
  bool fall_back() {
    if (m_.IPRT > 0) {
      textio::write(*m_.io, kMainListing, "(5X,'NO CONVERGENCE AFTER',I4,'   ITERATIONS')", NIT_);
      textio::write(*m_.io, kMainListing, "(5X,'AT STATION',I3,' HCOMP,HASS :',2E15.7,A10)", I1_,
                    HCOMP_, HASS_, dir_.view().substr(0, 10));
    }
    if (up_) {
      critical_stage();
      return true;
    }
    WST_ = fallback_stage(m_, cls_, I1_, WST_);
    if (!std::isfinite(WST_)) {
      critical_stage();
      return false;
    }
    finish(WST_);
    return false;
  }

  // Section I1 at stage WS into AREA1, RH1, RK1; returns the hydraulic depth.
  float evaluate_i1(float WS) {
    float A, R, D, W, K;
    GEOMTRY(m_, I1_, A, R, D, W, K, WS);
    m_.AREA1 = A;
    m_.RH1 = R;
    m_.RK1 = K;
    return D;
  }
  void critical_stage() {
    m_.WSE(I1_) = m_.WSEDC(I1_);
    evaluate_i1(m_.WSEDC(I1_));
    m_.FROUDEN(I1_) = 1.0f;
  }
  void adjust_to_critical(float rejected) {
    if (m_.IPRT > 0) {
      textio::write(*m_.io, kMainListing, "(10X,' WSE BEFORE AND AFTER ADJUSTING',2E15.7,A10)",
                    rejected, m_.WSEDC(I1_));
    }
    critical_stage();
  }
  // Final evaluation: the stage found, unless it breaks the energy rule of its direction.
  void finish(float S) {
    const int32_t I1 = I1_;
    const float D1 = evaluate_i1(S);
    const float A1 = m_.AREA1;
    const float EF = (Q1_ / A1) * (Q1_ / A1) * m_.ALPHA1(I1) / (2.0f * g_) + S;
    if (down_ && EF > E2_ + m_.TOLWS) {
      adjust_to_critical(S);
      return;
    }
    // Upstream, a stage whose energy lies below the downstream energy by more than the
    // tolerance is raised, as the downstream rule judges the other way. A converged stage over
    // a reach that gains less energy than the tolerance (a pool, a short reach) is kept: raising
    // it 0.1 ft at every such reach built a staircase up a reservoir's pool.
    if (up_ && EF < E2_ - m_.TOLWS) S = m_.WSE(I2_) + 0.1f;
    m_.WSE(I1) = S;
    m_.FROUDEN(I1) = profile_froude(m_, Q1_, A1, D1, m_.ALPHA1(I1));
  }

  Model& m_;
  const int32_t I1_, I2_;
  const float g_, Q1_, Q2_;
  Text<16> dir_;
  bool down_ = false, up_ = false;
  float V2_ = 0.0f, E2_ = 0.0f, HL2_ = 0.0f;  // the known section
  Profile cls_ = Profile::none;
  float WST_ = 0.0f;  // the trial stage
  int32_t NIT_ = 0, NADJ_ = 0;
  float HASS_ = 0.0f, HCOMP_ = 0.0f;  // the two energies of the last trial
};

}  // namespace

bool BACKWTR(Model& m, std::string_view COMPDIR, int32_t I1, int32_t I2, int32_t MAXIT) {
  return Step(m, COMPDIR, I1, I2).run(MAXIT);
}

}  // namespace corvala
