// Wu, Wang and Jia's bed and total load against values worked out independently
// (data/wu2000_bed_reference.py), the hiding-exposure factor and form factor at their limits,
// and tubes that move nothing.
#include "sediment/formulas/wu2000_bed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala::testing {
namespace {

using namespace bed_load_tubes;

// Form factors below 1 and (mountain torrent: section roughness under the grains') equal to 1;
// stress ratios on both sides of 1.
constexpr Reference kReference[] = {
    {20, 0, {32.67606f, 83.6421f, 152.5141f, 177.7396f, 267.9996f, 222.8778f, 195.0095f, 139.932f}},
    {20, 1, {0.1403339f, 0.3180693f, 0.4736812f, 0.3860024f, 0.2866977f, 0.03332977f, 0.0f, 0.0f}},
    {20,
     2,
     {31665.95f, 82264.38f, 153442.4f, 185163.6f, 294459.9f, 265385.7f, 261731.3f, 223940.1f}},
    {20, 3, {1.136706f, 2.729523f, 4.491595f, 4.416215f, 4.961456f, 2.369782f, 0.5638764f, 0.0f}},
    {12,
     0,
     {320.6346f, 269.7415f, 274.3202f, 245.2972f, 329.7106f, 258.1262f, 219.7893f, 156.2217f}},
    {12,
     1,
     {0.4679449f, 0.5340656f, 0.6111383f, 0.4543357f, 0.3361972f, 0.05100678f, 0.004106282f, 0.0f}},
    {12,
     2,
     {69173.88f, 104627.7f, 167090.4f, 192335.1f, 300743.3f, 268984.8f, 264322.7f, 225714.4f}},
    {12,
     3,
     {5.953797f, 6.321681f, 7.070312f, 5.917312f, 6.291057f, 3.068825f, 0.9758919f, 0.199262f}},
};

class WuWangJia : public BedLoadTube {};

TEST_F(WuWangJia, CapacitiesAgainstIndependentValues) { expect_table(kReference, 2e-5f); }

// One class: exposure equals hiding, the factor is 1. A section roughness of 0 leaves the
// form factor at 1.
TEST_F(WuWangJia, OneClassAndNoSectionRoughness) {
  Model& m = tube(kTubes[0]);
  m.NFRAC = 1;
  m.FB(1) = 1.0f;
  m.RN(kSection, 1) = 0.0f;
  run(m, 20);
  const double tau0 = 62.4 * 4.0 * double(4e-3f);
  const double d = m.DD(1);  // ft
  const double p = 0.0053 * std::pow(tau0 / (0.03 * 1.65 * 62.4 * d) - 1.0, 2.2);
  // Einstein's scale, the volume of grains weighed at 2.65 x 62.4 lb/ft3, in short tons a day.
  const double want = 86400.0 * 2.65 * 62.4 / 2000.0 * 20.0 * p * std::sqrt(53.088753 * d * d * d);
  EXPECT_NEAR(m.QTI(1), want, 1e-4 * want);
}

TEST_F(WuWangJia, TotalIsBedLoadInStillWater) {
  Model& m = tube(kTubes[0]);
  m.VTUBE = 0.0f;
  run(m, 12);
  for (int32_t k = 1; k <= kClasses; ++k) {
    const float want = kReference[0].qti[k - 1];
    EXPECT_NEAR(m.QTI(k), want, 1e-4f * want) << k;
  }
}

TEST_F(WuWangJia, TubesThatMoveNothing) {
  struct Case {
    const char* what;
    float Q1, S;
    bool bare;  // no fraction in any class
  };
  const Case cases[] = {
      {"no discharge", 0.0f, 4e-3f, false},
      {"no slope", 400.0f, 0.0f, false},
      {"bare bed", 400.0f, 4e-3f, true},
  };
  for (const Case& c : cases) {
    for (const int32_t code : {20, 12}) {
      Model& m = tube(kTubes[0]);
      m.Q1(kSection) = c.Q1;
      m.SFTUBE = c.S;
      if (c.bare) {
        for (int32_t k = 1; k <= kClasses; ++k) m.FB(k) = 0.0f;
      }
      run(m, code);
      expect_nothing(m, c.what);
    }
  }
}

}  // namespace
}  // namespace corvala::testing
