#include "hydraulics/section/geobra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/section_fixture.h"
#include "state/file_units.h"

namespace corvala {
namespace {

using testing::rectangle;
using testing::set_net_section;

constexpr int32_t kL = 2;

// Link 2 with three sections; section I is a rectangle 20 ft wide with its bed at 100 ft.
class Geobra : public testing::SharedModel {
 protected:
  Model& setup(int32_t bedlv = 0) {
    Model& m = fresh(Release::v38);
    m.CURLINK = kL;
    m.II(kL) = 3;
    m.IFRLAW = 1;
    m.IBEDLV = bedlv;
    for (int32_t I = 1; I <= 3; ++I) {
      set_net_section(m, I, kL, rectangle(20, 10, 100), 0.1f * static_cast<float>(I - 1));
      m.FFACT(I, kL) = 0.03f;
      m.Y(I, kL) = 104.0f;
      m.Q(I, kL) = 400.0f;
      m.REACH(I, kL) = 528.0f;
      m.QP(I, kL) = m.YP(I, kL) = m.AREAP(I, kL) = m.WIDTHP(I, kL) = 0.0f;
      m.RKP(I, kL) = m.RPKP(I, kL) = m.RHP(I, kL) = 0.0f;
      m.VEL(I, kL) = m.AVTALW(I, kL) = 0.0f;
      m.VELP(I, kL) = 0.0f;
    }
    return m;
  }
};

double conveyance(double b, double y) { return 1.486 * b * y * std::pow(y, 0.666667) / 0.03; }

// A rectangle: dA/dY is the top width, the wetted perimeter grows by its two banks, the
// bed level of option 2 is the bed; the section goes to its own working slot.
TEST_F(Geobra, RectangleStateAndStageDerivatives) {
  Model& m = setup(2);
  m.VEL(1, kL) = 2.5f;  // the section downstream, evaluated before
  GEOBRA(m, 2);
  EXPECT_FLOAT_EQ(m.AREA(2, kL), 80.0f);
  EXPECT_FLOAT_EQ(m.WIDTH(2, kL), 20.0f);
  EXPECT_FLOAT_EQ(m.D(2, kL), 4.0f);
  EXPECT_FLOAT_EQ(m.RH(2, kL), 80.0f / 28.0f);
  EXPECT_NEAR(m.RK(2, kL), conveyance(20, 4), 2e-5 * conveyance(20, 4));
  EXPECT_NEAR(m.RPK(2, kL), 2 * (conveyance(20, 4) - conveyance(20, 3.5)), 0.5);
  EXPECT_FLOAT_EQ(m.DADY(2, kL), 20.0f);
  EXPECT_NEAR(m.DPDY(2, kL), 2.0f, 1e-4f);
  EXPECT_NEAR(m.DRDY(2, kL), 2.0 * (80.0 / 28.0 - 70.0 / 27.0), 1e-5);
  EXPECT_EQ(m.RKSEC, m.RK(2, kL));
  EXPECT_EQ(m.RPKSEC, m.RPK(2, kL));
  EXPECT_FLOAT_EQ(m.VEL(2, kL), 5.0f);
  EXPECT_FLOAT_EQ(m.VELP(1, kL), (2.5f - 5.0f) / 528.0f);
  EXPECT_FLOAT_EQ(m.AVTALW(2, kL), 100.0f);
  // The previous-step copies start from the first values.
  EXPECT_EQ(m.QP(2, kL), 400.0f);
  EXPECT_EQ(m.YP(2, kL), 104.0f);
  EXPECT_EQ(m.AREAP(2, kL), m.AREA(2, kL));
  EXPECT_EQ(m.RHP(2, kL), m.RH(2, kL));
  // Working slot II - I + 1 = 2 holds the section and its discharge.
  EXPECT_EQ(m.QTEM(2), 400.0f);
  EXPECT_EQ(m.BOTTOM(2, 4), 100.0f);
  EXPECT_EQ(m.RN(2, 5), 0.03f);
}

// The downstream end has no reach below it: VELP and AVTALW keep their values.
// Less than 0.5 ft deep the lower stage of the 0.5-ft difference would be dry: the conveyance
// slope is taken over a quarter of the depth and stays within a tenth of the exact slope of
// K = 1.486/n A R^(2/3) (the 0.5-ft difference gave a quarter of it at 0.2 ft).
TEST_F(Geobra, ShallowSectionKeepsItsConveyanceSlope) {
  auto K = [](double y) {
    return 1.486 / 0.03 * 20.0 * y * std::pow(20.0 * y / (20.0 + 2.0 * y), 2.0 / 3.0);
  };
  for (const double depth : {0.45, 0.2, 0.05, 0.01}) {
    SCOPED_TRACE(depth);
    Model& m = setup();
    m.Y(2, kL) = static_cast<float>(100.0 + depth);
    GEOBRA(m, 2);
    const double exact = (K(depth + 1e-6) - K(depth - 1e-6)) / 2e-6;
    EXPECT_NEAR(m.RPK(2, kL), exact, 0.1 * exact);
    EXPECT_EQ(m.RPKSEC, m.RPK(2, kL));
    EXPECT_NEAR(m.DADY(2, kL), 2.0f * (m.AREA(2, kL) - 0.01f), 1e-4f);  // still over 0.5 ft
  }
}

TEST_F(Geobra, DownstreamEndLeavesReachValues) {
  Model& m = setup(2);
  m.VELP(1, kL) = 7.0f;
  m.AVTALW(1, kL) = 55.0f;
  GEOBRA(m, 1);
  EXPECT_EQ(m.VELP(1, kL), 7.0f);
  EXPECT_EQ(m.AVTALW(1, kL), 55.0f);
  EXPECT_FLOAT_EQ(m.AREA(1, kL), 80.0f);
}

// A stage below the bed: zero width takes the previous-step width; with none both stay 0.
TEST_F(Geobra, ZeroRuleUsesPreviousStepValues) {
  Model& m = setup();
  m.Y(3, kL) = 99.0f;
  m.WIDTHP(3, kL) = 18.0f;
  GEOBRA(m, 3);
  EXPECT_EQ(m.WIDTH(3, kL), 18.0f);
  EXPECT_EQ(m.AREA(3, kL), 0.01f);
  m.WIDTHP(2, kL) = 0.0f;
  m.Y(2, kL) = 99.0f;
  GEOBRA(m, 2);
  EXPECT_EQ(m.WIDTH(2, kL), 0.0f);
  EXPECT_EQ(m.WIDTHP(2, kL), 0.0f);
}

// Wet faces without area at both stages and no earlier radius, and a reach of zero length:
// every derivative stays finite.
TEST_F(Geobra, DegenerateSectionGivesFiniteValues) {
  Model& m = setup(1);
  set_net_section(m, 2, kL, {{5, 110}, {5, 100}, {5, 110}}, 0.1f);
  m.Y(2, kL) = 105.0f;
  m.REACH(1, kL) = 0.0f;
  GEOBRA(m, 2);
  for (float v : {m.DPDY(2, kL), m.DRDY(2, kL), m.RH(2, kL), m.D(2, kL), m.VEL(2, kL),
                  m.VELP(1, kL), m.AVTALW(2, kL)}) {
    EXPECT_TRUE(std::isfinite(v)) << v;
  }
  EXPECT_EQ(m.VELP(1, kL), 0.0f);
}

// What GEOBRA leaves in the network arrays for section 2.
std::vector<float> results(const Model& m) {
  return {m.AREA(2, kL), m.WIDTH(2, kL),  m.D(2, kL),    m.RK(2, kL), m.RPK(2, kL),
          m.DADY(2, kL), m.DRDY(2, kL),   m.DPDY(2, kL), m.RH(2, kL), m.VEL(2, kL),
          m.VELP(1, kL), m.AVTALW(2, kL), m.RKSEC,       m.RPKSEC};
}

// The reach equations take a section's kept evaluation only when nothing it was walked with
// has changed since (stage, roughness, thalweg, the points of its link), and never for a
// section whose walk lists coincident points; what they take is what a walk gives.
TEST_F(Geobra, KeptEvaluationOnlyForAnUnchangedSection) {
  struct Case {
    const char* what;
    std::function<void(Model&)> change;
    bool kept;
  };
  const Case cases[] = {
      {"nothing", [](Model&) {}, true},
      {"points of another link stored back", [](Model& m) { forget_section_evals(m, kL + 1); },
       true},
      {"stage by one unit in the last place",
       [](Model& m) { m.Y(2, kL) = std::nextafter(m.Y(2, kL), 200.0f); }, false},
      {"roughness", [](Model& m) { m.FFACT(2, kL) = 0.035f; }, false},
      {"thalweg (now shallow)", [](Model& m) { m.TALWEG(2, kL) = 103.8f; }, false},
      {"points stored back",
       [](Model& m) {
         m.CROBRA(2, kL, 5) = 25.0f;  // 5 ft wider, same thalweg
         m.CROBRA(2, kL, 6) = 25.0f;
         forget_section_evals(m, kL);
       },
       false},
      {"coincident points",
       [](Model& m) {
         set_net_section(m, 2, kL, {{0, 110}, {0, 100}, {10, 100}, {10, 100}, {20, 100}, {20, 110}},
                         0.1f);
         forget_section_evals(m, kL);
         GEOBRA(m, 2);  // walked once more at the same stage
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = setup(2);
    GEOBRA(m, 2);
    c.change(m);
    m.T(2) = -1.0f;  // working slot II - I + 1 = 2: rewritten only by a walk
    GEOBRA(m, 2, true);
    EXPECT_EQ(m.T(2) == -1.0f, c.kept);
    const std::vector<float> taken = results(m);
    GEOBRA(m, 2);
    EXPECT_EQ(taken, results(m));
  }
}

// A walk leaves working slot 2 (section 2 of the three) as its evaluation 0.5 ft below the
// stage leaves it, whichever walks it took (one walk for both stages, a shallow one
// besides); a section with coincident points under water is walked one stage after the
// other, so its lines come stage by stage: both pairs at the stage, the lower pair 0.5 ft
// below, also where the section had none when it was last walked.
TEST_F(Geobra, WalkLeavesTheSlotOfTheLowerStage) {
  struct Case {
    const char* what;
    std::vector<testing::Pt> pts;
    float stage;
    std::string lines;   // the points named on the main listing
    bool walked_before;  // as a rectangle, its points stored back since
  };
  const std::vector<testing::Pt> pairs = {{0, 110},     {0, 100},     {10, 100},    {10, 100},
                                          {15, 103.8f}, {15, 103.8f}, {20, 104.5f}, {20, 110}};
  const Case cases[] = {
      {"deep", testing::rectangle(20, 10, 100), 104.0f, "", false},
      {"shallow", testing::rectangle(20, 10, 100), 100.2f, "", false},
      {"coincident points", pairs, 104.0f, "3 5 3 ", false},
      {"coincident points since the last walk", pairs, 104.0f, "3 5 3 ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model& m = setup(1);
    testing::MemoryUnits u;
    u.io.open_memory(kMainListing);
    m.io = &u.io;
    if (c.walked_before) {
      m.Y(2, kL) = c.stage;
      GEOBRA(m, 2);
      forget_section_evals(m, kL);
    }
    set_net_section(m, 2, kL, c.pts, 0.1f);
    m.Y(2, kL) = c.stage;
    GEOBRA(m, 2);
    std::string named;
    std::string out = u.io.output(kMainListing);
    for (std::size_t at = out.find("point="); at != std::string::npos;
         at = out.find("point=", at + 1))
      named += std::to_string(std::stoi(out.substr(at + 6, 12))) + " ";
    EXPECT_EQ(named, c.lines);
    m.io = nullptr;
    auto slot = [&m] {
      return std::vector<float>{m.XSAREA(2), m.HYDRAD(2), m.XWIDTH(2), m.CONVY(2),  m.T(2),
                                m.BEGIN(2),  m.END1(2),   m.YBAR(2),   m.ALPHA1(2), m.TALW(2)};
    };
    const std::vector<float> left = slot();
    float a, r, d, w, k;
    GEOMTRY(m, 2, a, r, d, w, k, c.stage - 0.5f);
    EXPECT_EQ(slot(), left);
  }
}

}  // namespace
}  // namespace corvala
