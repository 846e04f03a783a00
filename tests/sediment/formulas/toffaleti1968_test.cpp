// Toffaleti capacities against values worked out independently (data/capacity_reference.py,
// its zone integrals in 40-digit decimals), its printed total before the clip and the cap, the
// viscosity it leaves, and its two graph fits.
#include "sediment/formulas/toffaleti1968.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

struct Case {
  float S0;  // bed slope, or 0 for the tube state's own
  Reference r;
  float total;  // printed: the class loads before the clip and the cap
};

// The six tube states (k4 = 1 in all of them; on the hot, gentle bed the coarse classes have
// z up to 46 and the powers of the bed-layer bound pass 1e59, beyond 32-bit range); then bed
// slopes that put the k4 abscissa on the rising piece, in the stretch 0.325 to 0.352 the
// rising piece now covers, and on the falling piece, and make k4 A fall below 16 (hot tube).
constexpr Case kCases[] = {
    // clang-format off
    {0.0f, {8, 0, {340.3518f, 214.554f, 137.7301f, 33.55546f, 5.505545f, 0.0f, 0.1162001f}}, 731.8131f},  // sand river
    {0.0f, {8, 1, {327.0867f, 206.1287f, 129.9488f, 57.38743f, 19.38807f, 0.0f, 0.4562861f}}, 740.3961f},  // steep gravel
    {0.0f, {8, 2, {2.654892e-06f, 1.675263e-06f, 6.878145e-07f, 1.310281e-07f, 2.500374e-08f, 0.0f, 1.312596e-09f}}, 5.175313e-06f},  // sluggish
    {0.0f, {8, 3, {191.5593f, 129.2944f, 33.52892f, 6.041865f, 1.697161f, 0.0f, 0.1281503f}}, 362.2498f},  // reversed warm
    {0.0f, {8, 4, {476.3888f, 149.2736f, 275.1145f, 237.3648f, 115.0801f, 0.0f, 8.988278f}}, 1262.21f},  // hot, gentle bed
    {0.0f, {8, 5, {303.5133f, 191.2359f, 120.5141f, 53.1808f, 16.17513f, 0.0f, 0.7055932f}}, 685.3248f},  // torrent
    {0.0065f, {8, 0, {269.7442f, 170.0438f, 107.2647f, 47.42632f, 14.48064f, 0.0f, 0.5492338f}}, 609.5088f},  // sand river, rising k4
    {0.0078f, {8, 0, {188.1781f, 118.6254f, 74.82966f, 33.0854f, 10.10194f, 0.0f, 0.4164269f}}, 425.237f},  // sand river, k4 in the mended stretch
    {0.02f, {8, 0, {838.4935f, 528.577f, 333.4297f, 147.4236f, 45.01272f, 0.0f, 1.706641f}}, 1894.643f},  // sand river, falling k4
    {0.02f, {8, 4, {3422.997f, 2157.33f, 1360.247f, 600.8874f, 183.1428f, 0.0f, 6.869225f}}, 7731.473f},  // hot, gentle bed, k4 A below 16
    // clang-format on
};

using Toffaleti = CapacityCall;

// Viscosity (ft2/s) the routine leaves for a water temperature: the fits up to 40 C, above
// that the one it found.
float viscosity(float TF, float before) {
  const double Tc = (TF - 32.0) / 1.8;
  if (Tc <= 10) return static_cast<float>(1.93e-5 * std::exp(-0.03 * Tc));
  if (Tc <= 25) return static_cast<float>(1.41e-5 * std::exp(0.02666 * (10 - Tc)));
  if (Tc <= 40) return static_cast<float>(9.6e-6 * std::exp(0.0207 * (25 - Tc)));
  return before;
}

TEST_F(Toffaleti, CapacitiesAgainstIndependentValues) {
  for (const Case& c : kCases) {
    const Tube& t = kTubes[c.r.state];
    Model& m = tube(t);
    if (c.S0 != 0.0f) m.S0(kSection) = c.S0;
    run(m, 8);
    expect_capacities(m, c.r, 5e-5f);
    EXPECT_NEAR(m.QTISUM, c.total, 5e-5f * c.total) << "state " << c.r.state << " S0 " << c.S0;
    EXPECT_NEAR(m.VISCW, viscosity(t.TEMPW, t.VISCW), 1e-6f * m.VISCW) << "state " << c.r.state;
  }
}

// A section so shallow that the lower zone of the second class lies upside down (R / 11.24
// below 2d) gives that class a negative load: it is clipped to 0, and the printed total,
// taken before the clip, is below the sum of the capacities.
TEST_F(Toffaleti, NegativeClassLoadClippedButCountedInTheTotal) {
  // clang-format off
  // clang-format off
  constexpr Case kShallow = {0.0f, {8, 1, {173.5119f, 0.0f, 3.346753f, 1.461616f, 0.4426738f, 0.0f, 0.01623414f}}, 171.0107f};  // steep gravel, HYDRAD 0.005
  // clang-format on
  // clang-format on
  Model& m = tube(kTubes[kShallow.r.state]);
  m.HYDRAD(kSection) = 0.005f;
  run(m, 8);
  expect_capacities(m, kShallow.r, 5e-5f);
  EXPECT_NEAR(m.QTISUM, kShallow.total, 5e-5f * kShallow.total);
  EXPECT_LT(m.QTISUM, class_sum(m) - 5.0f);
}

// The capacities do not depend on whether the caller had them; the 3.8 cap applies after the
// printed total is formed (the total stays that of the uncapped loads).
TEST_F(Toffaleti, TotalIsTakenBeforeTheRatingCap) {
  const Case& c = kCases[0];
  Model& m = tube(kTubes[0]);
  m.AC(kLink) = 1.0f;
  m.BC(kLink) = 0.0f;  // QR = 1: share 1/7, limit 100/7
  run(m, 8);
  for (int32_t k = 1; k <= kClasses; ++k) {
    const float raw = c.r.qti[k - 1];
    EXPECT_NEAR(m.QTI(k), raw > 100.0f / kClasses ? 1.0f / kClasses : raw, 5e-5f * raw) << k;
  }
  EXPECT_NEAR(m.QTISUM, c.total, 5e-5f * c.total);
}

TEST(ToffaletiFits, CoefficientAPiecesJoin) {
  struct Piece {
    float X;
    double want;
  };
  const Piece pieces[] = {
      {0.2f, 10.195 * std::pow(0.2, -1.4919)}, {0.6f, 37.475 * std::pow(0.6, 0.3862)},
      {0.7f, 239.66 * std::pow(0.7, 5.0195)},  {1.0f, 48.7},
      {2.0f, 24.289 * std::pow(2.0, 2.818)},
  };
  for (const Piece& p : pieces) {
    float Y = 0.0f;
    F109A(p.X, Y);
    EXPECT_NEAR(Y, p.want, 1e-6 * p.want) << p.X;
  }
  // Each bound belongs to the lower piece; the pieces meet within a few parts in ten thousand.
  for (const float bound : {0.5f, 0.67f, 0.728f, 1.28f}) {
    float at = 0.0f, above = 0.0f;
    F109A(bound, at);
    F109A(std::nextafter(bound, 2.0f), above);
    EXPECT_NEAR(above / at, 1.0f, 1.5e-3f) << bound;
  }
}

TEST(ToffaletiFits, FactorK4HasNoGap) {
  struct Piece {
    float X;
    double want;
  };
  const Piece pieces[] = {
      {0.1f, 1.0},
      {0.25f, 1.0},
      {0.3f, 5.1693 * std::pow(0.3, 1.185)},
      {0.34f, 5.1693 * std::pow(0.34, 1.185)},  // the stretch the system's fit left unset
      {0.352f, 5.1693 * std::pow(0.352, 1.185)},
      {0.5f, 0.5 * std::pow(0.5, -1.0522)},
      {3.0f, 0.5 * std::pow(3.0, -1.0522)},
  };
  for (const Piece& p : pieces) {
    float Y = -1.0f;
    F109B(p.X, Y);
    EXPECT_NEAR(Y, p.want, 1e-6 * p.want) << p.X;
  }
  // Continuous where the pieces meet: 1.0 at 0.25, 1.5 at 0.352.
  for (const float bound : {0.25f, 0.325f, 0.352f}) {
    float at = 0.0f, above = 0.0f;
    F109B(bound, at);
    F109B(std::nextafter(bound, 1.0f), above);
    EXPECT_NEAR(above / at, 1.0f, 1e-3f) << bound;
  }
}

// The zone integral (exp(e L) - 1) / e: its limit L at e = 0 with no jump beside it, and
// finite values for the large exponents of a gentle slope.
TEST(ToffaletiFits, ZoneSpan) {
  const float L = std::log(4.496f);
  EXPECT_EQ(toffaleti_zone_span(0.0f, L), L);
  EXPECT_NEAR(toffaleti_zone_span(1e-6f, L), L, 1e-5f);
  EXPECT_NEAR(toffaleti_zone_span(-1e-6f, L), L, 1e-5f);
  EXPECT_NEAR(toffaleti_zone_span(0.7f, L), (std::pow(4.496, 0.7) - 1) / 0.7, 1e-6);
  EXPECT_NEAR(toffaleti_zone_span(-2.5f, -L), (std::pow(4.496, 2.5) - 1) / -2.5, 1e-4);
  EXPECT_NEAR(toffaleti_zone_span(-1e4f, L), 1e-4f, 1e-9f);  // the power itself underflows
  EXPECT_TRUE(std::isinf(toffaleti_zone_span(1e4f, L)));     // its reciprocal is then 0
}

}  // namespace
}  // namespace corvala::testing
