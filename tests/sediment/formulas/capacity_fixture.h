// One stream tube of a working section handed to a transport formula: seven size classes
// spanning a factor of 2 each (one with nothing in the active layer), the tube states of
// data/capacity_reference.py, no rating cap in effect unless a test sets one, no tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "sediment/formulas/transport.h"
#include "state/model.h"
#include "textio/units.h"

namespace corvala::testing {
// Its own names, so they never collide with the other tube fixtures in one test program.
inline namespace capacity_tubes {

inline constexpr int32_t kClasses = 7;
inline constexpr float kBoundsMm[kClasses + 1] = {0.03f, 0.06f, 0.12f, 0.24f,
                                                  0.48f, 0.96f, 1.92f, 3.84f};
inline constexpr float kClassMm[kClasses] = {0.04242641f, 0.08485281f, 0.1697056f, 0.3394113f,
                                             0.6788225f,  1.357645f,   2.71529f};
inline constexpr float kFraction[kClasses] = {0.05f, 0.1f, 0.2f, 0.28f, 0.27f, 0.0f, 0.1f};
inline constexpr int32_t kSection = 7;    // working section of the calls
inline constexpr int32_t kSections = 12;  // sections of the link (network section 6)
inline constexpr int32_t kLink = 2;

struct Tube {
  float Q1, V, R, W, A, S, TEMPW, VISCW, HYDRAD, S0;
};

// The states of data/capacity_reference.py, in its order.
inline constexpr Tube kTubes[] = {
    {600.0f, 3.0f, 5.0f, 40.0f, 200.0f, 1e-3f, 68.0f, 1.08e-5f, 5.2f, 8e-4f},     // sand river
    {3000.0f, 6.0f, 10.0f, 50.0f, 500.0f, 5e-3f, 50.0f, 1.41e-5f, 9.5f, 4e-3f},   // steep gravel
    {2.0f, 0.05f, 2.0f, 20.0f, 40.0f, 1e-5f, 86.0f, 8.6e-6f, 2.1f, 2e-5f},        // sluggish
    {-500.0f, -2.0f, 4.0f, 30.0f, 120.0f, 4e-4f, 95.0f, 7.8e-6f, 4.2f, -3e-4f},   // reversed warm
    {800.0f, 2.5f, 8.0f, 60.0f, 480.0f, 1e-4f, 110.0f, 6.6e-6f, 8.0f, 2e-5f},     // hot, gentle bed
    {5000.0f, 12.0f, 20.0f, 30.0f, 600.0f, 1e-2f, 59.0f, 1.2e-5f, 20.0f, 1e-2f},  // torrent
};
inline constexpr int32_t kStates = sizeof(kTubes) / sizeof(kTubes[0]);

// Capacities (tons/day) of one code in one state, as printed by the reference script.
struct Reference {
  int32_t code;
  int32_t state;
  float qti[kClasses];
};

class CapacityCall : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!model_) model_ = new_model();
  }

  // The shared state set to one tube, the capacities of an earlier call set to a marker.
  static Model& tube(const Tube& t, Release release = Release::v38) {
    Model& m = *model_;
    m.release = release;
    m.io = nullptr;
    m.ISEDPR = 0;
    m.IPRT = 0;
    m.UFAC = 1.0f;
    m.NFRAC = kClasses;
    m.CURLINK = kLink;
    m.II(kLink) = kSections;
    m.NSECW = kSections;
    m.AC(kLink) = 1e30f;
    m.BC(kLink) = 0.0f;
    for (int32_t k = 1; k <= kClasses + 1; ++k) m.DS(k) = kBoundsMm[k - 1];
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.DRL(k) = kBoundsMm[k - 1];
      m.DRU(k) = kBoundsMm[k];
      m.DX(k) = kClassMm[k - 1];
      m.DD(k) = kClassMm[k - 1] * 0.0032808396f;
      m.FB(k) = kFraction[k - 1];
      m.PN(kSection, k) = kFraction[k - 1];
      m.QTI(k) = -7.0f;
    }
    m.QTI(kClasses + 1) = 99.0f;  // beyond NFRAC: never touched
    m.Q1(kSection) = t.Q1;
    m.VTUBE = t.V;
    m.RTUBE = t.R;
    m.WTUBE = t.W;
    m.ATUBE = t.A;
    m.SFTUBE = t.S;
    m.TEMPW = t.TEMPW;
    m.VISCW = t.VISCW;
    m.HYDRAD(kSection) = t.HYDRAD;
    m.S0(kSection) = t.S0;
    m.D50(kSection) = -1.0f;  // set by the formulas that need it
    m.QTISUM = -1.0f;
    return m;
  }

  static void run(Model& m, int32_t code) {
    const TransportFormula f = transport_formula(code);
    ASSERT_NE(f, nullptr) << code;
    f(m, kSection);
  }

  // QTISUM is the running total of the class capacities, added in class order.
  static float class_sum(const Model& m) {
    float s = 0.0f;
    for (int32_t k = 1; k <= m.NFRAC; ++k) s = s + m.QTI(k);
    return s;
  }

  // Every capacity of the call against the reference, within `rel` of its size.
  static void expect_capacities(const Model& m, const Reference& r, float rel) {
    for (int32_t k = 1; k <= kClasses; ++k) {
      const float want = r.qti[k - 1];
      EXPECT_NEAR(m.QTI(k), want, rel * want)
          << "code " << r.code << " state " << r.state << " class " << k;
    }
    EXPECT_EQ(m.QTI(kClasses + 1), 99.0f);
  }

  // Every capacity finite and non-negative; returns false at the first one that is not.
  static bool all_sound(const Model& m) {
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      if (!(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f)) return false;
    }
    return std::isfinite(m.QTISUM);
  }

  // The table a call prints on the sediment listing (ISEDPR set).
  static std::string printed(Model& m, int32_t code) {
    textio::UnitTable io;
    io.open_memory(18);
    m.io = &io;
    m.ISEDPR = 1;
    run(m, code);
    m.io = nullptr;
    m.ISEDPR = 0;
    return io.output(18);
  }

 private:
  inline static ModelPtr model_;
};

}  // namespace capacity_tubes
}  // namespace corvala::testing
