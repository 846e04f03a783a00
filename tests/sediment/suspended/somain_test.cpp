// Mixing and bed-exchange coefficients of a section: the mixing coefficients from the mean
// tube shear velocity, van Rijn's coefficients against values worked out independently
// (data/source_check.py), the process options with bed exchange, and tubes that would give
// coefficients without a finite value.
#include "sediment/suspended/somain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "hydraulics/section/dist.h"
#include "state/file_units.h"
#include "support/model_fixture.h"
#include "textio/units.h"

namespace corvala {
namespace {

class Somain : public testing::SharedModel {
 protected:
  // Link 1 of five sections held in the working arrays; working section 2 (network section 4)
  // with one class of 0.001 ft, the whole bed; water at 68 F; a one-day step.
  Model& section(int32_t tubes) {
    Model& m = fresh(Release::v38);
    m.io = &units_.io;
    units_.io.open_memory(kMainListing);
    m.CURLINK = 1;
    m.II(1) = m.NSECW = 5;
    m.LNKNAM(1) = 1;
    m.nstube = tubes;
    m.NFRAC = 1;
    m.DD(1) = 0.001f;
    m.DS(1) = 0.25f;
    m.DS(2) = 0.375f;
    m.PN(2, 1) = 1.0f;
    m.SGRAV = 2.65f;
    m.TEMPF = 68.0f;
    m.DT = 1.0f;
    m.SPU = 86400.0f;
    for (int32_t t = 1; t <= tubes; ++t) {
      m.HYDRAST(2, t) = 3.0f;
      m.SFAVEST(2, t) = 2e-4f;
      m.VELST(2, t) = 3.0f;
      m.AREAST(2, t) = 300.0f;
    }
    return m;
  }
  testing::MemoryUnits units_;
};

// Two tubes of radius 2 and 4 ft, slopes 1e-4 and 3e-4: h = 3 ft, S = 2e-4, u* = 0.138996 ft/s,
// FX = 5.93 h u* = 2.47275 and FZ = 0.23 h u* = 0.0959075 ft2/s.
TEST_F(Somain, MixingFromTheMeanTubeShearVelocity) {
  for (int32_t idisp : {1, 0}) {
    SCOPED_TRACE(idisp);
    Model& m = section(2);
    m.IDISP = idisp;
    m.HYDRAST(2, 1) = 2.0f, m.HYDRAST(2, 2) = 4.0f;
    m.SFAVEST(2, 1) = 1e-4f, m.SFAVEST(2, 2) = 3e-4f;
    m.FX(4, 1) = m.FZ(4, 1) = 9.0f;  // as given with the section data
    SOMAIN(m, 2, 1);
    EXPECT_NEAR(m.FX(4, 1), idisp == 1 ? 2.47275f : 9.0f, 2e-5f);
    EXPECT_NEAR(m.FZ(4, 1), idisp == 1 ? 0.0959075f : 9.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m.DTSUB, 86400.0f);
  }
}

// h = 3 ft, V = 3 ft/s, S = 2e-4, d = 0.001 ft at 20 C: D* = 7.6929, T = 7.1293, the
// reference level 0.01 h = 0.03 ft (above 3 d = 0.003 ft): CE = 0.0051607, CD = 3.73461; ACOF
// and BCOF per second over a width A / R = 100 ft, the same whatever the step.
TEST_F(Somain, VanRijnCoefficientsAgainstIndependentValues) {
  for (int32_t iproc : {4, 7, 9, 10, 12, 13, 14, 15, 1, 2, 3, 5, 6, 8, 11}) {
    SCOPED_TRACE(iproc);
    Model& m = section(3);
    m.IPROC = iproc;
    m.ACOF(4, 1, 1, 3) = m.BCOF(4, 1, 1, 3) = -5.0f;
    SOMAIN(m, 2, 1);
    EXPECT_NEAR(m.FV(1), 0.1341612f, 1e-6f);
    EXPECT_NEAR(m.CE(1), 0.005160722f, 2e-7f);
    EXPECT_NEAR(m.CD(1), 3.734614f, 2e-5f);
    const bool exchange = iproc == 4 || iproc == 7 || (iproc >= 9 && iproc != 11);
    EXPECT_NEAR(m.ACOF(4, 1, 1, 3), exchange ? 0.06923684f : -5.0f, 1e-7f);
    EXPECT_NEAR(m.BCOF(4, 1, 1, 3), exchange ? 50.10402f : -5.0f, 5e-4f);
    // The shared tube values are in feet again.
    EXPECT_FLOAT_EQ(m.RTUBE, 3.0f);
    EXPECT_FLOAT_EQ(m.VTUBE, 3.0f);
    EXPECT_FLOAT_EQ(m.WTUBE, 100.0f);
    EXPECT_NEAR(m.D50(2), 0.001f, 1e-9f);
    EXPECT_NEAR(m.VISCW, 1.41e-5f * std::exp(-0.2666f), 1e-10f);
  }
}

// SOMAIN gives, bit for bit, what SOURCE gives for its tubes taken in turn, also where no fit
// sets the viscosity (10 C exactly, above 40 C): the value held then stays as it was, even one
// that a conversion to SI units and back would move.
TEST_F(Somain, SectionPartTakenOnceAsSourceTubeByTube) {
  float drifting = 1.0e-5f;
  while ((0.092903f * drifting) / 0.092903f == drifting) drifting = std::nextafter(drifting, 1.0f);
  auto setup = [&](float tempf) -> Model& {
    Model& m = section(3);
    m.IPROC = 4;
    m.TEMPF = tempf;
    m.VISCW = drifting;
    m.NFRAC = 2;
    m.DD(2) = 2e-5f;
    m.DS(3) = 0.5f;
    m.PN(2, 1) = 0.6f;
    m.PN(2, 2) = 0.4f;
    for (int32_t t = 1; t <= 3; ++t) {
      m.HYDRAST(2, t) = 1.0f + static_cast<float>(t);
      m.VELST(2, t) = 0.5f * static_cast<float>(t);
      m.SFAVEST(2, t) = 1e-4f * static_cast<float>(t);
    }
    return m;
  };
  for (float tempf : {68.0f, 50.0f, 110.0f, 40.0f}) {
    SCOPED_TRACE(tempf);
    Model& r = setup(tempf);
    float want[3][2][4];  // tube, class: CE, CD, FV, VISCW after the tube
    float d50 = 0.0f;
    for (int32_t t = 1; t <= 3; ++t) {
      r.VTUBE = r.VELST(2, t);
      r.RTUBE = r.HYDRAST(2, t);
      r.SFTUBE = r.SFAVEST(2, t);
      SOURCE(r, 2);
      for (int32_t k = 1; k <= 2; ++k) {
        want[t - 1][k - 1][0] = r.CE(k) * 100.0f * r.FV(k);
        want[t - 1][k - 1][1] = r.CD(k) * 100.0f * r.FV(k);
        want[t - 1][k - 1][2] = r.FV(k);
        want[t - 1][k - 1][3] = r.VISCW;
      }
      d50 = r.D50(2);
    }
    Model& m = setup(tempf);
    for (int32_t t = 1; t <= 3; ++t) m.AREAST(2, t) = 100.0f * m.HYDRAST(2, t);
    SOMAIN(m, 2, 1);
    for (int32_t t = 1; t <= 3; ++t) {
      for (int32_t k = 1; k <= 2; ++k) {
        EXPECT_EQ(m.ACOF(4, 1, k, t), want[t - 1][k - 1][0]) << t << ' ' << k;
        EXPECT_EQ(m.BCOF(4, 1, k, t), want[t - 1][k - 1][1]) << t << ' ' << k;
      }
    }
    for (int32_t k = 1; k <= 2; ++k) EXPECT_EQ(m.FV(k), want[2][k - 1][2]);
    EXPECT_EQ(m.VISCW, want[2][0][3]);
    if (tempf == 50.0f || tempf == 110.0f) {
      EXPECT_EQ(m.VISCW, drifting);
    }
    EXPECT_EQ(m.D50(2), d50);
  }
}

// The deposition logarithms of a tube are kept from one call to the next: a second call gives,
// bit for bit, what a first call on the same inputs gives, whichever input moved in between.
TEST_F(Somain, KeptLogarithmsFollowEveryInputTheyDependOn) {
  auto setup = [&](Model& m) {
    m.IPROC = 4;
    m.NFRAC = 2;
    m.DD(2) = 2e-5f;
    m.DS(3) = 0.5f;
    m.PN(2, 1) = 0.6f;
    m.PN(2, 2) = 0.4f;
    m.PN(3, 1) = 0.3f;
    m.PN(3, 2) = 0.7f;
    for (int32_t J : {2, 3})
      for (int32_t t = 1; t <= 3; ++t) {
        m.HYDRAST(J, t) = 1.0f + static_cast<float>(t);
        m.VELST(J, t) = 0.5f * static_cast<float>(t);
        m.SFAVEST(J, t) = 1e-4f * static_cast<float>(t);
        m.AREAST(J, t) = 100.0f * m.HYDRAST(J, t);
      }
  };
  const struct {
    const char* what;
    void (*change)(Model&);
  } cases[] = {
      {"nothing", [](Model&) {}},
      {"radius of tube 2", [](Model& m) { m.HYDRAST(2, 2) = 2.5f; }},
      {"slope of tube 3", [](Model& m) { m.SFAVEST(2, 3) = 5e-4f; }},
      {"velocity of tube 1", [](Model& m) { m.VELST(2, 1) = 0.7f; }},
      {"composition", [](Model& m) { m.PN(2, 1) = 0.5f, m.PN(2, 2) = 0.5f; }},
      {"temperature", [](Model& m) { m.TEMPF = 59.0f; }},
      {"class size", [](Model& m) { m.DD(2) = 3e-5f; }},
      {"class count", [](Model& m) { m.NFRAC = 1; }},
      {"tube count", [](Model& m) { m.nstube = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Model& want = section(3);
    setup(want);
    c.change(want);
    SOMAIN(want, 2, 1);
    const float CD1 = want.CD(1);
    float acof[2][3], bcof[2][3];
    for (int32_t k = 1; k <= 2; ++k)
      for (int32_t t = 1; t <= 3; ++t) {
        acof[k - 1][t - 1] = want.ACOF(4, 1, k, t);
        bcof[k - 1][t - 1] = want.BCOF(4, 1, k, t);
      }
    Model& m = section(3);
    setup(m);
    SOMAIN(m, 3, 1);  // another section's logarithms where section 2's will be
    SOMAIN(m, 2, 1);
    c.change(m);
    for (int32_t t = 1; t <= 3; ++t)
      for (int32_t k = 1; k <= 2; ++k) m.ACOF(4, 1, k, t) = m.BCOF(4, 1, k, t) = -1.0f;
    SOMAIN(m, 2, 1);
    EXPECT_EQ(m.CD(1), CD1);
    for (int32_t k = 1; k <= m.NFRAC; ++k)
      for (int32_t t = 1; t <= m.nstube; ++t) {
        EXPECT_EQ(m.ACOF(4, 1, k, t), acof[k - 1][t - 1]) << k << ' ' << t;
        EXPECT_EQ(m.BCOF(4, 1, k, t), bcof[k - 1][t - 1]) << k << ' ' << t;
      }
  }
}

// After the routing of a link only what SOMAIN leaves for later readers is kept: DTSUB, the
// grain sizes of every section, the viscosity and fall velocities, the console lines and
// warning 12 are as SOMAIN over every section leaves them, also where a tube has no shear
// velocity or a bed composition gives coefficients without a finite value.
TEST_F(Somain, WithoutCoefficientsLeavesWhatSomainLeaves) {
  // Tube 1 of working section 2 given a radius of `share` times the section's d90, where the
  // Chezy factor of the grain roughness, 18 log10(4 R / d90), comes near zero or is zero.
  static constexpr auto tube_radius = [](Model& m, float share) {
    float d90 = 0.0f;
    DIST(m, d90, 2);
    m.HYDRAST(2, 1) = share * d90;
    m.AREAST(2, 1) = 100.0f * m.HYDRAST(2, 1);
  };
  struct Values {  // compared bit for bit
    float DTSUB, TEMPW, VISCW, D16S, D84S;
    float FV[2], D50[3], D95[3], D50M[3], D84[3], D90M[3];
  };
  struct Outcome {
    Values v;
    int32_t NWARN;
    std::string listing, console;
  };
  const struct {
    const char* what;
    int32_t iproc;
    float tempf;
    void (*change)(Model&);
    int32_t warnings;  // what SOMAIN gives: warnings and console lines
    size_t lines;
  } cases[] = {
      {"every tube flowing", 4, 68.0f, [](Model&) {}, 0, 0},
      {"no fit at 10 C", 13, 50.0f, [](Model&) {}, 0, 0},
      {"a tube without slope", 4, 68.0f, [](Model& m) { m.SFAVEST(3, 2) = 0.0f; }, 1, 2},
      {"without slope, no exchange", 1, 68.0f, [](Model& m) { m.SFAVEST(3, 2) = 0.0f; }, 0, 2},
      {"a dry tube", 15, 68.0f, [](Model& m) { m.HYDRAST(2, 1) = m.AREAST(2, 1) = 0.0f; }, 1, 2},
      {"a composition not finite", 4, 68.0f, [](Model& m) { m.PN(2, 2) = std::nanf(""); }, 1, 0},
      {"a class without size", 4, 68.0f, [](Model& m) { m.DD(1) = 0.0f; }, 0, 0},
      {"a radius of a quarter of the d90", 4, 68.0f, [](Model& m) { tube_radius(m, 0.25f); }, 1, 0},
      {"a tube of extreme velocity", 4, 68.0f, [](Model& m) { m.VELST(2, 3) = 1e18f; }, 1, 0},
      {"a radius near a quarter of the d90", 15, 68.0f, [](Model& m) { tube_radius(m, 0.3f); }, 0,
       0},
  };
  auto run = [&](const auto& c, bool whole) {
    Model& m = section(3);
    units_.console.str("");
    m.IPROC = c.iproc;
    m.TEMPF = c.tempf;
    m.VISCW = 1.2e-5f;
    m.DTSUB = -1.0f;
    m.NFRAC = 2;
    m.DD(2) = 2e-5f;
    m.DS(3) = 0.5f;
    for (int32_t J = 1; J <= 3; ++J) {
      m.PN(J, 1) = 0.2f * static_cast<float>(J);
      m.PN(J, 2) = 1.0f - m.PN(J, 1);
      for (int32_t t = 1; t <= 3; ++t) {
        m.HYDRAST(J, t) = 1.0f + static_cast<float>(t + J);
        m.VELST(J, t) = 0.5f * static_cast<float>(t);
        m.SFAVEST(J, t) = 1e-4f * static_cast<float>(t);
        m.AREAST(J, t) = 100.0f * m.HYDRAST(J, t);
      }
    }
    c.change(m);
    if (whole) {
      for (int32_t J = 1; J <= 3; ++J) SOMAIN(m, J, 1);
    } else {
      somain_without_coefficients(m, 3, 1);
    }
    Outcome o{{m.DTSUB, m.TEMPW, m.VISCW, m.D16S, m.D84S, {m.FV(1), m.FV(2)}, {}, {}, {}, {}, {}},
              m.NWARN,
              units_.io.output(kMainListing),
              units_.console.str()};
    for (int32_t J = 1; J <= 3; ++J) {
      const int32_t n = 5 - J + 1;
      o.v.D50[J - 1] = m.D50(J), o.v.D95[J - 1] = m.D95(J), o.v.D50M[J - 1] = m.D50M(n, 1);
      o.v.D84[J - 1] = m.D84(n, 1), o.v.D90M[J - 1] = m.D90M(n, 1);
    }
    return o;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome want = run(c, true);
    const Outcome got = run(c, false);
    EXPECT_EQ(want.NWARN, c.warnings);
    EXPECT_EQ(std::count(want.console.begin(), want.console.end(), '\n'), c.lines);
    EXPECT_EQ(std::memcmp(&got.v, &want.v, sizeof(Values)), 0);
    EXPECT_EQ(got.NWARN, want.NWARN);
    EXPECT_EQ(got.listing, want.listing);
    EXPECT_EQ(got.console, want.console);
  }
}

// The pieces of the Shields curve meet at D* = 4, 10, 20, 150, each end taking the lower piece.
TEST_F(Somain, ShieldsCurvePieces) {
  const struct {
    float Dstar, theta;
  } cases[] = {{4.0f, 0.06f},
               {10.0f, 0.14f / std::pow(10.0f, 0.64f)},
               {20.0f, 0.04f / std::pow(20.0f, 0.1f)},
               {150.0f, 0.013f * std::pow(150.0f, 0.29f)},
               {151.0f, 0.055f},
               {1.0f, 0.24f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(critical_shields(c.Dstar), c.theta) << c.Dstar;
}

// Six classes, each with its own size, fall velocity and fraction (one of them negative): every
// class takes the coefficients of its own values, CE in proportion to D PN times its transport
// stage over its own threshold of motion raised to 1.5 (van Rijn's critical Shields number of
// its own size), CD from the logarithm of its own fall velocity whatever its share of the bed,
// the rates CE W FV and CD W FV; a coefficient below zero is 0, a rate without a finite value (a
// class whose size overflows them) is 0 and reported once, and nothing past the last class is
// written.
TEST_F(Somain, EveryClassTakesItsOwnValues) {
  constexpr int32_t kClasses = 6;
  constexpr float kUntouched = -7.0f;
  const float fraction[kClasses] = {0.1f, 0.2f, -0.05f, 0.3f, 0.25f, 0.2f};
  for (bool not_finite : {false, true}) {
    SCOPED_TRACE(not_finite);
    Model& m = section(2);
    m.IPROC = 4;
    m.NFRAC = kClasses;
    for (int32_t k = 1; k <= kClasses + 1; ++k) {
      m.DS(k) = 0.1f * static_cast<float>(k);
      m.DD(k) = 0.0002f * static_cast<float>(k * k);
      m.CE(k) = m.CD(k) = kUntouched;
      m.ACOF(4, 1, k, 2) = m.BCOF(4, 1, k, 2) = kUntouched;
    }
    for (int32_t k = 1; k <= kClasses; ++k) m.PN(2, k) = fraction[k - 1];
    if (not_finite) m.DD(5) = 1e38f;  // its pick-up and fall velocity overflow
    SOMAIN(m, 2, 1);
    // CE, CD and the rates are those of the last tube.
    const double u = std::sqrt(2e-4 * 9.81 * 0.3048 * 3.0);
    // The grain shear velocity squared is the same for every class: the stage of class 4 gives it.
    const double delta = 1.65 * 9.81, nu = 0.3048 * 0.3048 * m.VISCW;
    const auto ucr2 = [&](int32_t k) {
      const double d = 0.3048 * m.DD(k);
      return delta * critical_shields(static_cast<float>(d * std::cbrt(delta / (nu * nu)))) * d;
    };
    const auto stage15 = [&](int32_t k, double ug2) {
      const double T = (ug2 - ucr2(k)) / ucr2(k);
      return T > 0.0 ? std::pow(T, 1.5) : 0.0;
    };
    const double per_stage = m.CE(1) / (m.DD(1) * fraction[0]);  // D PN times stage^1.5 over it
    // Solve class 1's stage for the grain shear velocity squared, then every class's stage.
    double lo = ucr2(1), hi = 1.0;
    const double target = m.CE(4) / (m.DD(4) * fraction[3]) / per_stage;  // stage4^1.5 / stage1^1.5
    for (int i = 0; i < 200; ++i) {
      const double mid = 0.5 * (lo + hi);
      (stage15(4, mid) / stage15(1, mid) < target ? lo : hi) = mid;
    }
    const double ug2 = 0.5 * (lo + hi);
    const double pick_up = per_stage / stage15(1, ug2);
    for (int32_t k = 1; k <= kClasses; ++k) {
      SCOPED_TRACE(k);
      if (not_finite && k == 5) {
        EXPECT_EQ(m.ACOF(4, 1, k, 2), 0.0f);
        EXPECT_EQ(m.BCOF(4, 1, k, 2), 0.0f);
        continue;
      }
      const double p = std::max(0.0f, fraction[k - 1]);
      const double cd = std::max(0.0, 3.25 + 0.55 * std::log(0.3048 * m.FV(k) / (0.4 * u)));
      const double ce = pick_up * m.DD(k) * p * stage15(k, ug2);
      EXPECT_NEAR(m.CE(k), ce, 1e-4 * std::fabs(pick_up * m.DD(k) * stage15(k, ug2)) + 1e-12);
      EXPECT_NEAR(m.CD(k), cd, 1e-5 * std::fabs(cd) + 1e-12);
      EXPECT_EQ(m.ACOF(4, 1, k, 2), m.CE(k) * m.WTUBE * m.FV(k));
      EXPECT_EQ(m.BCOF(4, 1, k, 2), m.CD(k) * m.WTUBE * m.FV(k));
    }
    EXPECT_EQ(m.CE(3), 0.0f);
    EXPECT_GT(m.CD(3), 0.0f);  // a class the bed does not hold still settles
    for (float x : {m.CE(7), m.CD(7), m.ACOF(4, 1, 7, 2), m.BCOF(4, 1, 7, 2)})
      EXPECT_EQ(x, kUntouched);
    EXPECT_EQ(m.NWARN, not_finite ? 1 : 0);
  }
}

// A tube without slope has no shear velocity, one without radius no width: the coefficients
// would not be finite, so they are stored as 0 and the case is reported once.
TEST_F(Somain, TubesWithoutShearVelocityOrRadiusStoreZero) {
  Model& m = section(2);
  m.IPROC = 4;
  m.SFAVEST(2, 1) = 0.0f;
  m.HYDRAST(2, 2) = 0.0f;
  SOMAIN(m, 2, 1);
  SOMAIN(m, 2, 1);
  for (int32_t t = 1; t <= 2; ++t) {
    EXPECT_TRUE(std::isfinite(m.ACOF(4, 1, 1, t)));
    EXPECT_EQ(m.BCOF(4, 1, 1, t), 0.0f) << t;
  }
  EXPECT_EQ(m.NWARN, 1);
  EXPECT_NE(units_.io.output(kMainListing).find("WARNING NO. 12"), std::string::npos);
  EXPECT_NE(units_.console.str().find(" SHEAR VEL U0<0 !\n"), std::string::npos);
  // The replaced radius stays as 0.1 m in feet.
  EXPECT_FLOAT_EQ(m.RTUBE, 0.1f / 0.3048f);
}

}  // namespace
}  // namespace corvala
