// Yang's capacities (codes 1, 14 and 22) against values worked out independently
// (data/transport_reference.py), and the critical relation near its pole.
#include "sediment/formulas/yang1973_1984.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "sediment/formulas/formula_fixture.h"

namespace corvala {
namespace {

using testing::reference_tubes::kReferenceStates;

// Sand and gravel sets (2 mm is gravel), Re* above and below 70 and below 1.2, classes at or
// below the critical power.
constexpr testing::Reference kExpected[] = {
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

class Yang : public testing::reference_tubes::TubeFixture {};

TEST_F(Yang, CapacitiesAgainstIndependentValues) { expect_table(kExpected, 2e-5f); }

// log10(w d / nu) of every class is kept between calls: a second call gives, bit for bit, what
// a first call on its own inputs gives, whichever input moved in between.
TEST_F(Yang, KeptSizeLogarithmsFollowViscosityTemperatureAndSizes) {
  const struct {
    const char* what;
    void (*change)(Model&);
  } cases[] = {
      {"nothing", [](Model&) {}},
      {"viscosity", [](Model& m) { m.VISCW = 1.2e-5f; }},
      {"temperature", [](Model& m) { m.TEMPW = 50.0f; }},
      {"class size", [](Model& m) { m.DX(3) = 0.3f; }},
      {"class count", [](Model& m) { m.NFRAC = 5; }},
      {"tube", [](Model& m) { m.RTUBE = 6.0f, m.VTUBE = 3.5f; }},
  };
  for (const int32_t code : {1, 14, 22}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Model& want = tube(kReferenceStates[0]);
      c.change(want);
      run(want, code);
      float qti[6];
      for (int32_t k = 1; k <= 6; ++k) qti[k - 1] = want.QTI(k);
      Model& m = tube(kReferenceStates[0]);
      run(m, code);
      c.change(m);
      run(m, code);
      for (int32_t k = 1; k <= m.NFRAC; ++k)
        EXPECT_EQ(m.QTI(k), qti[k - 1]) << "code " << code << " class " << k;
    }
  }
}

// Fine grains put Yang's critical relation near its pole (Re* = 1.148); capacities stay
// finite and non-negative whatever the viscosity, even without the rating cap.
TEST_F(Yang, FiniteAcrossTheCriticalPole) {
  for (float nu = 2e-6f; nu < 2e-4f; nu *= 1.01f) {
    Model& m = tube(kReferenceStates[3], Release::v36);
    m.VISCW = nu;
    run(m, &YANG1973_1984);
    for (int32_t k = 1; k <= 6; ++k) {
      ASSERT_TRUE(std::isfinite(m.QTI(k)) && m.QTI(k) >= 0.0f) << "nu " << nu << " class " << k;
    }
  }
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
