// The roughness formulas and their dispatch: every code against values worked out
// independently (data/roughness_reference.py), the hand values of the formulas' own special
// cases, the friction-law gating, the link and section skips, and the sections where a
// formula gives no usable roughness and the previous one is kept.
#include "hydraulics/network/roughness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "hydraulics/network/frict1.h"
#include "hydraulics/network/relative_roughness.h"
#include "state/file_units.h"
#include "support/case_run.h"
#include "support/model_fixture.h"

namespace corvala {
namespace {

// One section's hydraulic state and grain sizes; place() copies every field except nu into the
// per-section arrays, and network() writes nu to the model-wide VISCW.
struct State {
  const char* name;
  float Q, W, D, R, V, S, d16, d50, d65, d75, d84, d90, d50pp, nu;
};

// The section states of data/roughness_reference.py, in its order.
constexpr State kStates[] = {
    {"sand river", 5000, 200, 5, 4.8f, 5.0f, 5e-4f, 3e-4f, 8e-4f, 1e-3f, 1.2e-3f, 1.5e-3f, 2e-3f,
     8e-4f, 1.1e-5f},
    {"steep gravel", 2000, 60, 3, 2.8f, 2000.0f / 180.0f, 0.012f, 0.01f, 0.05f, 0.07f, 0.09f, 0.12f,
     0.15f, 0.05f, 1.4e-5f},
    {"cobble reach", 800, 40, 2.5f, 2.3f, 8.0f, 0.008f, 0.02f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.1f,
     1.2e-5f},
    {"narrow deep", 420, 10, 6, 2.5f, 7.0f, 0.002f, 5e-4f, 2e-3f, 3e-3f, 4e-3f, 5e-3f, 6e-3f, 2e-3f,
     1.0e-5f},
    {"sluggish", 800, 100, 8, 7.5f, 1.0f, 1e-4f, 2e-4f, 6e-4f, 7e-4f, 8e-4f, 1e-3f, 1.2e-3f, 6e-4f,
     1.5e-5f},
    {"slope 0.006", 800, 40, 2.5f, 2.3f, 8.0f, 0.006f, 0.02f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.1f,
     1.2e-5f},
    {"slope 0.01", 800, 40, 2.5f, 2.3f, 8.0f, 0.01f, 0.02f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.1f,
     1.2e-5f},
    {"rapid", 400, 20, 1, 0.95f, 20.0f, 0.02f, 0.01f, 0.03f, 0.04f, 0.05f, 0.06f, 0.08f, 0.03f,
     1.1e-5f},
};

// A negative sentinel in kReference, where no real expected roughness is negative; compared with
// == and mapped back to kDeck, since the section is expected to keep its value unchanged.
constexpr float kKeep = -1.0f;   // the section keeps its roughness
// place() seeds every section with this value, and the gating and skip tests detect an evaluation
// only by FFACT differing from it. A formula that produced exactly 0.035 would therefore read as
// skipped.
constexpr float kDeck = 0.035f;  // roughness of the section before the call
// Multiplied by the expected value, so the tolerance is relative: for 0.01970642 it allows about
// 3.9e-7.
constexpr float kTol = 2e-5f;    // relative: single against double precision

// code goes to IFFACT, law to IFRLAW, state indexes kStates, and ffact is the expected FFACT(1,
// 1); laws 2 and 3 appear only with code 1.
struct Reference {
  int32_t code, law, state;
  float ffact;
};

// data/roughness_reference.txt. States cover: Dieter mild (0, 4, 5 at S = 0.006), steep
// (1, 6 at S = 0.01) and the mean (2); Brownlie lower (4, 5), upper by the grain Froude number
// (0, 3, 7) and upper by the slope alone (1, 2, 6); Bench-Ie-Yen Fr < 0.4 (0, 4), 0.4-0.7 (3),
// 0.7-1 (2), 1-2 (1) and Fr >= 2 (7, kept).
constexpr Reference kReference[] = {
    {1, 1, 0, 0.01970642f},   {1, 2, 0, 97.93799f},     {1, 3, 0, 0.02683445f},
    {1, 1, 1, 0.0288292f},    {1, 2, 1, 61.19452f},     {1, 3, 1, 0.06873373f},
    {1, 1, 2, 0.03028903f},   {1, 2, 2, 56.36655f},     {1, 3, 2, 0.08101252f},
    {1, 1, 3, 0.01257565f},   {1, 2, 3, 137.6613f},     {1, 3, 3, 0.01358224f},
    {1, 1, 4, 0.01924413f},   {1, 2, 4, 108.0349f},     {1, 3, 4, 0.02205297f},
    {1, 1, 7, 0.0259385f},    {1, 2, 7, 56.80169f},     {1, 3, 7, 0.07977604f},
    {2, 1, 0, 0.01472018f},   {2, 1, 1, 0.02821783f},   {2, 1, 2, 0.03632018f},
    {2, 1, 3, 0.01645004f},   {2, 1, 4, 0.01454022f},   {2, 1, 7, 0.02579601f},
    {3, 1, 0, 0.0108287f},    {3, 1, 1, 0.02198329f},   {3, 1, 2, 0.02496079f},
    {3, 1, 3, 0.01300459f},   {3, 1, 4, 0.01020374f},   {3, 1, 7, 0.02002564f},
    {4, 1, 0, 0.012685f},     {4, 1, 1, 0.02604959f},   {4, 1, 2, 0.02975766f},
    {4, 1, 3, 0.01550376f},   {4, 1, 4, 0.01185611f},   {4, 1, 7, 0.02361867f},
    {5, 1, 0, 0.01119716f},   {5, 1, 1, 0.02299418f},   {5, 1, 2, 0.02707776f},
    {5, 1, 3, 0.01344708f},   {5, 1, 4, 0.01028331f},   {5, 1, 7, 0.02070703f},
    {6, 1, 0, 0.05755117f},   {6, 1, 1, 0.1181856f},    {6, 1, 2, 0.1391743f},
    {6, 1, 3, 0.06911533f},   {6, 1, 4, 0.05285419f},   {6, 1, 7, 0.10643f},
    {7, 1, 0, 0.01027529f},   {7, 1, 1, 0.02046951f},   {7, 1, 2, 0.02297625f},
    {7, 1, 3, 0.01197064f},   {7, 1, 4, 0.009794247f},  {7, 1, 7, 0.01879891f},
    {8, 1, 0, 0.02346871f},   {8, 1, 1, 0.03808864f},   {8, 1, 2, 0.03580184f},
    {8, 1, 3, 0.02666649f},   {8, 1, 4, 0.01984186f},   {8, 1, 5, 0.03441838f},
    {8, 1, 6, 0.03691311f},   {8, 1, 7, 0.03469725f},   {9, 1, 0, 0.01689175f},
    {9, 1, 1, 0.0616039f},    {9, 1, 2, 0.05449572f},   {9, 1, 3, 0.03175306f},
    {9, 1, 4, 0.008532078f},  {9, 1, 5, 0.04885237f},   {9, 1, 6, 0.05931823f},
    {9, 1, 7, 0.08892425f},   {10, 1, 0, 0.01686704f},  {10, 1, 1, 0.03863055f},
    {10, 1, 2, 0.05672434f},  {10, 1, 3, 0.01959405f},  {10, 1, 4, 0.01644212f},
    {10, 1, 7, 0.03685901f},  {11, 1, 0, 0.01200847f},  {11, 1, 1, 0.02466028f},
    {11, 1, 2, 0.02817058f},  {11, 1, 3, 0.01467689f},  {11, 1, 4, 0.01122378f},
    {11, 1, 7, 0.02235901f},  {12, 1, 0, 0.01013249f},  {12, 1, 1, 0.01479523f},
    {12, 1, 2, 0.01614744f},  {12, 1, 3, 0.0110955f},   {12, 1, 4, 0.01033287f},
    {12, 1, 7, 0.01331339f},  {13, 1, 0, 0.7692751f},   {13, 1, 1, 0.05046304f},
    {13, 1, 2, 0.05157919f},  {13, 1, 3, 0.09583749f},  {13, 1, 4, 3.723927f},
    {13, 1, 7, 0.05129282f},  {14, 1, 0, 0.01548274f},  {14, 1, 1, 0.02721081f},
    {14, 1, 2, 0.03188621f},  {14, 1, 3, 0.01726248f},  {14, 1, 4, 0.01553474f},
    {14, 1, 7, 0.02561943f},  {15, 1, 0, 0.002812133f}, {15, 1, 1, 0.008239888f},
    {15, 1, 2, 0.008595819f}, {15, 1, 3, 0.003944899f}, {15, 1, 4, 0.002127753f},
    {15, 1, 6, 0.008882456f}, {15, 1, 7, 0.008239887f}, {16, 1, 0, 0.0189091f},
    {16, 1, 1, 0.02910272f},  {16, 1, 2, 0.02894689f},  {16, 1, 3, 0.0174866f},
    {16, 1, 4, 0.05693367f},  {16, 1, 5, 0.02506874f},  {16, 1, 6, 0.03236361f},
    {16, 1, 7, 0.01015381f},  {17, 1, 0, 0.009499866f}, {17, 1, 1, 0.02431179f},
    {17, 1, 2, 0.0406297f},   {17, 1, 3, 0.01488206f},  {17, 1, 4, 0.007806072f},
    {17, 1, 5, 0.04366923f},  {17, 1, 6, 0.03936829f},  {17, 1, 7, 0.0258859f},
    {18, 1, 0, 0.01544665f},  {18, 1, 1, 0.02729364f},  {18, 1, 2, 0.02871672f},
    {18, 1, 3, 0.0179446f},   {18, 1, 4, 0.02509108f},  {18, 1, 5, 0.04266333f},
    {18, 1, 6, 0.02897095f},  {18, 1, 7, 0.02341844f},  {19, 1, 0, 0.03507027f},
    {19, 1, 1, 0.02557063f},  {19, 1, 2, 0.03086085f},  {19, 1, 3, 0.02504823f},
    {19, 1, 4, 0.04288217f},  {19, 1, 7, kKeep},        {20, 1, 0, 0.01410284f},
    {20, 1, 1, 0.01237207f},  {20, 1, 2, 0.01225943f},  {20, 1, 3, 0.01121831f},
    {20, 1, 4, 0.01568071f},  {20, 1, 5, 0.01238889f},  {20, 1, 6, 0.01216086f},
    {20, 1, 7, 0.01124391f},  {21, 1, 0, 0.01200641f},  {21, 1, 1, 0.02395108f},
    {21, 1, 2, 0.02689039f},  {21, 1, 3, 0.01399166f},  {21, 1, 4, 0.01144322f},
    {21, 1, 7, 0.02199259f},
};

// Each network() call builds its case on fresh(release); warnings() scans the listing that units_
// holds in memory.
class Roughness : public testing::SharedModel {
 protected:
  // One link of `sections` sections, each in state `s`, the deck roughness kDeck, the
  // constants at their defaults, the given code and law, the main listing in memory.
  Model& network(const State& s, int32_t code, int32_t law, int32_t sections = 1,
                 Release release = Release::v38) {
    Model& m = fresh(release);
    m.io = &units_.io;
    units_.io.open_memory(kMainListing);
    // II(1) is the section count of link 1. LNKNAM 7 and IT 3 reappear as ID1 and IT in the
    // warning 55 line checked at the end of UnusableValuesKeepThePreviousRoughness.
    m.LINKS = 1;
    m.II(1) = sections;
    m.LNKNAM(1) = 7;
    m.IT = 3;
    // GACC is the g of the law check f C^2 = 8 g. CFRIC and EFRIC at 1.0 leave each value
    // unscaled, as CoefficientAndExponentScaleEachValue shows by changing them.
    m.GACC = 32.174f;
    m.SGRAV = 2.65f;
    m.CFRIC = 1.0f;
    m.EFRIC = 1.0f;
    // A section whose discharge magnitude is below DRYQ counts as dry; LinkAndSectionSkips probes
    // values on both sides of 100.
    m.DRYQ = 100.0f;
    // Unit factors of 1.0 make this an imperial deck; the metric pass of
    // EveryCodeAgainstIndependentValues overrides them.
    m.UFAC = m.DFAC = m.QFAC = 1.0f;
    m.IFFACT = code;
    m.IFRLAW = law;
    m.VISCW = s.nu;
    // Every section of link 1 receives the same state, so sections differ only where a test
    // changes them afterwards.
    for (int32_t I = 1; I <= sections; ++I) place(m, I, 1, s);
    return m;
  }

  // Also resets FFACT to kDeck, so re-placing a section, as UnusableValuesKeepThePreviousRoughness
  // does, restarts its roughness from the deck value.
  static void place(Model& m, int32_t I, int32_t L, const State& s) {
    m.Q(I, L) = s.Q;
    m.WIDTH(I, L) = s.W;
    m.D(I, L) = s.D;
    m.RH(I, L) = s.R;
    m.VEL(I, L) = s.V;
    m.SF(I, L) = s.S;
    m.D16(I, L) = s.d16;
    m.D50M(I, L) = s.d50;
    m.D65(I, L) = s.d65;
    m.D75(I, L) = s.d75;
    m.D84(I, L) = s.d84;
    m.D90M(I, L) = s.d90;
    m.D50PP(I, L) = s.d50pp;
    m.FFACT(I, L) = kDeck;
  }

  // Counts non-overlapping occurrences of warning 55 in the listing so far by searching again one
  // character past each match; an empty listing gives 0.
  int32_t warnings() {
    const std::string text = units_.io.output(kMainListing);
    int32_t n = 0;
    for (size_t at = text.find("WARNING NO. 55"); at != std::string::npos;
         at = text.find("WARNING NO. 55", at + 1)) {
      ++n;
    }
    return n;
  }

  testing::MemoryUnits units_;
};

TEST_F(Roughness, EveryCodeAgainstIndependentValues) {
  // The formulas read lengths in ft whatever the deck's unit system: a metric deck gives the
  // same roughness for the same section.
  for (const bool metric : {false, true}) {
    for (const Reference& r : kReference) {
      const State& s = kStates[r.state];
      Model& m = network(s, r.code, r.law);
      // The metric factors change only the unit system; the same expected values are used, so any
      // unit conversion inside the formulas must return them to ft.
      if (metric) {
        m.IUNIT = 1;
        m.UFAC = 0.3048f;
        m.DFAC = 1609.344f;
        m.QFAC = 0.028316848f;
      }
      roughness_update(m);
      // For example {19, 1, 7, kKeep}, state "rapid": Fr = 20 / sqrt(32.174 * 1) ≈ 3.5, at least
      // 2, so code 19 gives no value and the section keeps kDeck.
      const float want = r.ffact == kKeep ? kDeck : r.ffact;
      EXPECT_NEAR(m.FFACT(1, 1), want, kTol * want)
          << "code " << r.code << " law " << r.law << " " << s.name << (metric ? " metric" : "");
      // Includes the kKeep cases, so a formula's own no-value regime stays silent, unlike the
      // unusable values that raise warning 55.
      EXPECT_EQ(warnings(), 0) << "code " << r.code << " " << s.name;
    }
  }
}

// The formulas' own special cases, worked by hand.
TEST_F(Roughness, HandValues) {
  // 1 ft = 304.8 mm. Every case below starts from the "cobble reach" state and overrides only the
  // field its formula depends on.
  const float mm = 1.0f / 304.8f;  // 1 mm in ft
  struct Case {
    const char* what;
    int32_t code;
    std::function<void(Model&)> set;
    double want;
  };
  const Case cases[] = {
      {"EINSTEIN at 1 mm", 3, [&](Model& m) { m.D65(1, 1) = mm; }, 0.0132},
      {"HUANGTYPE at 1 mm", 6, [&](Model& m) { m.D90M(1, 1) = mm; }, 0.0625},
      {"LANE at 64 mm", 4, [&](Model& m) { m.D75(1, 1) = 64.0f * mm; }, 0.015 * 2.0},
      {"STRICKLER at 0.001 ft", 7, [](Model& m) { m.D50M(1, 1) = 0.001f; },
       0.013 * std::pow(0.3048, 1.0 / 6.0)},
      {"ENGINEERING at 0.001 ft (no mm)", 21, [](Model& m) { m.D50M(1, 1) = 0.001f; },
       0.0395 * std::pow(0.001, 0.167)},
      {"LIMERINOS at R = d84", 2, [](Model& m) { m.RH(1, 1) = m.D84(1, 1) = 0.64f; },
       0.0926 * std::pow(0.64, 1.0 / 6.0) / 1.16},
      {"LEOPOLD at R = d84", 10, [](Model& m) { m.RH(1, 1) = m.D84(1, 1) = 0.64f; }, 1.0},
      {"AHMAD at D = R = d50", 13, [](Model& m) { m.D(1, 1) = m.RH(1, 1) = m.D50M(1, 1) = 0.25f; },
       0.5 * ((0.0511 - 3.0e-5 + 2.0e-8) + (0.0537 - 4.0e-5 + 3.0e-8))},
      {"BRAY at D = 10 d50", 12,
       [](Model& m) {
         // Both depths are given in metres and converted to ft, so D / d50 = 1 / 0.1 = 10.
         m.D(1, 1) = 1.0f / 0.3048f;
         m.D50M(1, 1) = 0.1f / 0.3048f;
       },
       0.113 / (3.6126 + 2.2)},
      {"BARNES: Manning's law in metres", 16,
       [](Model& m) {
         // In SI, Manning n = R^(2/3) S^(1/2) / V = 8^(2/3) * 0.0004^(1/2) / 2 = 4 * 0.02 / 2 =
         // 0.04, the expected value.
         m.RH(1, 1) = 8.0f / 0.3048f;  // 8 m
         m.SF(1, 1) = 0.0004f;
         m.VEL(1, 1) = 2.0f / 0.3048f;  // 2 m/s
       },
       4.0 * 0.02 / 2.0},
  };
  for (const Case& c : cases) {
    Model& m = network(kStates[2], c.code, 1);
    c.set(m);
    roughness_update(m);
    // A relative tolerance of 2e-6, tighter than kTol, since these cases are hand values with
    // exact closed forms.
    EXPECT_NEAR(m.FFACT(1, 1), c.want, 2e-6 * c.want) << c.what;
  }
}

// The stored value is CFRIC times the formula value raised to EFRIC. For code 7 in state 0: 0.9 *
// 0.01027529^1.5 ≈ 0.9 * 0.0010416 ≈ 0.000937419.
TEST_F(Roughness, CoefficientAndExponentScaleEachValue) {
  struct Case {
    int32_t code, state;
    float want;
  };
  // data/roughness_reference.py with CFRIC 0.9, EFRIC 1.5: AHMAD and DIETER between the slope
  // limits average the two scaled values; DIETER on a mild slope scales its one value.
  const Case cases[] = {
      {7, 0, 0.000937419f}, {13, 0, 0.6132136f}, {17, 2, 0.00739825f}, {17, 0, 0.0008333332f}};
  for (const Case& c : cases) {
    Model& m = network(kStates[c.state], c.code, 1);
    m.CFRIC = 0.9f;
    m.EFRIC = 1.5f;
    roughness_update(m);
    EXPECT_NEAR(m.FFACT(1, 1), c.want, kTol * c.want) << "code " << c.code;
  }
}

// The nine cases give W/D = 20, 5.25, 4, 3, 2, 1.5, 1.2, 1 and 0.5, each in its own width-to-depth
// class.
TEST_F(Roughness, AhmetWidthToDepthClasses) {
  struct Case {
    float W, D, want;
  };
  // data/roughness_reference.py: the bounds 5.25 and 1.0 open their classes; 20 is in the
  // widest class and 0.5 in the narrowest.
  const Case cases[] = {
      {20, 1, 0.0138222f},    {10.5f, 2, 0.0130893f}, {8, 2, 0.01260981f},
      {6, 2, 0.01245803f},    {4, 2, 0.01243561f},    {3, 2, 0.01212567f},
      {2.4f, 2, 0.01220338f}, {2, 2, 0.01261613f},    {1, 2, 0.01211906f},
  };
  for (const Case& c : cases) {
    // "narrow deep" supplies everything except width and depth, so only the W/D class changes from
    // case to case.
    Model& m = network(kStates[3], 20, 1);
    m.WIDTH(1, 1) = c.W;
    m.D(1, 1) = c.D;
    roughness_update(m);
    EXPECT_NEAR(m.FFACT(1, 1), c.want, kTol * c.want) << "W/D " << c.W / c.D;
  }
}

// The three friction laws describe the same section: n C = 1.486 R^(1/6), f C^2 = 8 g.
TEST_F(Roughness, Frict1LawsAgree) {
  // value is indexed by law, 1 to 3; element 0 is never used. Each law runs on a fresh model of
  // the same state.
  for (const State& s : kStates) {
    float value[4] = {};
    for (int32_t law = 1; law <= 3; ++law) {
      Model& m = network(s, 1, law);
      roughness_update(m);
      value[law] = m.FFACT(1, 1);
    }
    // Manning n, Chezy C and Darcy f of one section must satisfy n C = 1.486 R^(1/6) and f C^2 = 8
    // * 32.174, each to a relative 1e-5.
    const double n = value[1], C = value[2], f = value[3];
    const double manning_chezy = 1.486 * std::pow(double(s.R), 1.0 / 6.0);
    EXPECT_NEAR(n * C, manning_chezy, 1e-5 * manning_chezy) << s.name;
    EXPECT_NEAR(f * C * C, 8.0 * 32.174, 1e-5 * 8.0 * 32.174) << s.name;
  }
}

TEST_F(Roughness, Frict1UsesMagnitudesOfFlow) {
  const State& s = kStates[0];
  for (int32_t law = 1; law <= 3; ++law) {
    Model& m = network(s, 1, law);
    roughness_update(m);
    // Copied to a local before the second network() call, so the comparison does not depend on
    // whether fresh() returns the same Model.
    const float forward = m.FFACT(1, 1);
    Model& r = network(s, 1, law);
    r.Q(1, 1) = -s.Q;
    r.VEL(1, 1) = -s.V;
    roughness_update(r);
    // An exact comparison: reversing both discharge and velocity must leave the result
    // bit-identical.
    EXPECT_EQ(r.FFACT(1, 1), forward) << "law " << law;
  }
}

TEST_F(Roughness, FrictionLawGating) {
  for (int32_t law = 1; law <= 3; ++law) {
    for (int32_t code = -1; code <= 22; ++code) {
      Model& m = network(kStates[2], code, law);
      roughness_update(m);
      // Only code 1 runs under the Chezy and Darcy laws; codes 2 to 21 run only under Manning.
      // Codes -1, 0 and 22 never change FFACT, and roughness_formula gives nullptr for 0 and 22.
      const bool runs = code == 1 || (code >= 2 && code <= 21 && law == 1);
      if (runs) {
        EXPECT_NE(m.FFACT(1, 1), kDeck) << "code " << code << " law " << law;
      } else {
        EXPECT_EQ(m.FFACT(1, 1), kDeck) << "code " << code << " law " << law;
      }
    }
  }
}

TEST_F(Roughness, LinkAndSectionSkips) {
  for (const int32_t code : {1, 7}) {
    const State& s = kStates[0];
    Model& m = network(s, code, 1, 3);
    m.LINKS = 5;
    for (int32_t L = 2; L <= 5; ++L) {
      m.II(L) = 3;
      for (int32_t I = 1; I <= 3; ++I) place(m, I, L, s);
    }
    // II(1) = 2 leaves section 3 of link 1 at kDeck. Zero D50M and D50PP in section 2 leave it
    // unchanged without a warning.
    m.II(1) = 2;  // section 3 lies beyond the link
    m.D50M(2, 1) = 0.0f;
    m.D50PP(2, 1) = 0.0f;
    // Only section 1's discharge decides each link. Links 2 and 4 keep kDeck in every section,
    // even though sections 2 and 3 carry 5000.
    m.Q(1, 1) = m.DRYQ;                         // evaluated
    m.Q(1, 2) = std::nextafter(m.DRYQ, 0.0f);   // dry
    // A magnitude exactly at DRYQ is evaluated, so dryness is tested on |Q| strictly below DRYQ.
    m.Q(1, 3) = -m.DRYQ;                        // evaluated by its magnitude
    m.Q(1, 4) = -std::nextafter(m.DRYQ, 0.0f);  // dry
    m.II(5) = 0;                                // no sections
    roughness_update(m);
    // Indexed [link][section], 1-based; row 0 and column 0 are padding.
    const bool evaluated[6][4] = {{},
                                  {false, true, false, false},
                                  {false, false, false, false},
                                  {false, true, true, true},
                                  {false, false, false, false},
                                  {false, false, false, false}};
    for (int32_t L = 1; L <= 5; ++L) {
      for (int32_t I = 1; I <= 3; ++I) {
        EXPECT_EQ(m.FFACT(I, L) != kDeck, evaluated[L][I])
            << "code " << code << " link " << L << " section " << I;
      }
    }
    EXPECT_EQ(warnings(), 0) << "code " << code;
  }
}

TEST_F(Roughness, ZeroVelocityAndZeroSizePassSectionsOverSilently) {
  struct Case {
    const char* what;
    int32_t code, law;
    std::function<void(Model&, int32_t)> set;
  };
  const Case cases[] = {
      {"FRICT1, still water", 1, 2, [](Model& m, int32_t I) { m.VEL(I, 1) = 0.0f; }},
      {"FRICT1, no median size", 1, 3, [](Model& m, int32_t I) { m.D50PP(I, 1) = 0.0f; }},
      {"FRICT1, no width (slope 0)", 1, 1, [](Model& m, int32_t I) { m.WIDTH(I, 1) = 0.0f; }},
      {"BARNES, still water", 16, 1, [](Model& m, int32_t I) { m.VEL(I, 1) = 0.0f; }},
      {"BARNES, reversed flow", 16, 1, [](Model& m, int32_t I) { m.VEL(I, 1) = -3.0f; }},
      {"JARRETT, no radius", 9, 1, [](Model& m, int32_t I) { m.RH(I, 1) = 0.0f; }},
      {"LEOPOLD, no radius", 10, 1, [](Model& m, int32_t I) { m.RH(I, 1) = 0.0f; }},
      {"LIMERINOS, no d84", 2, 1, [](Model& m, int32_t I) { m.D84(I, 1) = 0.0f; }},
      {"AHMET, no depth", 20, 1, [](Model& m, int32_t I) { m.D(I, 1) = 0.0f; }},
      {"BENCHIEYEN, no d84", 19, 1, [](Model& m, int32_t I) { m.D84(I, 1) = 0.0f; }},
      {"BENCHIEYEN, no discharge", 19, 1, [](Model& m, int32_t I) { m.Q(I, 1) = 0.0f; }},
      {"DIETER, no d90", 17, 1, [](Model& m, int32_t I) { m.D90M(I, 1) = 0.0f; }},
      {"EINSTEIN, no d65", 3, 1, [](Model& m, int32_t I) { m.D65(I, 1) = 0.0f; }},
  };
  // Section 2 carries the case; section 1 (whose discharge decides the link) is evaluated.
  for (const Case& c : cases) {
    // Two sections, so section 1 can show that the link itself was evaluated while section 2
    // carries the case.
    Model& m = network(kStates[2], c.code, c.law, 2);
    c.set(m, 2);
    roughness_update(m);
    EXPECT_NE(m.FFACT(1, 1), kDeck) << c.what;
    // Section 2 stays at kDeck and, unlike the unusable values, raises no warning.
    EXPECT_EQ(m.FFACT(2, 1), kDeck) << c.what;
    EXPECT_EQ(warnings(), 0) << c.what;
  }
}

// Where a formula would give a zero, negative, infinite or undefined roughness, the section
// keeps the one it had, the first time with warning 55; the next usable value is stored.
TEST_F(Roughness, UnusableValuesKeepThePreviousRoughness) {
  struct Case {
    const char* what;
    int32_t code, law;
    std::function<void(Model&, int32_t)> set;
  };
  // R = D = 0.1 ft. With the d84 or d50 set below, this gives the relative depths named in each
  // case.
  const auto shallow = [](Model& m, int32_t I) {
    m.RH(I, 1) = 0.1f;
    m.D(I, 1) = 0.1f;
  };
  const Case cases[] = {
      // Logarithmic denominators at small relative depth (negative, zero or past it).
      {"LIMERINOS, R / d84 = 0.2", 2, 1,
       [&](Model& m, int32_t I) {
         shallow(m, I);
         // R / d84 = 0.1 / 0.5 = 0.2.
         m.D84(I, 1) = 0.5f;
       }},
      {"LEOPOLD, R / d84 = 1/3", 10, 1,
       [&](Model& m, int32_t I) {
         shallow(m, I);
         // R / d84 = 0.1 / 0.3 = 1/3.
         m.D84(I, 1) = 0.3f;
       }},
      {"BRAY, D / d50 = 0.01", 12, 1,
       [&](Model& m, int32_t I) {
         m.D(I, 1) = 0.01f;
         m.D50M(I, 1) = 1.0f;
       }},
      {"BLODGETT, D / d50 = 0.2", 14, 1,
       [&](Model& m, int32_t I) {
         shallow(m, I);
         // D / d50 = 0.1 / 0.5 = 0.2.
         m.D50M(I, 1) = 0.5f;
       }},
      // A zero friction slope.
      {"BRUSCHIN, S = 0", 8, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      {"JARRETT, S = 0", 9, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      {"ROBINSON, S = 0", 15, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      {"BARNES, S = 0", 16, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      {"DIETER, S = 0", 17, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      {"BROWNLIE lower regime, S = 0", 18, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      // Discharges the power laws cannot take.
      {"DIETER, reversed discharge", 17, 1, [](Model& m, int32_t I) { m.Q(I, 1) = -800.0f; }},
      {"DIETER, no discharge", 17, 1, [](Model& m, int32_t I) { m.Q(I, 1) = 0.0f; }},
      // No shear velocity: the logarithm is unbounded.
      {"AHMET, S = 0", 20, 1, [](Model& m, int32_t I) { m.SF(I, 1) = 0.0f; }},
      // A grain size that is not a number is not a zero size.
      {"EINSTEIN, d65 not a number", 3, 1, [](Model& m, int32_t I) { m.D65(I, 1) = NAN; }},
      // FRICT1 without section discharge (infinite slope) or without radius.
      {"FRICT1 Manning, no discharge", 1, 1, [](Model& m, int32_t I) { m.Q(I, 1) = 0.0f; }},
      {"FRICT1 Chezy, no radius", 1, 2, [](Model& m, int32_t I) { m.RH(I, 1) = 0.0f; }},
      {"FRICT1 Darcy, no radius", 1, 3, [](Model& m, int32_t I) { m.RH(I, 1) = 0.0f; }},
  };
  // Section 2 carries the case; section 1 (whose discharge decides the link) is evaluated.
  for (const Case& c : cases) {
    Model& m = network(kStates[2], c.code, c.law, 2);
    c.set(m, 2);
    // The second call checks that warning 55 is issued once per section, not once per call.
    roughness_update(m);
    roughness_update(m);
    EXPECT_NE(m.FFACT(1, 1), kDeck) << c.what;
    EXPECT_EQ(m.FFACT(2, 1), kDeck) << c.what;
    EXPECT_EQ(warnings(), 1) << c.what << ": once per section and run";
    const std::string listing = units_.io.output(kMainListing);
    // IT, ID1 and ID2 carry the step count (3), the link name (7) and the section number (2) set
    // up by network().
    EXPECT_TRUE(testing::has(listing, "WARNING NO. 55 IT=  3 ID1=    7 ID2=    2"))
        << c.what << "\n"
        << listing;
    // A value that is not a number is reported by the roughness kept.
    for (const char* bad : {"NaN", "nan", "Inf", "inf"})
      EXPECT_FALSE(testing::has(listing, bad)) << c.what << "\n" << listing;
    // Restores section 2 to the state of section 1 and resets FFACT to kDeck, so a usable result
    // must equal section 1's value exactly.
    place(m, 2, 1, kStates[2]);
    roughness_update(m);
    EXPECT_EQ(m.FFACT(2, 1), m.FFACT(1, 1)) << c.what << ": the next usable value is stored";
    // Storing a usable value again adds no warning, so the count stays at the single warning from
    // the unusable value.
    EXPECT_EQ(warnings(), 1) << c.what;
  }
}

TEST_F(Roughness, Release36NamesCodeSixteenAutomating) {
  // Under release 3.6, code 16 is expected to give the same value as BARNES under 3.8 for state 0,
  // 0.0189091.
  Model& m = network(kStates[0], 16, 1, 1, Release::v36);
  EXPECT_EQ(roughness_formula(m, 16), &AUTOMATING);
  roughness_update(m);
  EXPECT_NEAR(m.FFACT(1, 1), 0.0189091f, kTol * 0.0189091f);
  Model& m38 = network(kStates[0], 16, 1);
  EXPECT_EQ(roughness_formula(m38, 16), &BARNES);
  EXPECT_EQ(roughness_formula(m38, 1), &FRICT1);
  EXPECT_EQ(roughness_formula(m38, 0), nullptr);
  EXPECT_EQ(roughness_formula(m38, 22), nullptr);
}

}  // namespace
}  // namespace corvala
