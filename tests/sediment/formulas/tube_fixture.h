// One stream tube of a working section, set up the way the sediment step hands it to a
// transport-capacity formula, for the tests of every formula.
//
//   class MyFormula : public testing::TubeFixture {};
//   TEST_F(MyFormula, Something) {
//     Model& m = tube(kReferenceStates[0]);            // six classes of kSixClasses
//     m.AC(kLink) = 1.0f;                              // adjust anything further
//     run(m, 9);                                       // by code, or run(m, &LAURSEN1958)
//     EXPECT_NEAR(m.QTI(3), ...);                      // tons/day per class; QTISUM total
//   }
//
// The tube's hydraulics (VTUBE, RTUBE, WTUBE, ATUBE, SFTUBE), the section discharge Q1 and
// median size D50 of working section kSection, the water temperature TEMPW and viscosity
// VISCW come from a `Tube`; the size classes (DX, DD, DRL, DRU, FB) from a list of
// `SizeClass`. The rating cap is out of effect (AC huge, BC 0), print switches off, NFRAC the
// number of classes, CURLINK kLink, and every capacity QTI(k) starts at the marker -7 (the
// place after the last class at 99) so that an untouched class shows. The fall velocities FV
// are 0: the formulas look them up themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "sediment/formulas/transport.h"
#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala::testing {

// The hydraulics of one tube and the section it belongs to (English units).
struct Tube {
  float Q1;     // cfs, discharge of the section (its sign is the direction of flow)
  float V;      // ft/s, VTUBE
  float R;      // ft, RTUBE
  float W;      // ft, WTUBE
  float A;      // ft2, ATUBE
  float S;      // SFTUBE, friction slope
  float TEMPW;  // F
  float VISCW;  // ft2/s
  float D50;    // ft, median bed size of the section
};

// One size class: its representative diameter and its fraction of the bed.
struct SizeClass {
  float mm;        // DX; DD is the same in ft, DRL/DRU the bounds mm/1.2 and mm*1.2
  float fraction;  // FB
};

// Clay to fine gravel, with 2 mm (the sand-gravel limit of several formulas) in class 5.
inline constexpr SizeClass kSixClasses[] = {{0.01f, 0.05f}, {0.06f, 0.15f}, {0.25f, 0.3f},
                                            {1.0f, 0.25f},  {2.0f, 0.15f},  {10.0f, 0.1f}};

// The states of data/transport_reference.py, in its order (with kSixClasses).
inline constexpr Tube kReferenceStates[] = {
    {600.0f, 3.0f, 5.0f, 40.0f, 200.0f, 1e-3f, 68.0f, 1.08e-5f, 0.0008f},   // sand river
    {3000.0f, 6.0f, 10.0f, 50.0f, 500.0f, 5e-3f, 50.0f, 1.41e-5f, 0.013f},  // steep gravel
    {2.0f, 0.05f, 2.0f, 20.0f, 40.0f, 1e-5f, 86.0f, 8.6e-6f, 0.0003f},      // sluggish
    {-500.0f, -2.0f, 4.0f, 30.0f, 120.0f, 4e-4f, 95.0f, 7.8e-6f, 0.002f},   // reversed warm
};

// Fall velocities (ft/s) of kSixClasses from the table at each reference state's temperature.
inline constexpr float kReferenceFallVelocity[][6] = {
    {0.003820521f, 0.01312336f, 0.1075439f, 0.4255571f, 0.6791339f, 1.476378f},
    {0.003200164f, 0.01049869f, 0.09579371f, 0.4078945f, 0.6660105f, 1.476378f},
    {0.00448855f, 0.01607612f, 0.1207071f, 0.4439351f, 0.6922572f, 1.476378f},
    {0.004766305f, 0.01733886f, 0.1267918f, 0.4497016f, 0.6987881f, 1.476378f},
};

class TubeFixture : public SharedModel {
 protected:
  static constexpr int32_t kSection = 7;  // working section of the calls
  static constexpr int32_t kLink = 2;     // CURLINK
  static constexpr float kUntouched = -7.0f;
  static constexpr float kBeyondLast = 99.0f;

  // A fresh state holding tube t and the given size classes.
  static Model& tube(const Tube& t, std::span<const SizeClass> classes = kSixClasses,
                     Release release = Release::v38) {
    Model& m = fresh(release);
    m.UFAC = 1.0f;
    m.CURLINK = kLink;
    m.AC(kLink) = 1e30f;
    m.BC(kLink) = 0.0f;
    set_classes(m, classes);
    set_tube(m, t);
    return m;
  }
  static Model& tube(const Tube& t, Release release) { return tube(t, kSixClasses, release); }

  // Tube t in place of the present one (the classes and the rest stay).
  static void set_tube(Model& m, const Tube& t) {
    m.Q1(kSection) = t.Q1;
    m.VTUBE = t.V;
    m.RTUBE = t.R;
    m.WTUBE = t.W;
    m.ATUBE = t.A;
    m.SFTUBE = t.S;
    m.TEMPW = t.TEMPW;
    m.VISCW = t.VISCW;
    m.D50(kSection) = t.D50;
    m.QTISUM = -1.0f;
  }

  // The size classes in place of the present ones: NFRAC, DX, DD, DRL, DRU, FB; QTI marked.
  static void set_classes(Model& m, std::span<const SizeClass> classes) {
    m.NFRAC = static_cast<int32_t>(classes.size());
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      const SizeClass& c = classes[static_cast<std::size_t>(k - 1)];
      m.DX(k) = c.mm;
      m.DD(k) = c.mm * 0.0032808396f;
      m.DRL(k) = c.mm / 1.2f;
      m.DRU(k) = c.mm * 1.2f;
      m.FB(k) = c.fraction;
      m.QTI(k) = kUntouched;
      m.FV(k) = 0.0f;
    }
    m.QTI(m.NFRAC + 1) = kBeyondLast;  // never touched by a formula
  }

  // The formula of transport code `code` (it must be part of the build) on the tube.
  static void run(Model& m, int32_t code) {
    const TransportFormula f = transport_formula(code);
    ASSERT_NE(f, nullptr) << "code " << code;
    f(m, kSection);
  }
  static void run(Model& m, TransportFormula f) { f(m, kSection); }

  // The class capacities added in class order, as QTISUM must hold them.
  static float class_sum(const Model& m) {
    float s = 0.0f;
    for (int32_t k = 1; k <= m.NFRAC; ++k) s = s + m.QTI(k);
    return s;
  }
};

}  // namespace corvala::testing
