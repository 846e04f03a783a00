// The common frame of the pier-scour methods: the method table, the projected width and the
// angle, depth and critical-velocity factors, the store-and-report step, Laursen's (1962)
// method against values worked out independently (data/pier_reference.py), and tube, pier
// and bed values that would divide by zero or give NaN in any method.
#include "sediment/formulas/pier_scour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "input/errwar.h"
#include "sediment/formulas/pier_fixture.h"
#include "textio/record.h"

namespace corvala {
namespace {

using namespace pier_test;

constexpr Row kLaursen[] = {
    {1, 0, 0, 0, 0, 3.41845963f},   {1, 0, 1, 1, 1, 4.01086454f},   {1, 0, 2, 2, 0, 1.38181383f},
    {1, 0, 3, 3, 1, 2.44856811f},   {1, 1, 0, 3, 1, 0.0426502139f}, {1, 1, 1, 2, 0, 0.0534687436f},
    {1, 1, 2, 1, 1, 0.0227586479f}, {1, 1, 3, 0, 0, 0.0226237523f},
};

class PierFrame : public PierCall {};

TEST_F(PierFrame, MethodTableReachesNineteenDistinctRoutines) {
  std::set<PierFormula> seen;
  for (int32_t code = 1; code <= kPierCodes; ++code) {
    ASSERT_NE(pier_formula(code), nullptr) << code;
    seen.insert(pier_formula(code));
  }
  EXPECT_EQ(seen.size(), 19u);
  EXPECT_EQ(pier_formula(1), &LAURSEN1962);
  for (const int32_t code : {0, -1, 20, 99}) EXPECT_EQ(pier_formula(code), nullptr) << code;
}

TEST_F(PierFrame, ProjectedWidthAndAngleFactor) {
  struct Case {
    double b, L, ang;
    float Dp, Kt;
  };
  const double d = 3.1415925 / 180.0;
  const Case cases[] = {
      // a circular pier (b = L) has no angle factor at any angle
      {2.0, 2.0, 30.0, static_cast<float>(2.0 * std::cos(30 * d) + 2.0 * std::sin(30 * d)), 1.0f},
      // a long pier head on
      {1.5, 6.0, 0.0, 1.5f, 1.0f},
      // L / Dp = 14.8 is held at 12
      {1.0, 20.0, 1.0, static_cast<float>(std::cos(d) + 20.0 * std::sin(d)),
       static_cast<float>(std::cos(d) + 12.0 * std::sin(d))},
      // L / Dp = 2.38 as it stands
      {1.5, 6.0, 10.0, static_cast<float>(1.5 * std::cos(10 * d) + 6.0 * std::sin(10 * d)),
       static_cast<float>(std::cos(10 * d) + 6.0 /
                                                 (1.5 * std::cos(10 * d) + 6.0 * std::sin(10 * d)) *
                                                 std::sin(10 * d))},
  };
  for (const Case& c : cases) {
    pier::Tube t{};
    t.b = c.b;
    t.L = c.L;
    t.a = static_cast<float>(c.ang / 180.0 * static_cast<double>(3.1415925f));
    const float Dp = pier::projected_width(t);
    EXPECT_NEAR(Dp, c.Dp, 1e-6f * c.Dp) << c.ang;
    EXPECT_NEAR(pier::angle_factor(t, Dp), c.Kt, 1e-6f * c.Kt) << c.ang;
  }
}

TEST_F(PierFrame, DepthFactorRanges) {
  struct Case {
    float y;
    double b;
    float Ky;
  };
  const Case cases[] = {
      {2.6f, 1.0, 1.0f},  // exactly 2.6: the full factor
      {5.0f, 1.0, 1.0f},
      {2.5f, 1.0, static_cast<float>(0.78 * std::pow(2.5, 0.255))},
      {0.5f, 2.0, static_cast<float>(0.78 * std::pow(0.25, 0.255))},
  };
  for (const Case& c : cases) {
    pier::Tube t{};
    t.y = c.y;
    t.b = c.b;
    EXPECT_NEAR(pier::depth_factor(t), c.Ky, 2e-6f) << c.y / c.b;
  }
}

TEST_F(PierFrame, CriticalVelocityBranchesAndViscosityDefault) {
  const auto yang = [](double re) { return 2.5 / (std::log10(re) - 0.06) + 0.66; };
  struct Case {
    float re, phi;
  };
  const Case cases[] = {
      {70.0f, static_cast<float>(yang(70.0))},  // the ends belong to the logarithmic branch
      {1.5f, static_cast<float>(yang(1.5))},
      {10.0f, static_cast<float>(yang(10.0))},
      {std::nextafter(70.0f, 100.0f), 2.05f},
      {std::nextafter(1.5f, 0.0f), 2.05f},
      {0.0f, 2.05f},
  };
  for (const Case& c : cases) EXPECT_NEAR(pier::critical_phi(c.re), c.phi, 2e-6f) << c.re;

  // Re* = u* d50 / (nu 304.8) with u* = sqrt(32.175 h S), in the deck's velocity unit.
  Model& m = call(0, 0, 0, 1);
  pier::grain_sizes(m, kI);
  const double us = std::sqrt(32.175 * 6.0 * 0.001);
  const double re = us * m.D50(kI) / (1.08e-5 * 304.8);
  ASSERT_GT(re, 1.5);
  ASSERT_LT(re, 70.0);
  EXPECT_NEAR(pier::critical_velocity(m, kI, kJ, true), yang(re) * 0.3048, 1e-5);

  // A viscosity of 0 becomes 1e-6 for the members that default it, and stays for the rest.
  m.VISCW = 0.0f;
  const float without = pier::critical_velocity(m, kI, kJ, false);
  EXPECT_EQ(m.VISCW, 0.0f);
  EXPECT_FLOAT_EQ(without, 2.05f * 0.3048f);  // Re* infinite
  const float with = pier::critical_velocity(m, kI, kJ, true);
  EXPECT_EQ(m.VISCW, 1e-6f);
  EXPECT_NEAR(with, yang(us * m.D50(kI) / (1e-6 * 304.8)) * 0.3048, 1e-5);  // Re* = 61
  // A negative slope gives no shear velocity: no usable critical velocity.
  m.SFAVEST(kI, kJ) = -0.001f;
  EXPECT_EQ(pier::critical_velocity(m, kI, kJ, true), 0.0f);
}

TEST_F(PierFrame, LaursenAgainstIndependentValues) {
  for (const Row& r : kLaursen) {
    Model& m = call(r.deck, r.tube, r.pier, r.bed);
    run(m, r.code);
    expect_depth(m.YSE(kI), r.yse,
                 "deck " + std::to_string(r.deck) + " tube " + std::to_string(r.tube));
    // One "Dp=" record, 1 to 20 Newton records, the report record last.
    EXPECT_EQ(count("Dp="), 1);
    const int steps = count("iterf=");
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, 20);
    EXPECT_EQ(lines(kEchoLog).back().substr(0, 31), "3.Bridge scouring-depth  ys(m)=");
    SetUp();
  }
}

TEST_F(PierFrame, LaursenSolvesItsRelation) {
  // With K1 = 1 and b = L the stored depth times NSCDIV is the root of
  // 5.5 ys/y (1 + ys/11.5y)^1.7 = 1 + Dp/y to the Newton tolerance.
  Model& m = call(1, 0, 1, 0);
  m.FKS11(kRecord) = 1.0;
  m.NSCDIV = 1;
  run(m, 1);
  const double y = 6.0,
               Dp = 2.0 * std::cos(30 * 3.1415925 / 180) + 2.0 * std::sin(30 * 3.1415925 / 180);
  const double ys = m.YSE(kI);
  const double f = 5.5 * ys / y * std::pow(1 + ys / 11.5 / y, 1.7) - 1 - Dp / y;
  EXPECT_NEAR(f, 0.0, 1e-5);
}

TEST_F(PierFrame, ReportRecordAndScourDivisor) {
  struct Case {
    int32_t deck;
    int32_t nscdiv;
    double b;
    float yse;
    const char* record;
  };
  // Chitale: 5 b in the deck's unit, divided by NSCDIV and by UFAC.
  const Case cases[] = {
      {1, 1, 2.0, 10.0f, "3.Bridge scouring-depth  ys(m)= 0.10000E+02"},
      {1, 48, 2.4, 0.25f, "3.Bridge scouring-depth  ys(m)= 0.25000E+00"},  // a 0 on the deck
      {0, 4, 2.0, 2.5f / 0.3048f, "3.Bridge scouring-depth  ys(m)= 0.25000E+01"},
  };
  for (const Case& c : cases) {
    Model& m = call(c.deck, 0, 0, 0);
    m.NSCDIV = c.nscdiv;
    m.WIDTH_BRIDGE(kRecord) = c.b;
    run(m, 13);
    EXPECT_FLOAT_EQ(m.YSE(kI), c.yse);
    ASSERT_EQ(lines(kEchoLog).size(), 1u);
    EXPECT_EQ(lines(kEchoLog)[0], c.record);
    EXPECT_EQ(textio::format_record("(A31,E12.5)",
                                    "3.Bridge scouring-depth  ys(m)=", m.UFAC * m.YSE(kI))[0],
              c.record);
    SetUp();
  }
}

TEST_F(PierFrame, NegativeDepthStoredAsZeroWithWarning) {
  Model& m = call(1, 0, 0, 0);
  pier::store_and_report(m, kI, -0.5f);
  EXPECT_EQ(m.YSE(kI), 0.0f);
  EXPECT_EQ(m.NWARN, 1);
  ASSERT_EQ(lines(kMainListing).size(), 1u);
  EXPECT_NE(lines(kMainListing)[0].find("WARNING NO. 79 IT= 17 ID1=    8 ID2=    2"),
            std::string::npos)
      << lines(kMainListing)[0];
  EXPECT_EQ(lines(kEchoLog).back(), "3.Bridge scouring-depth  ys(m)= 0.00000E+00");
  // Again at the same section: counted, and listed with the count as the run ends.
  pier::store_and_report(m, kI, std::nanf(""));
  EXPECT_EQ(m.YSE(kI), 0.0f);
  EXPECT_EQ(m.NWARN, 1);
  report_repeats(m);
  ASSERT_EQ(lines(kMainListing).size(), 2u);
  EXPECT_NE(lines(kMainListing)[1].find("WARNING NO.  1 IT= 17 ID1=   79 ID2=    1 PARAM=     1.0"),
            std::string::npos)
      << lines(kMainListing)[1];
}

// Tube, pier and bed values that would divide by zero or take a fractional power of a
// non-positive number: every method stores a finite depth of at least 0; a method that
// reads the value stores 0 and names it in a warning.
TEST_F(PierFrame, UnusableInputsGiveNoScour) {
  enum What { Depth, Velocity, Width, Grain, Slope };
  struct Case {
    What what;
    int warning;
    std::set<int32_t> readers;  // the codes that read the value
  };
  const Case cases[] = {
      {Depth, 75, {1, 3, 4, 7, 8, 9, 10, 11, 12, 14, 15, 17, 18, 19}},
      {Velocity, 76, {5, 6, 7, 8, 9, 11, 15, 17, 18, 19}},
      {Width, 77, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {Grain, 78, {11, 14, 15, 19}},
      // a negative slope leaves no critical velocity (76), or is named itself (78)
      {Slope, 0, {7, 8, 9, 10, 15, 18, 19}},
  };
  for (const Case& c : cases) {
    for (int32_t code = 1; code <= kPierCodes; ++code) {
      for (const float bad : {0.0f, -1.0f}) {
        SetUp();
        Model& m = call(0, 0, 3, 1);
        m.DIA(kN, kLink) = 3.0f / 0.3048f;
        m.XX(kN, kLink) = 1.0f;
        switch (c.what) {
          case Depth:
            m.HYDRAST(kI, kJ) = bad;
            break;
          case Velocity:
            m.VELST(kI, kJ) = bad;
            break;
          case Width:
            m.WIDTH_BRIDGE(kRecord) = bad;
            m.DIA(kN, kLink) = bad;
            break;
          case Grain:
            for (int32_t k = 1; k <= m.NFRAC + 1; ++k) m.DS(k) = bad == 0.0f ? 0.0f : -m.DS(k);
            break;
          case Slope:
            m.SFAVEST(kI, kJ) = bad == 0.0f ? -1e-3f : bad;
            break;
        }
        run(m, code);
        const std::string what = "code " + std::to_string(code) + " case " +
                                 std::to_string(c.what) + " value " + std::to_string(bad);
        EXPECT_TRUE(std::isfinite(m.YSE(kI))) << what;
        EXPECT_GE(m.YSE(kI), 0.0f) << what;
        EXPECT_EQ(lines(kEchoLog).back().substr(0, 31), "3.Bridge scouring-depth  ys(m)=") << what;
        if (!c.readers.count(code)) continue;
        EXPECT_EQ(m.YSE(kI), 0.0f) << what;
        ASSERT_EQ(m.NWARN, 1) << what;
        const std::string warning = lines(kMainListing).at(0);
        if (c.warning != 0) {
          EXPECT_NE(warning.find("WARNING NO. " + std::to_string(c.warning)), std::string::npos)
              << what << ": " << warning;
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvala
