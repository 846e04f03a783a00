// Transverse exchange between stream tubes: the hand-worked cases, relaxation of two tubes
// to their mean by the closed form of the implicit step, and defined outcomes of dry tubes.
#include "sediment/suspended/trans.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sediment/suspended/suspended_fixture.h"

namespace corvala::testing {
namespace {

using namespace suspended_net;

class Trans : public SharedModel {
 protected:
  std::vector<float> work1 = std::vector<float>(100);
  void run(Model& m) { TRANS(m, 1, 1, m.nstube, work1.data()); }
  // One link of two sections 1 ft apart; FZ = 1 and every tube 1 ft deep, 1 ft wide, 1 ft2:
  // with DT = 0.5 s every inner face has the exchange number 0.5.
  Model& sections(int32_t tubes, float DT = 0.5f) {
    Model& m = fresh(Release::v38);
    one_link(m, 2, 1.0f, 1.0f, 1.0f);
    m.nstube = tubes;
    m.DTSUB = DT;
    for (int32_t I = 1; I <= 2; ++I) {
      m.FZ(I, 1) = 1.0f;
      for (int32_t t = 1; t <= 10; ++t) {
        m.HYD4(I, 1, t) = 1.0f;
        m.WID4(I, 1, t) = 1.0f;
      }
    }
    return m;
  }
  static void set(Model& m, int32_t I, const std::vector<float>& cp,
                  const std::vector<float>& cxp) {
    for (size_t t = 0; t < cp.size(); ++t) {
      m.CONP(I, 1, 1, static_cast<int32_t>(t) + 1) = cp[t];
      m.CONXP(I, 1, 1, static_cast<int32_t>(t) + 1) = cxp[t];
    }
  }
};

TEST_F(Trans, HandWorkedSections) {
  struct Case {
    int32_t tubes;
    float area_upstream;  // AREA4 of every tube at section 2
    std::vector<float> cp, cxp, c, cx;
  };
  const Case cases[] = {
      {1, 1.0f, {4}, {0.5f}, {-9}, {-9}},  // one tube: nothing changes
      {2, 1.0f, {2, 0}, {0, 0}, {1.5f, 0.5f}, {0, 0}},
      {3, 1.0f, {0, 3, 0}, {0, 0, 0}, {0.6f, 1.8f, 0.6f}, {0, 0, 0}},
      {3, 2.0f, {0, 3, 0}, {0, 0, 0}, {0.6f, 1.8f, 0.6f}, {0.24f, -0.48f, 0.24f}},
  };
  for (const Case& c : cases) {
    Model& m = sections(c.tubes);
    for (int32_t t = 1; t <= c.tubes; ++t) {
      m.AREA4(2, 1, t) = c.area_upstream;
      m.CON(1, 1, 1, t) = -9.0f;
      m.CONX(1, 1, 1, t) = -9.0f;
    }
    set(m, 1, c.cp, c.cxp);
    run(m);
    for (int32_t t = 1; t <= c.tubes; ++t) {
      EXPECT_NEAR(m.CON(1, 1, 1, t), c.c[t - 1], 1e-6f) << c.tubes << " " << t;
      EXPECT_NEAR(m.CONX(1, 1, 1, t), c.cx[t - 1], 1e-6f) << c.tubes << " " << t;
    }
  }
}

TEST_F(Trans, UpstreamEndSectionKeepsItsGradientRightHandSide) {
  Model& m = sections(3);
  for (int32_t t = 1; t <= 3; ++t) m.AREA4(1, 1, t) = 2.0f;  // would correct an inner section
  set(m, 2, {0, 3, 0}, {0.1f, 0.1f, 0.1f});
  run(m);
  // A uniform right-hand side is a fixed point of the exchange.
  for (int32_t t = 1; t <= 3; ++t) EXPECT_NEAR(m.CONX(2, 1, 1, t), 0.1f, 1e-6f);
}

// Two tubes with exchange number e per step: the mean is kept and the difference shrinks
// by 1/(1 + 2e) every step; for small steps this approaches exp(-2 e t / DT).
TEST_F(Trans, TwoTubesRelaxToTheirMean) {
  Model& m = sections(2, 0.05f);  // e = 0.05
  set(m, 1, {5, 1}, {0, 0});
  const int32_t steps = 40;
  for (int32_t k = 0; k < steps; ++k) {
    run(m);
    for (int32_t t = 1; t <= 2; ++t) m.CONP(1, 1, 1, t) = m.CON(1, 1, 1, t);
  }
  const double d = 4.0 / std::pow(1.1, steps);
  EXPECT_NEAR(m.CON(1, 1, 1, 1), 3.0 + d / 2, 1e-5);
  EXPECT_NEAR(m.CON(1, 1, 1, 2), 3.0 - d / 2, 1e-5);
  EXPECT_NEAR(d, 4.0 * std::exp(-2.0 * 0.05 * steps), 0.1);
}

// Ten tubes of unequal concentration: the sum of area x concentration over the tubes is
// kept, with equal areas and with areas that differ from tube to tube, and each tube lies
// between the extremes.
TEST_F(Trans, ExchangeKeepsTheSectionMass) {
  const std::vector<float> cp = {9, 0, 4, 4, 1, 7, 2, 8, 0, 5};
  const std::vector<std::vector<float>> areas = {std::vector<float>(10, 1.0f),
                                                 {757, 692, 553, 20, 300, 1, 45, 900, 88, 610}};
  for (const std::vector<float>& a : areas) {
    Model& m = sections(10, 3.0f);
    double before = 0;
    for (int32_t t = 1; t <= 10; ++t) {
      m.AREA4(1, 1, t) = a[t - 1];
      before += a[t - 1] * cp[t - 1];
    }
    set(m, 1, cp, std::vector<float>(10, 0.0f));
    run(m);
    double after = 0;
    for (int32_t t = 1; t <= 10; ++t) {
      after += a[t - 1] * m.CON(1, 1, 1, t);
      EXPECT_GE(m.CON(1, 1, 1, t), 0.0f);
      EXPECT_LE(m.CON(1, 1, 1, t), 9.0f);
    }
    EXPECT_NEAR(after, before, 1e-5 * before);
  }
}

TEST_F(Trans, ZeroWidthTakesAreaOverDepthAndDryTubesStayDefined) {
  Model& m = sections(3);
  m.WID4(1, 1, 1) = 0.0f;
  m.AREA4(1, 1, 1) = 2.0f;
  m.HYD4(1, 1, 1) = 4.0f;
  m.WID4(1, 1, 2) = 0.0f;  // and a dry tube: no area, no depth
  m.AREA4(1, 1, 2) = 0.0f;
  m.HYD4(1, 1, 2) = 0.0f;
  set(m, 1, {1, 2, 3}, {0, 0, 0});
  run(m);
  EXPECT_EQ(m.WID4(1, 1, 1), 0.5f);
  EXPECT_EQ(m.WID4(1, 1, 2), 0.0f);
  for (int32_t t = 1; t <= 3; ++t) {
    EXPECT_TRUE(std::isfinite(m.CON(1, 1, 1, t)));
    EXPECT_TRUE(std::isfinite(m.CONX(1, 1, 1, t)));
  }
}

TEST_F(Trans, ClippingFollowsTheSwitchAndTheRelease) {
  for (const auto& [r, noclip, expected] :
       {std::tuple{Release::v38, 0, 10.0f}, std::tuple{Release::v38, 1, 30.0f},
        std::tuple{Release::v36, 1, 10.0f}}) {
    Model& m = sections(2, 0.0f);  // no time: the field passes unchanged up to the limits
    m.release = r;
    m.conmax = 10.0f;
    m.NOCLIP = noclip;
    set(m, 1, {30, -2}, {0, 0});
    run(m);
    EXPECT_EQ(m.CON(1, 1, 1, 1), expected);
    EXPECT_EQ(m.CON(1, 1, 1, 2), 0.0f);
  }
}

// A link of 19 sections, 3 tubes and 5 fractions, each section with its own geometry and
// values: every section's result depends on its own values alone (the same with the others'
// cleared), wherever it lies among the sections worked together; the exchange that saves
// the field as it reads it gives the result of save_field followed by TRANS, and so does the
// one told not to save, which leaves the saved field as it was.
TEST_F(Trans, EachSectionOfALongLinkIsExchangedOnItsOwn) {
  constexpr int32_t kSections = 19, kTubes = 3, kFractions = 5;
  auto value = [](int32_t I, int32_t k, int32_t t, float scale) {
    return scale * (1.0f + 0.5f * std::sin(static_cast<float>(I + 3 * k + 7 * t)));
  };
  // Saved values at the listed sections (all when empty), or current values when `current`.
  auto build = [&](const std::vector<int32_t>& at, bool current) -> Model& {
    Model& m = fresh(Release::v38);
    one_link(m, kSections, 50.0f, 1.0f, 1.0f);
    m.nstube = kTubes;
    m.NFRAC = kFractions;
    m.DTSUB = 600.0f;
    for (int32_t I = 1; I <= kSections; ++I) {
      m.FZ(I, 1) = 0.02f * static_cast<float>(I);
      for (int32_t t = 1; t <= kTubes; ++t) {
        m.AREA4(I, 1, t) = 10.0f + static_cast<float>(I * t % 7);
        m.HYD4(I, 1, t) = 2.0f + 0.1f * static_cast<float>((I + t) % 5);
        m.WID4(I, 1, t) = 5.0f;
        const bool set = at.empty() || std::find(at.begin(), at.end(), I) != at.end();
        for (int32_t k = 1; k <= kFractions; ++k) {
          const float c = set ? value(I, k, t, 1.0f) : 0.0f;
          const float cx = set ? value(I, k, t + 1, 0.001f) : 0.0f;
          (current ? m.CON(I, 1, k, t) : m.CONP(I, 1, k, t)) = c;
          (current ? m.CONX(I, 1, k, t) : m.CONXP(I, 1, k, t)) = cx;
        }
      }
    }
    return m;
  };
  auto result = [&](const Model& m, int32_t I) {
    std::vector<float> v;
    for (int32_t t = 1; t <= kTubes; ++t)
      for (int32_t k = 1; k <= kFractions; ++k) {
        v.push_back(m.CON(I, 1, k, t));
        v.push_back(m.CONX(I, 1, k, t));
      }
    return v;
  };
  std::vector<std::vector<float>> whole;
  {
    Model& m = build({}, false);
    TRANS(m, 1, kFractions, kTubes, work1.data());
    for (int32_t I = 1; I <= kSections; ++I) whole.push_back(result(m, I));
  }
  for (int32_t I : {1, 8, 9, 16, 17, 19}) {
    Model& m = build({I}, false);
    TRANS(m, 1, kFractions, kTubes, work1.data());
    EXPECT_EQ(result(m, I), whole[static_cast<size_t>(I - 1)]) << I;
  }
  Model& m = build({}, true);
  transverse_exchange(m, kFractions, work1.data());
  for (int32_t I = 1; I <= kSections; ++I) {
    EXPECT_EQ(result(m, I), whole[static_cast<size_t>(I - 1)]) << I;
    for (int32_t t = 1; t <= kTubes; ++t)
      for (int32_t k = 1; k <= kFractions; ++k) {
        EXPECT_EQ(m.CONP(I, 1, k, t), value(I, k, t, 1.0f));
        EXPECT_EQ(m.CONXP(I, 1, k, t), value(I, k, t + 1, 0.001f));
      }
  }
  Model& unsaved = build({}, true);
  unsaved.CONP(5, 1, 2, 3) = -7.0f;
  unsaved.CONXP(19, 1, 5, 1) = -8.0f;
  transverse_exchange(unsaved, kFractions, work1.data(), false);
  for (int32_t I = 1; I <= kSections; ++I) {
    EXPECT_EQ(result(unsaved, I), whole[static_cast<size_t>(I - 1)]) << I;
    for (int32_t t = 1; t <= kTubes; ++t)
      for (int32_t k = 1; k <= kFractions; ++k) {
        EXPECT_EQ(unsaved.CONP(I, 1, k, t), I == 5 && k == 2 && t == 3 ? -7.0f : 0.0f);
        EXPECT_EQ(unsaved.CONXP(I, 1, k, t), I == 19 && k == 5 && t == 1 ? -8.0f : 0.0f);
      }
  }
}

}  // namespace
}  // namespace corvala::testing
