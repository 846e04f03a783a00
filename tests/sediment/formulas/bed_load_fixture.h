// One stream tube of a working section for the bed-load formula tests: the size classes, the
// bed and the tube states of data/bed_load_tubes.py, set up as the caller sets them before a
// capacity call (fractions into FB, PN and P, FALLVEL run).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "hydraulics/section/fallvel.h"
#include "sediment/formulas/transport.h"
#include "state/model.h"

namespace corvala::testing {
// Its own names, so they never collide with the other tube fixtures in one test program.
inline namespace bed_load_tubes {

inline constexpr int32_t kClasses = 8;
inline constexpr float kBoundsMm[kClasses + 1] = {0.125f, 0.25f, 0.5f,  1.0f, 2.0f,
                                                  4.0f,   8.0f,  16.0f, 32.0f};
inline constexpr float kFractions[kClasses] = {0.05f, 0.1f,  0.15f, 0.15f,
                                               0.2f,  0.15f, 0.12f, 0.08f};

struct Tube {
  float Q1, V, R, W, A, S, TEMPF, D50, RN;
};

// The states of data/bed_load_tubes.py, in its order.
inline constexpr Tube kTubes[] = {
    {400.0f, 5.0f, 4.0f, 20.0f, 80.0f, 4e-3f, 59.0f, 0.0065f, 0.035f},  // gravel river
    {150.0f, 2.5f, 6.0f, 10.0f, 60.0f, 2e-4f, 77.0f, 0.002f, 0.02f},    // sand flat
    {900.0f, 9.0f, 8.0f, 12.5f, 100.0f, 2e-2f, 41.0f, 0.02f, 0.01f},    // mountain torrent
    {-200.0f, -3.0f, 3.0f, 25.0f, 75.0f, 1e-3f, 95.0f, 0.004f, 0.03f},  // reversed
};

// Capacities of one code in one state, from a reference script.
struct Reference {
  int32_t code;
  int32_t state;
  float qti[kClasses];
};

class BedLoadTube : public ::testing::Test {
 protected:
  static constexpr int32_t kSection = 7;  // working section of the calls
  static constexpr int32_t kLink = 3;

  static void SetUpTestSuite() {
    if (!model_) model_ = new_model();
  }

  // The shared state set to one tube: no rating cap in effect (AC huge, BC 0), no tables,
  // the previous capacities set to a marker.
  static Model& tube(const Tube& t, Release release = Release::v38) {
    Model& m = *model_;
    m.release = release;
    m.io = nullptr;
    m.ISEDPR = 0;
    m.IPRT = 0;
    m.UFAC = 1.0f;
    m.SGRAV = 2.65f;
    m.NFRAC = kClasses;
    m.CURLINK = kLink;
    m.II(kLink) = 20;
    m.AC(kLink) = 1e30f;
    m.BC(kLink) = 0.0f;
    for (int32_t k = 1; k <= kClasses + 1; ++k) m.DS(k) = kBoundsMm[k - 1];
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.DRL(k) = kBoundsMm[k - 1];
      m.DRU(k) = kBoundsMm[k];
      m.DX(k) = std::sqrt(m.DRL(k) * m.DRU(k));
      m.DD(k) = m.DX(k) * 0.0032808396f;
      m.FB(k) = kFractions[k - 1];
      m.PN(kSection, k) = kFractions[k - 1];
      m.P(kSection, k) = kFractions[k - 1];
      m.QTI(k) = -7.0f;
    }
    m.QTI(kClasses + 1) = 99.0f;  // beyond NFRAC: never touched
    m.Q1(kSection) = t.Q1;
    m.VTUBE = t.V;
    m.RTUBE = t.R;
    m.WTUBE = t.W;
    m.ATUBE = t.A;
    m.SFTUBE = t.S;
    m.TEMPF = t.TEMPF;
    m.D50(kSection) = t.D50;
    m.RN(kSection, 1) = t.RN;
    m.QTISUM = -1.0f;
    FALLVEL(m);
    return m;
  }

  static void run(Model& m, int32_t code) {
    const TransportFormula f = transport_formula(code);
    ASSERT_NE(f, nullptr) << code;
    f(m, kSection);
  }

  // QTISUM as the running total of the class capacities, added in class order.
  static float class_sum(const Model& m) {
    float s = 0.0f;
    for (int32_t k = 1; k <= m.NFRAC; ++k) s = s + m.QTI(k);
    return s;
  }

  // Every capacity of the call against the reference, within `rel` of it, and the total.
  static void expect_reference(const Reference& r, float rel = 1e-4f) {
    Model& m = tube(kTubes[r.state]);
    run(m, r.code);
    for (int32_t k = 1; k <= kClasses; ++k) {
      const float want = r.qti[k - 1];
      EXPECT_NEAR(m.QTI(k), want, rel * want)
          << "code " << r.code << " state " << r.state << " class " << k;
    }
    EXPECT_NEAR(m.QTISUM, class_sum(m), 1e-6f * m.QTISUM) << "code " << r.code;
    EXPECT_EQ(m.QTI(kClasses + 1), 99.0f);
  }

  // Every capacity of the call is exactly 0 (and so is the total).
  static void expect_nothing(const Model& m, const char* what) {
    for (int32_t k = 1; k <= m.NFRAC; ++k) EXPECT_EQ(m.QTI(k), 0.0f) << what << ", class " << k;
    EXPECT_EQ(m.QTISUM, 0.0f) << what;
  }

 private:
  inline static ModelPtr model_;
};

}  // namespace bed_load_tubes
}  // namespace corvala::testing
