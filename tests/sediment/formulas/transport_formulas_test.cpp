// Capacities of the Laursen and Yang formulas against values worked out independently
// (data/transport_reference.py), the common tail (clip, rating cap, total), the table on the
// sediment listing, and dry or stagnant tubes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sediment/formulas/laursen1958.h"
#include "sediment/formulas/transport.h"
#include "sediment/formulas/yang1973_1984.h"
#include "support/model_fixture.h"
#include "state/model.h"
#include "textio/units.h"

namespace corvala {
namespace {

constexpr int32_t kClasses = 6;
constexpr float kClassMm[kClasses] = {0.01f, 0.06f, 0.25f, 1.0f, 2.0f, 10.0f};
constexpr float kFraction[kClasses] = {0.05f, 0.15f, 0.3f, 0.25f, 0.15f, 0.1f};
constexpr int32_t kSection = 7;  // working section of the calls
constexpr int32_t kLink = 2;

struct Tube {
  float Q1, V, R, W, A, S, TEMPW, VISCW, D50;
};

// The states of data/transport_reference.py, in its order.
constexpr Tube kStates[] = {
    {600.0f, 3.0f, 5.0f, 40.0f, 200.0f, 1e-3f, 68.0f, 1.08e-5f, 0.0008f},   // sand river
    {3000.0f, 6.0f, 10.0f, 50.0f, 500.0f, 5e-3f, 50.0f, 1.41e-5f, 0.013f},  // steep gravel
    {2.0f, 0.05f, 2.0f, 20.0f, 40.0f, 1e-5f, 86.0f, 8.6e-6f, 0.0003f},      // sluggish
    {-500.0f, -2.0f, 4.0f, 30.0f, 120.0f, 4e-4f, 95.0f, 7.8e-6f, 0.002f},   // reversed warm
};

// Fall velocities (ft/s) from the table at each state's temperature.
constexpr float kFallVelocity[][kClasses] = {
    {0.003820521f, 0.01312336f, 0.1075439f, 0.4255571f, 0.6791339f, 1.476378f},
    {0.003200164f, 0.01049869f, 0.09579371f, 0.4078945f, 0.6660105f, 1.476378f},
    {0.00448855f, 0.01607612f, 0.1207071f, 0.4439351f, 0.6922572f, 1.476378f},
    {0.004766305f, 0.01733886f, 0.1267918f, 0.4497016f, 0.6987881f, 1.476378f},
};

struct Expected {
  int32_t code;
  int32_t state;
  float qti[kClasses];
};

// Laursen: all five pieces of the fit (G from 0.02 to 400), classes below the critical
// stress (sluggish). Madden: both sides of f (G = 2). Yang: sand and gravel sets (2 mm is
// gravel), Re* above and below 70 and below 1.2, classes at or below the critical power.
constexpr Expected kExpected[] = {
    {9, 0, {5105.006f, 6405.087f, 174.0669f, 27.8208f, 13.52372f, 8.497842f}},
    {9, 1, {134979.6f, 394931.7f, 57756.96f, 2153.078f, 684.1246f, 271.6864f}},
    {9, 2, {0.0001161318f, 4.399356e-05f, 3.023967e-05f, 1.398408e-05f, 1.076446e-06f, 0.0f}},
    {9, 3, {1914.049f, 869.0562f, 35.24902f, 12.97976f, 7.431549f, 5.194399f}},
    {26, 0, {4429.824f, 7219.162f, 289.9384f, 10.04222f, 4.257979f, 2.485862f}},
    {26, 1, {80443.04f, 248373.8f, 72258.59f, 2353.257f, 353.0473f, 69.03228f}},
    {26, 2, {0.003526139f, 0.0007907129f, 0.0004924733f, 9.838344e-05f, 0.0f, 0.0f}},
    {26, 3, {2502.116f, 1951.79f, 29.34941f, 5.19271f, 2.793075f, 1.972147f}},
    {1, 0, {4521.613f, 1954.838f, 410.1307f, 190.2573f, 1.341867f, 0.0f}},
    {1, 1, {1829967.0f, 302806.6f, 31799.52f, 8896.692f, 10.09491f, 16.81955f}},
    {1, 2, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
    {1, 3, {137.7972f, 150.2315f, 54.63357f, 35.25075f, 0.2195204f, 0.0f}},
    {14, 0, {4084.349f, 2383.849f, 515.5928f, 172.1525f, 4.822259f, 23.91047f}},
    {14, 1, {388159.1f, 178491.6f, 40992.01f, 12020.57f, 16.68125f, 56.42761f}},
    {14,
     2,
     {3.311812e-07f, 6.057755e-07f, 1.374e-07f, 9.100698e-08f, 1.983582e-06f, 5.097464e-05f}},
    {14, 3, {336.1569f, 229.2f, 58.49234f, 25.13112f, 3.004883f, 18.36846f}},
    {22, 0, {4084.349f, 2383.849f, 515.5928f, 172.1525f, 28.59348f, 24.50614f}},
    {22, 1, {388159.1f, 178491.6f, 40992.01f, 12020.57f, 166.3015f, 283.5269f}},
    {22,
     2,
     {3.311812e-07f, 6.057755e-07f, 1.374e-07f, 9.100698e-08f, 2.047879e-07f, 2.103215e-08f}},
    {22, 3, {336.1569f, 229.2f, 58.49234f, 25.13112f, 9.671433f, 5.769143f}},
};

constexpr int32_t kCodes[] = {9, 26, 1, 14, 22};

class TransportFormulas : public testing::SharedModel {
 protected:

  // The shared state set to one tube: six classes, no rating cap in effect (AC huge, BC 0),
  // no tables, previous capacities set to a marker.
  static Model& tube(const Tube& t, Release release = Release::v38) {
    Model& m = fresh(release);
    m.ISEDPR = 0;
    m.IPRT = 0;
    m.UFAC = 1.0f;
    m.NFRAC = kClasses;
    m.CURLINK = kLink;
    m.AC(kLink) = 1e30f;
    m.BC(kLink) = 0.0f;
    for (int32_t k = 1; k <= kClasses; ++k) {
      m.DX(k) = kClassMm[k - 1];
      m.DD(k) = kClassMm[k - 1] * 0.0032808396f;
      m.DRL(k) = kClassMm[k - 1] / 1.2f;
      m.DRU(k) = kClassMm[k - 1] * 1.2f;
      m.FB(k) = kFraction[k - 1];
      m.QTI(k) = -7.0f;
      m.FV(k) = 0.0f;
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
    m.D50(kSection) = t.D50;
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

};

TEST_F(TransportFormulas, CapacitiesAgainstIndependentValues) {
  for (const Expected& e : kExpected) {
    Model& m = tube(kStates[e.state]);
    run(m, e.code);
    for (int32_t k = 1; k <= kClasses; ++k) {
      const float want = e.qti[k - 1];
      EXPECT_NEAR(m.QTI(k), want, 2e-5f * want)
          << "code " << e.code << " state " << e.state << " class " << k;
      EXPECT_NEAR(m.FV(k), kFallVelocity[e.state][k - 1], 2e-6f * kFallVelocity[e.state][k - 1])
          << "table fall velocity, code " << e.code << " class " << k;
    }
    EXPECT_EQ(m.QTISUM, class_sum(m)) << "code " << e.code << " state " << e.state;
    EXPECT_EQ(m.QTI(kClasses + 1), 99.0f);
  }
}

TEST_F(TransportFormulas, StagnantAndDryTubesCarryNothing) {
  const Tube sand = kStates[0];
  struct Case {
    const char* what;
    Tube t;
  };
  const Case cases[] = {
      {"no discharge",
       {0.0f, sand.V, sand.R, sand.W, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"still water",
       {sand.Q1, 0.0f, sand.R, sand.W, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"no slope",
       {sand.Q1, sand.V, sand.R, sand.W, sand.A, 0.0f, sand.TEMPW, sand.VISCW, sand.D50}},
      {"no radius",
       {sand.Q1, sand.V, 0.0f, sand.W, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"no width",
       {sand.Q1, sand.V, sand.R, 0.0f, sand.A, sand.S, sand.TEMPW, sand.VISCW, sand.D50}},
      {"dry", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, sand.TEMPW, sand.VISCW, sand.D50}},
      // Madden's hiding exponent is 0/0 here; the classes carry nothing rather than NaN.
      {"no slope, no median size",
       {sand.Q1, sand.V, sand.R, sand.W, sand.A, 0.0f, sand.TEMPW, sand.VISCW, 0.0f}},
  };
  for (const Case& c : cases) {
    for (const int32_t code : kCodes) {
      // The width enters the Madden form only; the others keep their capacities without it.
      if (std::string(c.what) == "no width" && code != 26) continue;
      Model& m = tube(c.t);
      run(m, code);
      for (int32_t k = 1; k <= kClasses; ++k) {
        EXPECT_EQ(m.QTI(k), 0.0f) << c.what << ", code " << code << ", class " << k;
      }
      EXPECT_EQ(m.QTISUM, 0.0f) << c.what << ", code " << code;
    }
  }
}

// The Madden form on a tube without width or radius used to return at once and leave the
// previous tube's capacities for the caller; it now leaves zero capacities.
TEST_F(TransportFormulas, MaddenDryTubeDoesNotReusePreviousCapacities) {
  Model& m = tube(kStates[0]);
  run(m, 26);
  ASSERT_GT(m.QTI(1), 1000.0f);
  m.WTUBE = 0.0f;
  run(m, 26);
  for (int32_t k = 1; k <= kClasses; ++k) EXPECT_EQ(m.QTI(k), 0.0f) << k;
  EXPECT_EQ(m.QTISUM, 0.0f);
}

TEST(CapacityTail, ClipCapAndTotal) {
  ModelPtr owner = new_model();
  Model& m = *owner;
  struct Case {
    Release release;
    float AC, BC, Q1;
    int32_t NFRAC;
    float in, out;
  };
  // With BC = 0 the rating load QR is AC whatever the discharge.
  const Case cases[] = {
      {Release::v38, 5.0f, 0.0f, 10.0f, 2, -3.0f, 0.0f},      // negative clipped
      {Release::v38, 5.0f, 0.0f, 10.0f, 2, 250.0f, 250.0f},   // at 100 QR/NFRAC: kept
      {Release::v38, 5.0f, 0.0f, 10.0f, 2, 250.0002f, 2.5f},  // above: QR/NFRAC
      {Release::v38, 5.0f, 0.0f, 10.0f, 1, 500.0f, 500.0f},   // one class: limit 100 QR
      {Release::v38, 5.0f, 0.0f, 10.0f, 1, 500.1f, 5.0f},     // ... and the share is QR
      {Release::v38, 0.0f, 0.0f, 10.0f, 2, 7.0f, 0.0f},       // AC = 0: nothing passes
      {Release::v38, 2.0f, 1.0f, -100.0f, 4, 1e4f, 2.0f * (0.027680643f * 100.0f) / 4.0f},
      {Release::v36, 0.0f, 0.0f, 10.0f, 2, 7.0f, 7.0f},  // 3.6: no cap
      {Release::v36, 5.0f, 0.0f, 10.0f, 2, 1e6f, 1e6f},
      {Release::v36, 5.0f, 0.0f, 10.0f, 2, -1.0f, 0.0f},  // but the clip stays
  };
  for (const Case& c : cases) {
    m.release = c.release;
    m.CURLINK = kLink;
    m.AC(kLink) = c.AC;
    m.BC(kLink) = c.BC;
    m.Q1(kSection) = c.Q1;
    m.NFRAC = c.NFRAC;
    m.QTISUM = 123.0f;
    transport::CapacityTail tail(m, kSection);
    EXPECT_EQ(m.QTISUM, 0.0f);
    m.QTI(1) = c.in;
    tail(1);
    EXPECT_FLOAT_EQ(m.QTI(1), c.out) << "in " << c.in << " AC " << c.AC;
    EXPECT_EQ(m.QTISUM, m.QTI(1));
  }
}

TEST_F(TransportFormulas, RatingCapIn38OnlyInEveryMember) {
  // QR = 1 x (0.027680643 x 600)^1 = 16.61, share 2.768 per class, limit 276.8.
  const float share = 0.027680643f * 600.0f / kClasses;
  for (const int32_t code : kCodes) {
    const Expected* ref = nullptr;
    for (const Expected& e : kExpected) {
      if (e.code == code && e.state == 0) ref = &e;
    }
    ASSERT_NE(ref, nullptr);
    for (const Release release : {Release::v38, Release::v36}) {
      Model& m = tube(kStates[0], release);
      m.AC(kLink) = 1.0f;
      m.BC(kLink) = 1.0f;
      run(m, code);
      for (int32_t k = 1; k <= kClasses; ++k) {
        const float raw = ref->qti[k - 1];
        const float want = release == Release::v38 && raw > 100.0f * share ? share : raw;
        EXPECT_NEAR(m.QTI(k), want, 2e-5f * want)
            << "code " << code << " class " << k << (release == Release::v36 ? " 3.6" : " 3.8");
      }
      EXPECT_EQ(m.QTISUM, class_sum(m));
    }
  }
}

// Fine grains put Yang's critical relation near its pole (Re* = 1.148); capacities stay
// finite and non-negative whatever the viscosity, even without the rating cap.
TEST_F(TransportFormulas, YangFiniteAcrossTheCriticalPole) {
  for (float nu = 2e-6f; nu < 2e-4f; nu *= 1.01f) {
    Model& m = tube(kStates[3], Release::v36);
    m.VISCW = nu;
    run(m, 1);
    for (int32_t k = 1; k <= kClasses; ++k) {
      ASSERT_TRUE(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f) << "nu " << nu << " class " << k;
    }
  }
}

TEST_F(TransportFormulas, TableOnTheSedimentListing) {
  textio::UnitTable io;
  io.open_memory(18);
  Model& m = tube(kStates[0]);
  m.io = &io;
  m.ISEDPR = 1;
  m.UFAC = 0.3048f;
  m.NFRAC = 2;
  m.DX(1) = 0.25f;
  m.DX(2) = 1.0f;
  m.DRL(1) = 0.125f;
  m.DRU(1) = 0.5f;
  m.DRL(2) = 0.5f;
  m.DRU(2) = 2.0f;
  m.DD(1) = 0.00082021f;
  m.DD(2) = 0.0032808f;
  m.FB(1) = 0.3f;
  m.FB(2) = 0.25f;
  m.AC(kLink) = 3.0f;  // QR = 3: both capacities (410 and 190) exceed 150 and become 1.5
  run(m, 1);
  const std::string heading =
      "       I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD" +
      std::string(26, ' ');
  EXPECT_EQ(io.output(18),
            heading +
                "\n\n\n"
                "       1   0.0381000   0.1524000   0.0002500       0.300        1.50\n"
                "       2   0.1524000   0.6096000   0.0010000       0.250        1.50\n"
                "     YANGS1973_1984 TOTAL BED MATERIAL LOAD =          0.30000000E+01TONS/DAY\n");
}

TEST_F(TransportFormulas, TablesByPrintSwitchAndRelease) {
  struct Case {
    Release release;
    int32_t ISEDPR, IPRT;
    bool printed;
  };
  const Case cases[] = {
      {Release::v38, 0, 5, false}, {Release::v38, 1, 0, true},  {Release::v36, 1, 1, false},
      {Release::v36, 1, 2, true},  {Release::v36, 0, 2, false},
  };
  for (const Case& c : cases) {
    for (const int32_t code : kCodes) {
      textio::UnitTable io;
      io.open_memory(18);
      Model& m = tube(kStates[0], c.release);
      m.io = &io;
      m.ISEDPR = c.ISEDPR;
      m.IPRT = c.IPRT;
      run(m, code);
      const std::string out = io.output(18);
      // Heading, two empty records, six classes and the total.
      EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.printed ? 10 : 0)
          << "code " << code << " ISEDPR " << c.ISEDPR << " IPRT " << c.IPRT;
    }
  }
}

TEST(TransportDispatch, OneRoutinePerCode) {
  EXPECT_EQ(transport_formula(1), &YANG1973_1984);
  EXPECT_EQ(transport_formula(9), &LAURSEN1958);
  EXPECT_EQ(transport_formula(14), &YANG1979_1984);
  EXPECT_EQ(transport_formula(22), &YELLOW1996);
  EXPECT_EQ(transport_formula(26), &LAURSEN_MADDEN1993);
  for (const int32_t code : {0, -1, 27, 1000, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(transport_formula(code), nullptr) << code;
  }
}

TEST(LaursenFit, PiecesAndTheirBounds) {
  // Each bound belongs to the lower piece; the neighbouring pieces join within a few per cent.
  struct Case {
    float G;
    double lower, upper;  // the lower and the upper piece at G
  };
  auto l10 = [](double g) { return std::log10(g); };
  const Case cases[] = {
      {0.3f, 10.781 * std::pow(0.3, 0.243),
       std::pow(10.0, (0.62 * l10(0.3) + 0.855) * l10(0.3) + 1.2)},
      {3.0f, std::pow(10.0, (0.62 * l10(3) + 0.855) * l10(3) + 1.2), 4.773 * std::pow(3.0, 2.304)},
      {20.0f, 4.773 * std::pow(20.0, 2.304),
       std::pow(10.0, (3.764 - 0.803 * l10(20)) * l10(20) + 0.147)},
      {200.0f, std::pow(10.0, (3.764 - 0.803 * l10(200)) * l10(200) + 0.147),
       9680.5 * std::pow(200.0, 0.2531)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(laursen1958_f(c.G), c.lower, 1e-5 * c.lower) << c.G;
    const float above = std::nextafter(c.G, 1e9f);
    EXPECT_NEAR(laursen1958_f(above), c.upper, 1e-5 * c.upper) << c.G;
    EXPECT_NEAR(c.lower / c.upper, 1.0, 0.08) << c.G;
  }
  EXPECT_NEAR(laursen1958_f(3.0f), 56.1f, 0.05f);
  EXPECT_NEAR(laursen1958_f(std::nextafter(3.0f, 4.0f)), 60.0f, 0.1f);
  EXPECT_NEAR(laursen1958_f(0.01f), 10.781 * std::pow(0.01, 0.243), 1e-5);  // small u*: f > 0
}

TEST(LaursenFit, MaddenBranchesMeetAtTwo) {
  const float at = laursen_madden_f(2.0f);  // the polynomial
  EXPECT_NEAR(at, std::exp((0.094 * 2 + 1.17) * 2 + 1.69), 1e-3);
  const float beyond = laursen_madden_f(std::nextafter(2.0f, 3.0f));  // the error function
  EXPECT_NEAR(std::log(at), 4.40, 0.01);
  EXPECT_NEAR(std::log(beyond), std::log(at), 0.01);
  EXPECT_NEAR(laursen_madden_f(10.0f), std::exp(9.64 * std::erf(0.307 * std::log(10.0)) + 2.12),
              1e-4 * laursen_madden_f(10.0f));
}

TEST(YangCritical, RelationAndItsPole) {
  auto relation = [](double re) { return 2.5 / (std::log10(re) - 0.06) + 0.66; };
  EXPECT_NEAR(yang_critical_ratio(70.0f), relation(70.0), 1e-5);
  EXPECT_EQ(yang_critical_ratio(std::nextafter(70.0f, 100.0f)), 2.05f);
  EXPECT_EQ(yang_critical_ratio(5000.0f), 2.05f);
  EXPECT_NEAR(yang_critical_ratio(10.0f), relation(10.0), 1e-5);
  EXPECT_NEAR(yang_critical_ratio(1.5f), relation(1.5), 1e-4);
  // Below 1.2 the relation is held at its value there: no pole, no negative critical velocity.
  const float at_limit = yang_critical_ratio(1.2f);
  EXPECT_NEAR(at_limit, relation(1.2), 1e-3 * relation(1.2));
  for (const float re : {1.1482f, 1.148154f, 1.15f, 1.0f, 0.5f, 1e-3f, 0.0f}) {
    EXPECT_EQ(yang_critical_ratio(re), at_limit) << re;
  }
  EXPECT_TRUE(std::isfinite(yang_critical_ratio(std::nanf(""))));
}

}  // namespace
}  // namespace corvala
