// Characteristic grain sizes of a working section from its class fractions.
#include "hydraulics/section/dist.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/model.h"
#include "support/model_fixture.h"

namespace corvala {
namespace {

constexpr float kFtPerMm = 0.0032808396f;
constexpr int32_t kLink = 3;
constexpr int32_t kSections = 12;  // II of the link
constexpr int32_t kWork = 5;       // working section; network section 12 - 5 + 1 = 8
constexpr int32_t kNet = 8;

struct Sizes {
  float d16, d50, d65, d75, d84, d90, d95;  // mm
};

class Dist : public testing::SharedModel {
 protected:
  // Classes with bounds `bounds` (mm) and fractions `pn` in working section kWork; every
  // output place marked -1 first.
  static Model& section(const std::vector<float>& bounds, const std::vector<float>& pn,
                        Release release = Release::v38) {
    Model& m = fresh(release);
    m.CURLINK = kLink;
    m.II(kLink) = kSections;
    m.NFRAC = static_cast<int32_t>(pn.size());
    for (std::size_t k = 0; k < bounds.size(); ++k) m.DS(k + 1) = bounds[k];
    for (std::size_t k = 0; k < pn.size(); ++k) {
      m.PN(kWork, k + 1) = pn[k];
      m.DD(k + 1) = 0.5f * (bounds[k] + bounds[k + 1]) * kFtPerMm;
    }
    for (float* p : {&m.D16(kNet, kLink), &m.D50M(kNet, kLink), &m.D65(kNet, kLink),
                     &m.D75(kNet, kLink), &m.D84(kNet, kLink), &m.D90M(kNet, kLink),
                     &m.D95M(kNet, kLink), &m.D50(kWork), &m.D95(kWork), &m.D16S, &m.D84S}) {
      *p = -1.0f;
    }
    return m;
  }

  // Every place DIST writes holds the sizes given (in mm), d90 also in the argument.
  static void expect_sizes(const Model& m, float d90, const Sizes& s, const char* what) {
    auto near = [&](float got, float mm, const char* name) {
      const float want = mm * kFtPerMm;
      EXPECT_NEAR(got, want, 1e-5f * want) << what << ": " << name;
    };
    near(m.D16(kNet, kLink), s.d16, "D16");
    near(m.D16S, s.d16, "D16S");
    near(m.D50(kWork), s.d50, "D50");
    near(m.D50M(kNet, kLink), s.d50, "D50M");
    near(m.D65(kNet, kLink), s.d65, "D65");
    near(m.D75(kNet, kLink), s.d75, "D75");
    near(m.D84(kNet, kLink), s.d84, "D84");
    near(m.D84S, s.d84, "D84S");
    near(d90, s.d90, "D90");
    near(m.D90M(kNet, kLink), s.d90, "D90M");
    near(m.D95(kWork), s.d95, "D95");
    near(m.D95M(kNet, kLink), s.d95, "D95M");
  }
};

TEST_F(Dist, Percentiles) {
  struct Case {
    const char* what;
    std::vector<float> bounds, pn;
    Sizes want;
  };
  const Case cases[] = {
      // The median falls exactly on the end of the first class and takes its top.
      {"two halves", {1, 2, 4}, {0.5f, 0.5f}, {1.32f, 2.0f, 2.6f, 3.0f, 3.36f, 3.6f, 3.8f}},
      // Log-spaced classes of a sand: cumulative 0.1, 0.4, 0.8, 0.95, 1.0.
      {"sand",
       {0.125f, 0.25f, 0.5f, 1, 2, 4},
       {0.1f, 0.3f, 0.4f, 0.15f, 0.05f},
       {0.25f + 0.25f * 0.2f, 0.5f + 0.5f * 0.25f, 0.5f + 0.5f * 0.625f, 0.5f + 0.5f * 0.875f,
        1 + 1 * (0.04f / 0.15f), 1 + 1 * (0.1f / 0.15f), 2.0f}},
      // Sums to 0.93: the d95 is never reached and takes the top of the coarsest class.
      {"short",
       {1, 2, 4},
       {0.43f, 0.5f},
       {1 + 0.16f / 0.43f, 2.28f, 2.88f, 3.28f, 3.64f, 3.88f, 4.0f}},
      // Spread over classes, reaching 1.0 only in the last: interpolated, not DD.
      {"spread",
       {1, 2, 4},
       {0.25f, 0.75f},
       {1.64f, 2.0f + 2.0f * (0.25f / 0.75f), 2.0f + 2.0f * (0.4f / 0.75f),
        2.0f + 2.0f * (0.5f / 0.75f), 2.0f + 2.0f * (0.59f / 0.75f), 2.0f + 2.0f * (0.65f / 0.75f),
        2.0f + 2.0f * (0.7f / 0.75f)}},
  };
  for (const Case& c : cases) {
    Model& m = section(c.bounds, c.pn);
    float d90 = -1.0f;
    DIST(m, d90, kWork);
    expect_sizes(m, d90, c.want, c.what);
  }
}

TEST_F(Dist, AllMaterialInOneClassAndNoMaterial) {
  {
    Model& m = section({1, 2, 4, 8, 16}, {0.0f, 0.0f, 1.0f, 0.0f});
    float d90 = -1.0f;
    DIST(m, d90, kWork);
    const float dd = m.DD(3) / kFtPerMm;  // the representative diameter of class 3
    expect_sizes(m, d90, {dd, dd, dd, dd, dd, dd, dd}, "class 3 only");
  }
  {
    Model& m = section({1, 2, 4}, {0.0f, 0.0f});
    float d90 = -1.0f;
    DIST(m, d90, kWork);
    expect_sizes(m, d90, {4, 4, 4, 4, 4, 4, 4}, "no material");
  }
  {
    Model& m = section({0.5f}, {});  // NFRAC 0: the top bound DS(1)
    float d90 = -1.0f;
    DIST(m, d90, kWork);
    expect_sizes(m, d90, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, "no classes");
  }
}

TEST_F(Dist, Release36LeavesOutTheD95) {
  Model& m = section({1, 2, 4}, {0.5f, 0.5f}, Release::v36);
  float d90 = -1.0f;
  DIST(m, d90, kWork);
  EXPECT_NEAR(d90, 3.6f * kFtPerMm, 1e-8f);
  EXPECT_NEAR(m.D16(kNet, kLink), 1.32f * kFtPerMm, 1e-8f);
  EXPECT_EQ(m.D95(kWork), -1.0f);
  EXPECT_EQ(m.D95M(kNet, kLink), -1.0f);
}

}  // namespace
}  // namespace corvala
