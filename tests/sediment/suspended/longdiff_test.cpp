// Longitudinal dispersion: the small cases worked by hand, a Gaussian spreading as 2 D t
// with its mass kept, and the defined outcomes of short links and vanishing divisors.
#include "sediment/suspended/longdiff.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "sediment/suspended/suspended_fixture.h"

namespace corvala::testing {
namespace {

using namespace suspended_net;

class LongDiff : public SharedModel {
 protected:
  std::vector<float> work1 = std::vector<float>(300 * 300), wora = std::vector<float>(300),
                     worb = std::vector<float>(300);
  void run(Model& m, int32_t L = 1) {
    LONGDIFF(m, 1, 1, L, m.II(L), work1.data(), wora.data(), worb.data());
  }
  // Link 1 of n sections: A, FX and reach uniform.
  Model& link(int32_t n, float A, float F, float R, float DT) {
    Model& m = fresh(Release::v38);
    one_link(m, n, R, 0.0f, A);
    for (int32_t I = 1; I <= n; ++I) m.FX(I, 1) = F;
    m.DTSUB = DT;
    return m;
  }
};

// Three sections, A = FX = REACH = 1, DT = 1 s: the systems solved by hand.
TEST_F(LongDiff, ThreeSectionCases) {
  struct Case {
    float F;
    float cp[3], cxp[3];
    float cx[3], c[3];
  };
  const Case cases[] = {
      {1.0f, {5, 5, 5}, {0, 0, 0}, {0, 0, 0}, {5, 5, 5}},
      {1.0f, {0, 6, 0}, {0, 0, 0}, {0, 0, 0}, {1.5f, 3, 1.5f}},          // closed ends exchange
      {1.0f, {0, 6, 0}, {1, 0, 0}, {0.625f, 0.25f, 0.125f}, {0, 2, 0}},  // ends held
      {0.0f, {1, 7, 2}, {0.5f, -1, 2}, {0.5f, -1, 2}, {1, 7, 2}},        // no dispersion
  };
  for (const Case& c : cases) {
    Model& m = link(3, 1.0f, c.F, 1.0f, 1.0f);
    for (int32_t I = 1; I <= 3; ++I) {
      m.CONP(I, 1, 1, 1) = c.cp[I - 1];
      m.CONXP(I, 1, 1, 1) = c.cxp[I - 1];
      m.CON(I, 1, 1, 1) = -99.0f;  // never read
    }
    run(m);
    for (int32_t I = 1; I <= 3; ++I) {
      EXPECT_NEAR(m.CONX(I, 1, 1, 1), c.cx[I - 1], 1e-6f) << I;
      EXPECT_NEAR(m.CON(I, 1, 1, 1), c.c[I - 1], 1e-5f) << I;
    }
  }
}

TEST_F(LongDiff, TwoSectionsAndOneSection) {
  // Two sections, closed ends: the mean is kept and the difference shrinks by 1/(1 + 2p)
  // with p = FX DT / R^2 = 1.
  Model& m = link(2, 1.0f, 1.0f, 1.0f, 1.0f);
  m.CONP(1, 1, 1, 1) = 3.0f;
  run(m);
  EXPECT_NEAR(m.CON(1, 1, 1, 1), 2.0f, 1e-6f);
  EXPECT_NEAR(m.CON(2, 1, 1, 1), 1.0f, 1e-6f);
  // One section: no reach, no dispersion.
  Model& m1 = link(1, 1.0f, 1.0f, 1.0f, 1.0f);
  m1.CON(1, 1, 1, 1) = 4.0f;
  m1.CONP(1, 1, 1, 1) = 7.0f;
  run(m1);
  EXPECT_EQ(m1.CON(1, 1, 1, 1), 4.0f);
}

// A Gaussian far from the link ends: each implicit step adds 2 D DT to the variance of the
// discrete profile and keeps its sum, so after n steps the variance is s0^2 + 2 D n DT.
TEST_F(LongDiff, GaussianVarianceGrowsAsTwoDtAndMassIsKept) {
  const int32_t n = 299;
  const float dx = 50.0f, D = 20.0f, DT = 60.0f;
  Model& m = link(n, 3.0f, D, dx, DT);
  const double x0 = 150 * dx, s0 = 400.0;
  for (int32_t I = 1; I <= n; ++I) {
    const double x = I * dx - x0;
    m.CON(I, 1, 1, 1) = static_cast<float>(std::exp(-x * x / (2 * s0 * s0)));
    m.CONX(I, 1, 1, 1) = 0.0f;
  }
  auto moments = [&](double& mass, double& var) {
    double s = 0, s1 = 0, s2 = 0;
    for (int32_t I = 1; I <= n; ++I) {
      const double c = m.CON(I, 1, 1, 1), x = I * dx;
      s += c;
      s1 += c * x;
      s2 += c * x * x;
    }
    mass = s;
    var = s2 / s - (s1 / s) * (s1 / s);
  };
  double mass0, var0;
  moments(mass0, var0);
  const int32_t steps = 100;
  for (int32_t k = 0; k < steps; ++k) {
    for (int32_t I = 1; I <= n; ++I) {
      m.CONP(I, 1, 1, 1) = m.CON(I, 1, 1, 1);
      m.CONXP(I, 1, 1, 1) = m.CONX(I, 1, 1, 1);
    }
    run(m);
  }
  double mass, var;
  moments(mass, var);
  EXPECT_NEAR(mass, mass0, 1e-4 * mass0);
  EXPECT_NEAR(var, var0 + 2.0 * D * DT * steps, 1e-3 * (var0 + 2.0 * D * DT * steps));
  // Against the continuous solution as well: the peak is M / sqrt(2 pi var).
  EXPECT_NEAR(m.CON(150, 1, 1, 1), mass0 * dx / std::sqrt(2 * M_PI * var), 2e-3);
}

// Zero tube areas, zero reaches and a full 300-section link: finite results, no exchange
// where a divisor vanishes.
TEST_F(LongDiff, VanishingDivisorsAndFullLinkGiveDefinedValues) {
  Model& m = link(300, 1.0f, 5.0f, 10.0f, 60.0f);
  m.AREA4(7, 1, 1) = 0.0f;
  m.AREA4(8, 1, 1) = 0.0f;
  m.REACH(20, 1) = 0.0f;
  for (int32_t I = 1; I <= 300; ++I) m.CONP(I, 1, 1, 1) = (I % 3 == 0) ? 1.0f : 0.0f;
  run(m);
  double s = 0;
  for (int32_t I = 1; I <= 300; ++I) {
    ASSERT_TRUE(std::isfinite(m.CON(I, 1, 1, 1))) << I;
    ASSERT_TRUE(std::isfinite(m.CONX(I, 1, 1, 1))) << I;
    s += m.CON(I, 1, 1, 1);
  }
  EXPECT_GT(s, 0.0);
}

// The systems of a link built once serve every fraction with its own end treatment, bit for
// bit as the systems built for each call: every choice of held ends in turn and again, an end
// whose new gradient is zero (not held), and a link whose first pivot vanishes (FX(2) = -1
// cancels the first row of the gradient pass), which goes to the dense solve.
TEST_F(LongDiff, SystemsBuiltOnceServeEveryFraction) {
  using E = DispersionEnd;
  struct Fraction {
    E down, up;
    float gradient;  // of the saved field; 0 leaves both ends unheld
  };
  const Fraction fractions[] = {
      {E::by_gradient, E::by_gradient, 0.01f}, {E::closed, E::by_gradient, 0.02f},
      {E::by_gradient, E::closed, -0.01f},     {E::closed, E::closed, 0.03f},
      {E::by_gradient, E::by_gradient, 0.0f},  {E::closed, E::by_gradient, -0.02f},
      {E::by_gradient, E::by_gradient, 0.05f}};
  const int32_t K = static_cast<int32_t>(std::size(fractions));
  for (const float fx2 : {40.0f, -1.0f}) {
    auto build = [&]() -> Model& {
      Model& m = link(8, 1.0f, 40.0f, 1.0f, 1.0f);
      m.NFRAC = K;
      m.FX(2, 1) = fx2;
      for (int32_t I = 1; I <= 8; ++I) {
        // Unit areas of the first two sections and a unit first reach keep the cancellation.
        if (I > 2) m.AREA4(I, 1, 1) = 1.0f + 0.3f * std::sin(static_cast<float>(I));
        if (I > 1 && I < 8) m.REACH(I, 1) = 1.0f + 0.2f * std::cos(static_cast<float>(I));
        for (int32_t k = 1; k <= K; ++k) {
          m.CONP(I, 1, k, 1) = 2.0f + std::sin(static_cast<float>(I * k));
          m.CONXP(I, 1, k, 1) = fractions[k - 1].gradient * static_cast<float>(I + k);
        }
      }
      return m;
    };
    auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
    Model& a = build();
    std::vector<float> con, conx;
    for (int32_t k = 1; k <= K; ++k) {
      const Fraction& f = fractions[k - 1];
      LONGDIFF(a, k, 1, 1, 8, work1.data(), wora.data(), worb.data(), f.down, f.up);
      for (int32_t I = 1; I <= 8; ++I) {
        con.push_back(a.CON(I, 1, k, 1));
        conx.push_back(a.CONX(I, 1, k, 1));
      }
    }
    Model& b = build();
    DispersionSystems s;
    dispersion_systems(b, 1, 1, 8, s);
    for (int32_t k = 1; k <= K; ++k) {
      const Fraction& f = fractions[k - 1];
      LONGDIFF(b, k, 1, 1, 8, s, work1.data(), wora.data(), worb.data(), f.down, f.up);
      for (int32_t I = 1; I <= 8; ++I) {
        const size_t n = static_cast<size_t>((k - 1) * 8 + I - 1);
        EXPECT_EQ(bits(b.CON(I, 1, k, 1)), bits(con[n])) << fx2 << " " << k << " " << I;
        EXPECT_EQ(bits(b.CONX(I, 1, k, 1)), bits(conx[n])) << fx2 << " " << k << " " << I;
      }
    }
    EXPECT_EQ(s.grad_factor.ok, fx2 > 0.0f);
  }
}

// Links solved side by side give each link bit for bit what LONGDIFF gives it alone: links
// of unequal lengths (2, 3, many sections) in a full group and a short one, ends held and closed,
// gradients zero and clipped, and a link whose first pivot vanishes (the dense solve) among
// them; two fractions, the second reusing the eliminations the first formed. Solved in place
// from the field itself, unsaved, they give the same and leave the saved field alone.
TEST_F(LongDiff, LinksSideBySideGiveWhatEachGivesAlone) {
  using E = DispersionEnd;
  struct Link {
    int32_t N;
    E down, up;
    float gradient;  // of the saved field; 0 leaves both ends unheld
    bool vanishing;  // FX(2) = -1 cancels the first row of the gradient pass
  };
  const Link links[] = {
      {300, E::by_gradient, E::by_gradient, 0.01f, false},
      {2, E::by_gradient, E::closed, 0.02f, false},
      {3, E::closed, E::by_gradient, -0.01f, false},
      {57, E::closed, E::closed, 0.02f, false},
      {3, E::by_gradient, E::by_gradient, 0.0f, false},
      {120, E::by_gradient, E::by_gradient, -0.04f, false},
      {2, E::by_gradient, E::by_gradient, 0.05f, false},
      {40, E::closed, E::by_gradient, 0.2f, false},
      {8, E::by_gradient, E::by_gradient, 0.03f, true},
      {17, E::by_gradient, E::closed, -0.03f, false},
      {4, E::by_gradient, E::by_gradient, 0.01f, false},
  };
  static_assert(kSideBySide <= 8, "the first eight links fill a group");

  const int32_t n = static_cast<int32_t>(std::size(links)), K = 2, M = 3;
  auto build = [&]() -> Model& {
    Model& m = fresh(Release::v38);
    m.LINKS = n;
    m.NFRAC = K;
    m.nstube = M;
    m.DTSUB = 1.0f;
    m.conmax = 1e30f;
    m.conxmax = 2.0f;
    for (int32_t L = 1; L <= n; ++L) {
      const Link& c = links[L - 1];
      m.II(L) = c.N;
      for (int32_t I = 1; I <= c.N; ++I) {
        const auto x = static_cast<float>(I + 3 * L);
        // Unit areas of the first two sections and a unit first reach, as the cancellation
        // of a vanishing first row needs.
        m.AREA4(I, L, M) = I > 2 ? 1.0f + 0.3f * std::sin(x) : 1.0f;
        if (I < c.N) m.REACH(I, L) = I > 1 ? 1.0f + 0.2f * std::cos(x) : 1.0f;
        if (c.vanishing)
          m.FX(I, L) = I == 2 ? -1.0f : 40.0f;
        else
          m.FX(I, L) = 40.0f + 10.0f * std::sin(2.0f * x);
        for (int32_t k = 1; k <= K; ++k) {
          m.CONP(I, L, k, M) = 2.0f + std::sin(static_cast<float>(I * k + L));
          m.CONXP(I, L, k, M) = c.gradient * static_cast<float>(I + k);
        }
      }
    }
    return m;
  };
  auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  // One link at a time; the fixture's model is shared, so the results are kept aside.
  Model& a = build();
  std::vector<DispersionSystems> sa(n), sb(n);
  for (int32_t L = 1; L <= n; ++L) dispersion_systems(a, M, L, links[L - 1].N, sa[L - 1]);
  std::vector<uint32_t> con, conx;
  for (int32_t k = 1; k <= K; ++k)
    for (int32_t L = 1; L <= n; ++L) {
      const Link& c = links[L - 1];
      LONGDIFF(a, k, M, L, c.N, sa[L - 1], work1.data(), wora.data(), worb.data(), c.down, c.up);
      for (int32_t I = 1; I <= c.N; ++I) {
        con.push_back(bits(a.CON(I, L, k, M)));
        conx.push_back(bits(a.CONX(I, L, k, M)));
      }
    }
  Model& b = build();
  std::vector<DispersionLink> side;
  for (int32_t L = 1; L <= n; ++L) {
    const Link& c = links[L - 1];
    dispersion_systems(b, M, L, c.N, sb[L - 1]);
    side.push_back({L, c.N, &sb[L - 1], c.down, c.up});
  }
  for (int32_t k = 1; k <= K; ++k) longdiff_side_by_side(b, k, M, side.data(), n, work1.data());
  EXPECT_FALSE(sb[8].grad_factor.ok);
  size_t at = 0;
  for (int32_t k = 1; k <= K; ++k)
    for (int32_t L = 1; L <= n; ++L)
      for (int32_t I = 1; I <= links[L - 1].N; ++I, ++at) {
        ASSERT_EQ(bits(b.CON(I, L, k, M)), con[at]) << k << " " << L << " " << I;
        ASSERT_EQ(bits(b.CONX(I, L, k, M)), conx[at]) << k << " " << L << " " << I;
      }

  Model& c = build();
  for (int32_t k = 1; k <= K; ++k)
    for (int32_t L = 1; L <= n; ++L)
      for (int32_t I = 1; I <= links[L - 1].N; ++I) {
        c.CON(I, L, k, M) = std::exchange(c.CONP(I, L, k, M), -7.0f);
        c.CONX(I, L, k, M) = std::exchange(c.CONXP(I, L, k, M), -7.0f);
      }
  std::vector<DispersionSystems> sc(n);
  side.clear();
  for (int32_t L = 1; L <= n; ++L) {
    const Link& l = links[L - 1];
    dispersion_systems(c, M, L, l.N, sc[L - 1]);
    side.push_back({L, l.N, &sc[L - 1], l.down, l.up});
  }
  for (int32_t k = 1; k <= K; ++k)
    longdiff_side_by_side(c, k, M, side.data(), n, work1.data(), true);
  EXPECT_FALSE(sc[8].grad_factor.ok);
  at = 0;
  for (int32_t k = 1; k <= K; ++k)
    for (int32_t L = 1; L <= n; ++L)
      for (int32_t I = 1; I <= links[L - 1].N; ++I, ++at) {
        ASSERT_EQ(bits(c.CON(I, L, k, M)), con[at]) << k << " " << L << " " << I;
        ASSERT_EQ(bits(c.CONX(I, L, k, M)), conx[at]) << k << " " << L << " " << I;
        ASSERT_EQ(c.CONP(I, L, k, M), -7.0f);
        ASSERT_EQ(c.CONXP(I, L, k, M), -7.0f);
      }
}

TEST_F(LongDiff, ClippingFollowsTheSwitchAndTheRelease) {
  struct Case {
    Release r;
    int32_t noclip;
    float c2, cx1;
  };
  const Case cases[] = {{Release::v38, 0, 10.0f, 0.5f},
                        {Release::v38, 1, 30.0f, 2.0f},
                        {Release::v36, 1, 10.0f, 0.5f}};
  for (const Case& c : cases) {
    Model& m = fresh(c.r);
    one_link(m, 3, 1.0f, 0.0f, 1.0f);
    m.DTSUB = 1.0f;  // FX = 0: the field passes unchanged up to the limits
    m.conmax = 10.0f;
    m.conxmax = 0.5f;
    m.NOCLIP = c.noclip;
    m.CONP(1, 1, 1, 1) = -4.0f;
    m.CONP(2, 1, 1, 1) = 30.0f;
    m.CONXP(1, 1, 1, 1) = 2.0f;
    run(m);
    EXPECT_EQ(m.CON(1, 1, 1, 1), 0.0f);
    EXPECT_EQ(m.CON(2, 1, 1, 1), c.c2);
    EXPECT_EQ(m.CONX(1, 1, 1, 1), c.cx1);
  }
}

}  // namespace
}  // namespace corvala::testing
