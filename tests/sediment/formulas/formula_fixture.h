// One stream tube of a working section handed to a transport-capacity formula, and the one
// check of a formula's capacities against a table of values worked out independently.
//
// Three sets of tubes and size classes come from three reference scripts, each in its own
// namespace with its fixture (a test says `using namespace <set>;`):
//   capacity_tubes   data/capacity_reference.py: seven classes spanning a factor of 2 each
//                    (one with nothing in the active layer), six tube states;
//   bed_load_tubes   data/bed_load_tubes.py: eight classes, four tube states, the bed and
//                    FALLVEL set as the caller sets them;
//   reference_tubes  data/transport_reference.py: six classes of clay to fine gravel, four
//                    tube states, the fall velocities left at 0 (the formulas look them up).
// Every fixture puts the rating cap out of effect (AC huge, BC 0), the tables off, and marks
// every capacity QTI(k) with kUntouched (the place after the last class with kBeyondLast).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "hydraulics/section/fallvel.h"
#include "sediment/formulas/transport.h"
#include "state/file_units.h"
#include "state/model.h"
#include "state/physics.h"
#include "textio/units.h"

namespace corvala::testing {

// Capacities (tons/day) of one code in one tube state, as printed by a reference script.
struct Reference {
  int32_t code;
  int32_t state;
  float qti[8];  // classes 1..NFRAC
};

// The fixture of one set of tubes (Set: its own class), with a model of its own.
template <class Set>
class FormulaTube : public ::testing::Test {
 protected:
  static constexpr int32_t kSection = 7;  // working section of the calls
  static constexpr float kUntouched = -7.0f;
  static constexpr float kBeyondLast = 99.0f;

  static void SetUpTestSuite() {
    if (!model_) model_ = new_model();
  }
  // The state shared by the calls of a test as the last call left it (a reset per tube costs
  // about a second under the sanitizers)...
  static Model& kept(Release release) {
    model_->release = release;
    return *model_;
  }
  // ... or as a new model has it (the state layer's one reset).
  static Model& fresh(Release release) {
    reset_model(*model_);
    return kept(release);
  }

  // What every fixture sets: the current link and its section count, the cap out of effect,
  // the tables off, English units.
  static void set_link(Model& m, int32_t link, int32_t sections) {
    m.io = nullptr;
    m.ISEDPR = 0;
    m.IPRT = 0;
    m.UFAC = 1.0f;
    m.CURLINK = link;
    m.II(link) = sections;
    m.AC(link) = 1e30f;
    m.BC(link) = 0.0f;
  }
  // The tube's hydraulics and the section discharge; QTISUM marked.
  static void set_flow(Model& m, float Q1, float V, float R, float W, float A, float S) {
    m.Q1(kSection) = Q1;
    m.VTUBE = V;
    m.RTUBE = R;
    m.WTUBE = W;
    m.ATUBE = A;
    m.SFTUBE = S;
    m.QTISUM = -1.0f;
  }
  // Class k: diameter mm (DX, and DD in ft) and fraction FB; its capacity marked.
  static void set_class(Model& m, int32_t k, float mm, float fraction) {
    m.DX(k) = mm;
    m.DD(k) = mm * physics::kFootPerMm;
    m.FB(k) = fraction;
    m.QTI(k) = kUntouched;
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

  // Every class capacity of a call against row r, within `rel` of its size, and the place
  // after the last class untouched.
  static void expect_capacities(const Model& m, const Reference& r, float rel) {
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      const float want = r.qti[k - 1];
      EXPECT_NEAR(m.QTI(k), want, rel * want)
          << "code " << r.code << " state " << r.state << " class " << k;
    }
    EXPECT_EQ(m.QTI(m.NFRAC + 1), kBeyondLast) << "code " << r.code;
  }

  // The table check: every row's code on its tube state (set by `tube`), every class within
  // `rel`, QTISUM the running total of the classes (within sum_rel of it where a formula
  // forms its total in another order), and what `also` checks on the call of a row.
  template <class TubeOf, class Also = void (*)(const Model&, const Reference&)>
  static void expect_table(
      std::span<const Reference> rows, TubeOf tube, float rel, float sum_rel = 0.0f,
      Also also = [](const Model&, const Reference&) {}) {
    for (const Reference& r : rows) {
      Model& m = tube(r.state);
      run(m, r.code);
      expect_capacities(m, r, rel);
      EXPECT_NEAR(m.QTISUM, class_sum(m), sum_rel * std::fabs(m.QTISUM))
          << "code " << r.code << " state " << r.state;
      also(m, r);
    }
  }

  // Every capacity of the call is exactly 0 (and so is the total).
  static void expect_nothing(const Model& m, const char* what) {
    for (int32_t k = 1; k <= m.NFRAC; ++k) EXPECT_EQ(m.QTI(k), 0.0f) << what << ", class " << k;
    EXPECT_EQ(m.QTISUM, 0.0f) << what;
  }

 private:
  inline static ModelPtr model_;
};

// data/capacity_reference.py.
namespace capacity_tubes {

inline constexpr int32_t kClasses = 7;
inline constexpr float kBoundsMm[kClasses + 1] = {0.03f, 0.06f, 0.12f, 0.24f,
                                                  0.48f, 0.96f, 1.92f, 3.84f};
inline constexpr float kClassMm[kClasses] = {0.04242641f, 0.08485281f, 0.1697056f, 0.3394113f,
                                             0.6788225f,  1.357645f,   2.71529f};
inline constexpr float kFraction[kClasses] = {0.05f, 0.1f, 0.2f, 0.28f, 0.27f, 0.0f, 0.1f};
inline constexpr int32_t kSections = 12;  // sections of the link (network section 6)
inline constexpr int32_t kLink = 2;

struct Tube {
  float Q1, V, R, W, A, S, TEMPW, VISCW, HYDRAD, S0;
};

// The states of the script, in its order.
inline constexpr Tube kTubes[] = {
    {600.0f, 3.0f, 5.0f, 40.0f, 200.0f, 1e-3f, 68.0f, 1.08e-5f, 5.2f, 8e-4f},     // sand river
    {3000.0f, 6.0f, 10.0f, 50.0f, 500.0f, 5e-3f, 50.0f, 1.41e-5f, 9.5f, 4e-3f},   // steep gravel
    {2.0f, 0.05f, 2.0f, 20.0f, 40.0f, 1e-5f, 86.0f, 8.6e-6f, 2.1f, 2e-5f},        // sluggish
    {-500.0f, -2.0f, 4.0f, 30.0f, 120.0f, 4e-4f, 95.0f, 7.8e-6f, 4.2f, -3e-4f},   // reversed warm
    {800.0f, 2.5f, 8.0f, 60.0f, 480.0f, 1e-4f, 110.0f, 6.6e-6f, 8.0f, 2e-5f},     // hot, gentle bed
    {5000.0f, 12.0f, 20.0f, 30.0f, 600.0f, 1e-2f, 59.0f, 1.2e-5f, 20.0f, 1e-2f},  // torrent
};
inline constexpr int32_t kStates = sizeof(kTubes) / sizeof(kTubes[0]);

class CapacityCall : public FormulaTube<CapacityCall> {
 protected:
  // The shared state set to one tube; D50 of the section marked (set by the formulas that
  // need it).
  static Model& tube(const Tube& t, Release release = Release::v38) {
    Model& m = kept(release);
    set_link(m, kLink, kSections);
    m.NSECW = kSections;
    m.NFRAC = kClasses;
    for (int32_t k = 1; k <= kClasses + 1; ++k) m.DS(k) = kBoundsMm[k - 1];
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.DRL(k) = kBoundsMm[k - 1];
      m.DRU(k) = kBoundsMm[k];
      set_class(m, k, kClassMm[k - 1], kFraction[k - 1]);
      m.PN(kSection, k) = kFraction[k - 1];
    }
    m.QTI(kClasses + 1) = kBeyondLast;
    set_flow(m, t.Q1, t.V, t.R, t.W, t.A, t.S);
    m.TEMPW = t.TEMPW;
    m.VISCW = t.VISCW;
    m.HYDRAD(kSection) = t.HYDRAD;
    m.S0(kSection) = t.S0;
    m.D50(kSection) = -1.0f;
    return m;
  }

  static void expect_table(std::span<const Reference> rows, float rel) {
    FormulaTube::expect_table(
        rows, [](int32_t state) -> Model& { return tube(kTubes[state]); }, rel);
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
    io.open_memory(kMainListing);  // for the warnings of the common tail, as in a run
    m.io = &io;
    m.ISEDPR = 1;
    run(m, code);
    m.io = nullptr;
    m.ISEDPR = 0;
    return io.output(18);
  }
};

}  // namespace capacity_tubes

// data/bed_load_tubes.py.
namespace bed_load_tubes {

inline constexpr int32_t kClasses = 8;
inline constexpr float kBoundsMm[kClasses + 1] = {0.125f, 0.25f, 0.5f,  1.0f, 2.0f,
                                                  4.0f,   8.0f,  16.0f, 32.0f};
inline constexpr float kFractions[kClasses] = {0.05f, 0.1f,  0.15f, 0.15f,
                                               0.2f,  0.15f, 0.12f, 0.08f};
inline constexpr int32_t kLink = 3;

struct Tube {
  float Q1, V, R, W, A, S, TEMPF, D50, RN;
};

// The states of the script, in its order.
inline constexpr Tube kTubes[] = {
    {400.0f, 5.0f, 4.0f, 20.0f, 80.0f, 4e-3f, 59.0f, 0.0065f, 0.035f},  // gravel river
    {150.0f, 2.5f, 6.0f, 10.0f, 60.0f, 2e-4f, 77.0f, 0.002f, 0.02f},    // sand flat
    {900.0f, 9.0f, 8.0f, 12.5f, 100.0f, 2e-2f, 41.0f, 0.02f, 0.01f},    // mountain torrent
    {-200.0f, -3.0f, 3.0f, 25.0f, 75.0f, 1e-3f, 95.0f, 0.004f, 0.03f},  // reversed
};

class BedLoadTube : public FormulaTube<BedLoadTube> {
 protected:
  static constexpr int32_t kLink = bed_load_tubes::kLink;

  // The shared state set to one tube: the fractions in FB, PN and P, FALLVEL run.
  static Model& tube(const Tube& t, Release release = Release::v38) {
    Model& m = kept(release);
    set_link(m, kLink, 20);
    m.SGRAV = 2.65f;
    m.NFRAC = kClasses;
    for (int32_t k = 1; k <= kClasses + 1; ++k) m.DS(k) = kBoundsMm[k - 1];
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.DRL(k) = kBoundsMm[k - 1];
      m.DRU(k) = kBoundsMm[k];
      set_class(m, k, std::sqrt(m.DRL(k) * m.DRU(k)), kFractions[k - 1]);
      m.PN(kSection, k) = kFractions[k - 1];
      m.P(kSection, k) = kFractions[k - 1];
    }
    m.QTI(kClasses + 1) = kBeyondLast;
    set_flow(m, t.Q1, t.V, t.R, t.W, t.A, t.S);
    m.TEMPF = t.TEMPF;
    m.D50(kSection) = t.D50;
    m.RN(kSection, 1) = t.RN;
    FALLVEL(m);
    return m;
  }

  static void expect_table(std::span<const Reference> rows, float rel) {
    FormulaTube::expect_table(
        rows, [](int32_t state) -> Model& { return tube(kTubes[state]); }, rel, 1e-6f);
  }
};

}  // namespace bed_load_tubes

// data/transport_reference.py.
namespace reference_tubes {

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

// The states of the script, in its order (with kSixClasses).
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

class TubeFixture : public FormulaTube<TubeFixture> {
 protected:
  static constexpr int32_t kLink = 2;  // CURLINK

  // A fresh state holding tube t and the given size classes (FV 0).
  static Model& tube(const Tube& t, std::span<const SizeClass> classes = kSixClasses,
                     Release release = Release::v38) {
    Model& m = fresh(release);
    set_link(m, kLink, 0);
    set_classes(m, classes);
    set_tube(m, t);
    return m;
  }
  static Model& tube(const Tube& t, Release release) { return tube(t, kSixClasses, release); }

  // The table check on the reference states, with the fall velocities each call took from
  // the table at the state's temperature.
  static void expect_table(std::span<const Reference> rows, float rel) {
    FormulaTube::expect_table(
        rows, [](int32_t state) -> Model& { return tube(kReferenceStates[state]); }, rel, 0.0f,
        [](const Model& m, const Reference& r) {
          for (int32_t k = 1; k <= m.NFRAC; ++k) {
            const float fv = kReferenceFallVelocity[r.state][k - 1];
            EXPECT_NEAR(m.FV(k), fv, 2e-6f * fv)
                << "table fall velocity, code " << r.code << " class " << k;
          }
        });
  }

  // Tube t in place of the present one (the classes and the rest stay).
  static void set_tube(Model& m, const Tube& t) {
    set_flow(m, t.Q1, t.V, t.R, t.W, t.A, t.S);
    m.TEMPW = t.TEMPW;
    m.VISCW = t.VISCW;
    m.D50(kSection) = t.D50;
  }

  // The size classes in place of the present ones: NFRAC, DX, DD, DRL, DRU, FB; QTI marked.
  static void set_classes(Model& m, std::span<const SizeClass> classes) {
    m.NFRAC = static_cast<int32_t>(classes.size());
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      const SizeClass& c = classes[static_cast<std::size_t>(k - 1)];
      set_class(m, k, c.mm, c.fraction);
      m.DRL(k) = c.mm / 1.2f;
      m.DRU(k) = c.mm * 1.2f;
      m.FV(k) = 0.0f;
    }
    m.QTI(m.NFRAC + 1) = kBeyondLast;  // never touched by a formula
  }
};

}  // namespace reference_tubes

}  // namespace corvala::testing
