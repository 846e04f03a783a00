// Critical and normal depth of long prismatic channels against their closed forms, through
// the standard-step profile that computes them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "hydraulics/section/critcld.h"
#include "hydraulics/section/profile_fixture.h"
#include "hydraulics/section/stepmtd.h"

namespace corvala {
namespace {

using testing::Prism;

class ProfileDepth : public testing::ProfileModel {};

constexpr int32_t kSections = 20;
constexpr float kDx = 500.0f;
constexpr float kBed0 = 100.0f;

float bed_at(int32_t I, float slope) { return kBed0 + slope * static_cast<float>(I - 1) * kDx; }

// Uniform flow in a mild channel held at its normal depth at the outlet: every section
// stays at the normal depth, and the critical and normal depths of every section are those
// of the closed forms (the conveyance and energy coefficient summed over the strips).
TEST_F(ProfileDepth, UniformFlowReproducesNormalAndCriticalDepth) {
  struct Case {
    const char* name;
    Prism shape;
    float Q;
  };
  const Case cases[] = {
      {"rectangle, 400 cfs", {20, 0, 0.03}, 400.0f},
      {"rectangle, 1500 cfs", {20, 0, 0.03}, 1500.0f},
      {"trapezoid, 300 cfs", {10, 2, 0.035}, 300.0f},
      {"trapezoid, 2000 cfs", {10, 2, 0.035}, 2000.0f},
  };
  const float S0 = 0.001f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = model();
    const double yn = c.shape.normal_depth(c.Q, S0);
    const double yc = c.shape.critical_depth(c.Q);
    ASSERT_GT(yn, yc);  // a mild channel
    channel(
        1, kSections, kDx, [&](int32_t I) { return bed_at(I, S0); }, c.shape, c.Q, 1.0f, 1, 2);
    node(1, {1});
    node(2, {-1});
    m.ISWIT1(1, 1) = 1;  // the outlet stage is given
    m.Y(1, 1) = bed_at(1, S0) + static_cast<float>(yn);
    m.CURLINK = 1;
    STEPMTD(m, 1);

    for (int32_t I = 1; I <= kSections; ++I) {
      const int32_t J = kSections - I + 1;
      EXPECT_NEAR(m.WSEDN(J) - m.Z(J), yn, 0.005) << "normal depth, section " << I;
      EXPECT_NEAR(m.DC(J), yc, 0.004 * yc) << "critical depth, section " << I;
      EXPECT_NEAR(m.Y(I, 1) - bed_at(I, S0), yn, 0.02) << "stage, section " << I;
      EXPECT_NEAR(m.VEL(I, 1), c.Q / c.shape.area(yn), 0.01 * c.Q / c.shape.area(yn));
    }
  }
}

// A steep channel without controls: the upstream end is put at critical depth and the
// supercritical profile marched downstream runs down to the normal depth.
TEST_F(ProfileDepth, SteepChannelStartsCriticalAndRunsToNormalDepth) {
  Model& m = model();
  const Prism shape{20, 0, 0.015};
  const float Q = 1000.0f, S0 = 0.02f;
  const int32_t n = 40;
  const float dx = 100.0f;
  const double yn = shape.normal_depth(Q, S0);
  const double yc = shape.critical_depth(Q);
  ASSERT_LT(yn, yc);
  channel(
      1, n, dx, [&](int32_t I) { return 50.0f + S0 * static_cast<float>(I - 1) * dx; }, shape, Q,
      5.0f, 1, 2);
  node(1, {1});
  node(2, {-1});
  m.CURLINK = 1;
  STEPMTD(m, 1);

  EXPECT_NEAR(m.Y(n, 1) - m.TALWEG(n, 1), yc, 0.01 * yc);  // upstream end
  EXPECT_EQ(m.ITYP(1), 1);
  EXPECT_NEAR(m.Y(1, 1) - m.TALWEG(1, 1), yn, 0.02);  // far downstream
  // The S2 curve: the depth falls monotonically from critical toward normal.
  for (int32_t I = 1; I < n; ++I) {
    const float deeper = m.Y(I + 1, 1) - m.TALWEG(I + 1, 1);
    const float here = m.Y(I, 1) - m.TALWEG(I, 1);
    EXPECT_LE(here, deeper + 0.005f) << "section " << I;
    EXPECT_GT(here, yn - 0.02) << "section " << I;
  }
}

// Without discharge there is no critical or uniform flow: both depths are 0 (the searches
// would otherwise settle near the top of a bracket widened by 200 ft), and the link holds
// still water at its downstream stage, at the bed where the bed stands higher.
TEST_F(ProfileDepth, ZeroDischargeLinkIsStillWater) {
  Model& m = model();
  const Prism shape{20, 0, 0.03};
  const float S0 = 0.001f;
  channel(
      1, kSections, kDx, [&](int32_t I) { return bed_at(I, S0); }, shape, 0.0f, 1.0f, 1, 2);
  node(1, {1});
  node(2, {-1});
  m.ISWIT1(1, 1) = 1;
  const float pool = kBed0 + 3.0f;  // reaches up to section 7 (bed 103)
  m.Y(1, 1) = pool;
  m.CURLINK = 1;
  STEPMTD(m, 1);

  for (int32_t I = 1; I <= kSections; ++I) {
    const int32_t J = kSections - I + 1;
    EXPECT_EQ(m.DC(J), 0.0f);
    EXPECT_EQ(m.DN(J), 0.0f);
    const float want = std::max(pool, bed_at(I, S0));
    EXPECT_NEAR(m.Y(I, 1), want, 1e-4f) << "section " << I;
    EXPECT_EQ(m.VEL(I, 1), 0.0f);
  }
  // The listing says so at the default print level; the tables add it per section.
  EXPECT_EQ(listing(),
            "     NO DISCHARGE IN LINK  1: STILL WATER AT THE DOWNSTREAM STAGE, AT THE BED WHERE "
            "THE BED STANDS HIGHER\n");
  m.IPRT = 1;
  STEPMTD(m, 1);
  EXPECT_NE(listing().find("NO DISCHARGE AT SECTION   20: CRITICAL DEPTH 0 AT THE BED"),
            std::string::npos);
}

// The listing tables of the two searches and of the profile, and the progress line.
TEST_F(ProfileDepth, TablesAndProgressLine) {
  Model& m = model();
  const Prism shape{20, 0, 0.03};
  channel(
      1, 3, kDx, [&](int32_t I) { return bed_at(I, 0.001f); }, shape, 400.0f, 4.6f, 1, 2);
  node(1, {1});
  node(2, {-1});
  m.ISWIT1(1, 1) = 1;
  m.ITYP1(1, 1) = 2;
  m.IPRT = 1;
  m.CURLINK = 1;
  STEPMTD(m, 7);
  const std::string out = listing();
  for (const char* text :
       {"CRITICAL      CRITICAL", "NORMAL DEPTH PROPERTIES TABLE",
        "  ISWITCH  STA.        Z      WSE     ITYP", "RESULTS OF BACKWATER COMPUTATIONS",
        "DISCHARGE =    400.00  C.F.S.", "STA NO.     STATION     W.S. ELV"}) {
    EXPECT_NE(out.find(text), std::string::npos) << text;
  }
  EXPECT_NE(out.find(std::string(74, '*')), std::string::npos);
  // The control table row of the outlet (working section 3): flag, station, bed, stage, type.
  EXPECT_NE(out.find("      1     0.000   100.000"), std::string::npos) << out;
  EXPECT_NE(console().find(" Corvala Backwater computation at links   1sec.=   3iter.=   7"),
            std::string::npos)
      << console();
  EXPECT_EQ(units_.io.output(kSedimentListing).substr(0, 1), "1");
}

}  // namespace
}  // namespace corvala
