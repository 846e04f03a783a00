#include "hydraulics/section/datatr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hydraulics/section/geobra.h"
#include "hydraulics/section/section_fixture.h"

namespace corvala {
namespace {

using testing::rectangle;
using testing::set_net_section;

constexpr float kReach = 528.0f;  // 0.1 mile
constexpr float kRise = 0.5f;     // bed rise per section upstream

float bed_of(int32_t I, float bed0) { return bed0 + kRise * static_cast<float>(I - 1); }

// Link L of n rectangular sections 20 ft wide, section 1 at river mile rm0 and bed bed0, the
// bed rising 0.5 ft per section upstream, with bed layers of two size classes.
void build_link(Model& m, int32_t L, int32_t n, float bed0, float rm0) {
  m.II(L) = n;
  for (int32_t I = 1; I <= n; ++I) {
    const float f = static_cast<float>(I);
    set_net_section(m, I, L, rectangle(20, 10, bed_of(I, bed0)), rm0 + 0.1f * (f - 1.0f));
    m.FFACT(I, L) = 0.03f + 0.001f * f;
    m.Y(I, L) = bed_of(I, bed0) + 4.0f;
    m.Q(I, L) = 300.0f;
    m.REACH(I, L) = kReach;
    m.NDIV1(I, L) = 1;
    m.DL1(I, L, 1) = 20.0f;
    m.CLOSS1(I, L) = 0.1f * f;
    m.ITYP1(I, L) = 1;
    m.ISWIT1(I, L) = I == 1 ? 1 : 0;
    m.D50R(I, L) = 0.001f * f;
    m.D50P(I, L) = m.D50R(I, L);
    m.D50PP(I, L) = m.D50R(I, L);
    m.YSEA(I, L) = 0.1f * f;
    m.YSEBI(I, L) = 0.2f * f;
    m.QLTR(I, L) = 2.0f * f;
    m.XLF(I, L) = 1.0f;
    m.XRT(I, L) = 19.0f;
    m.XBT(I, L) = bed_of(I, bed0) - 3.0f;
    m.XTP(I, L) = bed_of(I, bed0) + 3.0f;
    for (int32_t k = 1; k <= 2; ++k) {
      m.PTPT(I, k, L) = k == 1 ? 0.4f : 0.6f;
      for (int32_t c = 1; c <= m.NPOS(I, L) + 2; ++c) {
        const float fc = static_cast<float>(c);
        m.PNNP(I, c, k, L) = k == 1 ? 0.25f : 0.75f;
        m.TKANP(I, c, k, L) = 0.5f + 0.01f * fc + f;
        m.TKINP(I, c, k, L) = 2.0f + 0.01f * fc + f;
      }
    }
  }
}

// Everything the store writes for the sections of link L, in one list.
std::vector<float> stored_state(Model& m, int32_t L) {
  std::vector<float> v;
  for (int32_t I = 1; I <= m.II(L); ++I) {
    const int32_t np = m.NPOS(I, L);
    for (int32_t c = 1; c <= np + 3; ++c) {
      v.push_back(m.CROBRA(I, L, c));
      v.push_back(m.BOTBRA(I, L, c));
    }
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      for (int32_t c = 1; c <= np + 2; ++c) {
        v.push_back(m.PNNP(I, c, k, L));
        v.push_back(m.TKANP(I, c, k, L));
        v.push_back(m.TKINP(I, c, k, L));
      }
    }
    for (float x : {m.TALWEG(I, L), m.YSEA(I, L), m.YSEBI(I, L), m.D50PP(I, L), m.D50P(I, L)}) {
      v.push_back(x);
    }
  }
  return v;
}

class Datatr : public testing::SharedModel {
 protected:
  Model& setup() {
    Model& m = fresh(Release::v38);
    m.NFRAC = 2;
    m.nstube = 2;
    m.DS(1) = 0.5f;
    m.DS(2) = 1.0f;
    m.DS(3) = 2.0f;
    m.DD(1) = 0.0023f;
    m.DD(2) = 0.0046f;
    m.IT = 1;
    return m;
  }
  // Link 1 alone: from node 1 to the outlet node 2.
  static void lone_link(Model& m, int32_t n) {
    build_link(m, 1, n, 100.0f, 0.0f);
    m.MU(1) = 1;
    m.MD(1) = 2;
    m.KK(1) = 1;
    m.LL(1, 1) = 1;
    m.KK(2) = 1;
    m.LL(2, 1) = -1;
  }
};

// The load puts network section I into working section II - I + 1 with all its data and the
// slope of the mean bed; the store brings back exactly what the network held.
TEST_F(Datatr, LoadAndStoreRoundTrip) {
  Model& m = setup();
  lone_link(m, 4);
  m.IBEDLV = 3;
  m.NDIV1(2, 1) = 12;  // more lines than a working section takes
  for (int32_t d = 1; d <= 12; ++d) m.DL1(2, 1, d) = 1.5f * static_cast<float>(d);
  m.XLTI(3) = -7.0f;  // limits are loaded from the second step on only
  const std::vector<float> before = stored_state(m, 1);

  m.CURLINK = 1;
  DATATR(m, 1);
  EXPECT_EQ(m.NSECW, 4);
  EXPECT_EQ(m.ITM1, 0);
  for (int32_t J = 1; J <= 4; ++J) {
    SCOPED_TRACE(J);
    const int32_t I = 5 - J;
    EXPECT_EQ(net_section(m, J), I);
    EXPECT_EQ(work_section(m, I), J);
    EXPECT_EQ(m.NPOINTS(J), 4);
    EXPECT_EQ(m.BOTTOM(J, 4), bed_of(I, 100.0f));
    EXPECT_EQ(m.RN(J, 7), m.FFACT(I, 1));
    EXPECT_EQ(m.WSE(J), m.Y(I, 1));
    EXPECT_EQ(m.STA(J), m.RM(I, 1) * 5280.0f);
    EXPECT_EQ(m.Z(J), m.TALWEG(I, 1));
    EXPECT_EQ(m.CLOSS(J), m.CLOSS1(I, 1));
    EXPECT_EQ(m.ISWITCH(J), m.ISWIT1(I, 1));
    EXPECT_EQ(m.D50(J), m.D50PP(I, 1));
    EXPECT_EQ(m.YSEB(J), m.YSEBI(I, 1));
    EXPECT_EQ(m.PN(J, 2), 0.75f);
    EXPECT_EQ(m.TKIN(J, 6, 1), m.TKINP(I, 6, 1, 1));
    EXPECT_FLOAT_EQ(m.QLT(J, 2, 1), m.QLTR(I, 1) * 0.25f / 2.0f);
    // A uniform channel: the mean bed falls 0.5 ft per reach everywhere, upstream end too.
    EXPECT_FLOAT_EQ(m.S0(J), kRise / kReach);
    EXPECT_FLOAT_EQ(m.AVTALW1(I, 1), bed_of(I, 100.0f));
  }
  EXPECT_EQ(m.NDIV(3), 10);
  EXPECT_EQ(m.NDIVI(3), 10);
  EXPECT_EQ(m.DL(3, 10), 15.0f);
  EXPECT_EQ(m.XLTI(3), -7.0f);

  DATATR(m, -1);
  EXPECT_EQ(m.NSECW, 4);
  EXPECT_EQ(stored_state(m, 1), before);
  for (int32_t I = 1; I <= 4; ++I) EXPECT_EQ(m.AVTALW(I, 1), m.AVTALW1(I, 1)) << I;
}

// The per-point compositions of every section reach their own working section on the load and
// come back on the store, for links of a few sections or several groups of four, where some
// sections hold more points than the others.
TEST_F(Datatr, PointCompositionsGoToTheirSectionsBothWays) {
  // A distinct value for every array, section, cell and class.
  auto value = [](int32_t a, int32_t I, int32_t c, int32_t k) {
    return static_cast<float>(a * 10000 + I * 100 + c) + 0.25f * static_cast<float>(k);
  };
  for (int32_t n : {3, 7, 9}) {
    SCOPED_TRACE(n);
    Model& m = setup();
    lone_link(m, n);
    for (int32_t I = 3; I <= n; I += 3)
      set_net_section(m, I, 1, {{0, 110}, {0, 100}, {5, 99}, {15, 99}, {20, 100}, {20, 110}},
                      0.1f * static_cast<float>(I - 1));
    for (int32_t I = 1; I <= n; ++I)
      for (int32_t k = 1; k <= 2; ++k)
        for (int32_t c = 1; c <= m.NPOS(I, 1) + 2; ++c) {
          m.PNNP(I, c, k, 1) = value(0, I, c, k);
          m.TKANP(I, c, k, 1) = value(1, I, c, k);
          m.TKINP(I, c, k, 1) = value(2, I, c, k);
        }
    m.CURLINK = 1;
    DATATR(m, 1);
    for (int32_t J = 1; J <= n; ++J) {
      const int32_t I = n - J + 1;
      for (int32_t k = 1; k <= 2; ++k)
        for (int32_t c = 1; c <= m.NPOS(I, 1) + 2; ++c) {
          EXPECT_EQ(m.PNN(J, c, k), value(0, I, c, k)) << J << " " << c;
          m.PNN(J, c, k) = -m.PNN(J, c, k);
          if (c < 3) continue;
          EXPECT_EQ(m.TKAN(J, c, k), value(1, I, c, k)) << J << " " << c;
          EXPECT_EQ(m.TKIN(J, c, k), value(2, I, c, k)) << J << " " << c;
          m.TKAN(J, c, k) = -m.TKAN(J, c, k);
          m.TKIN(J, c, k) = -m.TKIN(J, c, k);
        }
    }
    DATATR(m, -1);
    for (int32_t I = 1; I <= n; ++I)
      for (int32_t k = 1; k <= 2; ++k)
        for (int32_t c = 1; c <= m.NPOS(I, 1) + 2; ++c) {
          EXPECT_EQ(m.PNNP(I, c, k, 1), -value(0, I, c, k)) << I << " " << c;
          if (c < 3) continue;
          EXPECT_EQ(m.TKANP(I, c, k, 1), -value(1, I, c, k)) << I << " " << c;
          EXPECT_EQ(m.TKINP(I, c, k, 1), -value(2, I, c, k)) << I << " " << c;
        }
  }
}

// A bed step moves the points of a section without touching its stage, roughness or thalweg:
// what the network solution kept of the section's last evaluation is not taken after the
// store.
TEST_F(Datatr, StoreForgetsKeptSectionEvaluations) {
  Model& m = setup();
  lone_link(m, 3);
  m.CURLINK = 1;
  GEOBRA(m, 2);
  EXPECT_FLOAT_EQ(m.AREA(2, 1), 80.0f);
  DATATR(m, 1);
  m.CROSLOC(2, 5) = 25.0f;  // the right bank 5 ft out
  m.CROSLOC(2, 6) = 25.0f;
  DATATR(m, -1);
  m.CURLINK = 1;
  GEOBRA(m, 2, true);
  EXPECT_FLOAT_EQ(m.AREA(2, 1), 100.0f);
}

// Link 1 flows into link 2 through node 2, and both carry the junction section (equal beds).
// The load of link 1 leaves its downstream end out, every remaining section pairs with its
// own working section, and the store touches neither that end nor link 2 - even when link 2
// was the link held in the working arrays before. In the first sediment pass the routing
// sets up the bed layers of the working range only, so nothing else may be written back.
TEST_F(Datatr, SeriesJunctionShortensTheUpstreamLink) {
  for (int32_t it : {2, 4}) {
    SCOPED_TRACE(it);
    Model& m = setup();
    m.IT = it;
    build_link(m, 1, 4, 101.5f, 0.3f);  // sections 1..4, bed 101.5 at the junction
    build_link(m, 2, 4, 100.0f, 0.0f);  // sections 1..4, bed 101.5 at section 4
    ASSERT_EQ(m.TALWEG(1, 1), m.TALWEG(4, 2));
    m.MU(1) = 1;
    m.MD(1) = 2;
    m.MU(2) = 2;
    m.MD(2) = 3;
    m.KK(1) = 1;
    m.LL(1, 1) = 1;
    m.KK(2) = 2;
    m.LL(2, 1) = -1;
    m.LL(2, 2) = 2;
    m.KK(3) = 1;
    m.LL(3, 1) = -2;

    m.CURLINK = 2;
    DATATR(m, 1);
    EXPECT_EQ(m.NSECW, 4);
    for (int32_t J = 1; J <= 4; ++J) {  // link 2's layers, as its routing would leave them
      for (int32_t c = 1; c <= 6; ++c) m.PNN(J, c, 1) = -1.0f;
    }
    const std::vector<float> link2 = stored_state(m, 2);

    m.CURLINK = 1;
    DATATR(m, 1);
    ASSERT_EQ(m.NSECW, 3);
    EXPECT_TRUE(junction_shortened(m, 1));
    EXPECT_FALSE(junction_shortened(m, 2));
    const std::vector<float> link1 = stored_state(m, 1);
    for (int32_t J = 1; J <= m.NSECW; ++J) {
      SCOPED_TRACE(J);
      const int32_t I = net_section(m, J);
      EXPECT_EQ(I, 5 - J);
      EXPECT_EQ(m.WSE(J), m.Y(I, 1));
      EXPECT_EQ(m.STA(J), m.RM(I, 1) * 5280.0f);
      EXPECT_EQ(m.BOTTOM(J, 5), bed_of(I, 101.5f));
    }
    EXPECT_FLOAT_EQ(m.S0(1), kRise / kReach);
    // The slot outside the range holds the left-out section itself, not link 2's data.
    EXPECT_EQ(m.WSE(4), m.Y(1, 1));
    EXPECT_EQ(m.BOTTOM(4, 5), bed_of(1, 101.5f));

    // The routing lowers the bed of every working section of the range by a quarter foot
    // and sets its layers.
    for (int32_t J = 1; J <= m.NSECW; ++J) {
      for (int32_t c = 3; c <= 6; ++c) m.BOTTOM(J, c) = m.BOTTOM(J, c) - 0.25f;
      for (int32_t c = 1; c <= 6; ++c) m.PNN(J, c, 1) = 0.5f;
    }
    DATATR(m, -1);
    EXPECT_EQ(m.NSECW, 4);
    for (int32_t I = 2; I <= 4; ++I) {
      SCOPED_TRACE(I);
      EXPECT_EQ(m.TALWEG(I, 1), bed_of(I, 101.5f) - 0.25f);
      EXPECT_EQ(m.BOTBRA(I, 1, 6), bed_of(I, 101.5f) + 10.0f - 0.25f);
      EXPECT_EQ(m.CROBRA(I, 1, 1), m.RM(I, 1) * 5280.0f);
      EXPECT_EQ(m.PNNP(I, 6, 1, 1), 0.5f);
    }
    // Network section 1 of link 1 is exactly as the load left it; link 2 is untouched.
    const std::vector<float> after = stored_state(m, 1);
    const std::size_t sec1 = 2 * 7 + 3 * 2 * 6;  // points and layers of section 1
    EXPECT_EQ(std::vector<float>(after.begin(), after.begin() + sec1),
              std::vector<float>(link1.begin(), link1.begin() + sec1));
    EXPECT_EQ(m.TALWEG(1, 1), 101.5f);
    EXPECT_EQ(stored_state(m, 2), link2);
  }
}

// The junction rule needs exactly two links at the downstream node and equal listed beds.
TEST_F(Datatr, JunctionRuleNeedsTwoLinksAndEqualBeds) {
  struct Case {
    const char* name;
    int32_t kk;
    float bed_offset;  // added to the neighbour's junction bed
    int32_t nsecw;
  };
  const Case cases[] = {
      {"two links, equal beds", 2, 0.0f, 3},
      {"two links, beds differ", 2, 0.001f, 4},
      {"one link", 1, 0.0f, 4},
      {"three links", 3, 0.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = setup();
    build_link(m, 1, 4, 101.5f, 0.3f);
    build_link(m, 2, 4, 100.0f, 0.0f);
    m.TALWEG(4, 2) = m.TALWEG(4, 2) + c.bed_offset;
    m.MD(1) = 2;
    m.KK(2) = c.kk;
    m.LL(2, 1) = -1;
    m.LL(2, 2) = 2;
    m.LL(2, 3) = 3;
    m.CURLINK = 1;
    DATATR(m, 1);
    EXPECT_EQ(m.NSECW, c.nsecw);
    DATATR(m, -1);
    EXPECT_EQ(m.NSECW, 4);
  }
}

// First sediment pass: the per-point bed store starts from the input composition and the
// lateral inflow is shared equally among the tubes; the limits are loaded.
TEST_F(Datatr, FirstSedimentPassInitialisesBedStore) {
  Model& m = setup();
  lone_link(m, 3);
  m.IT = 2;
  m.nstube = 4;
  m.CURLINK = 1;
  DATATR(m, 1);
  EXPECT_EQ(m.ITM1, 1);
  for (int32_t I = 1; I <= 3; ++I) {
    const int32_t J = work_section(m, I);
    for (int32_t k = 1; k <= 2; ++k) {
      for (int32_t c = 1; c <= 6; ++c) EXPECT_EQ(m.PNNP(I, c, k, 1), m.PTPT(I, k, 1));
      EXPECT_EQ(m.P(J, k), m.PTPT(I, k, 1));
      float sum = 0.0f;
      for (int32_t t = 1; t <= 4; ++t) {
        EXPECT_EQ(m.QLT(J, t, k), m.QLT(J, 1, k));
        sum += m.QLT(J, t, k);
      }
      EXPECT_FLOAT_EQ(sum, m.QLTR(I, 1) * m.PTPT(I, k, 1));
    }
    EXPECT_EQ(m.XRGHTI(J), 19.0f);
    EXPECT_EQ(m.CBHI(J), m.XTP(I, 1));
  }
}

// After a bed change the store takes the lowest point as the thalweg and, past the first
// two passes, the median size from the bed composition.
TEST_F(Datatr, StoreDerivesBedLevelsAndSizes) {
  Model& m = setup();
  lone_link(m, 3);
  m.IT = 5;
  m.CURLINK = 1;
  DATATR(m, 1);
  m.BOTTOM(2, 5) = 90.0f;  // one point of network section 2 scoured deep
  m.Z(2) = 150.0f;
  m.PN(2, 1) = 1.0f;  // all of the bed in the finer class
  m.PN(2, 2) = 0.0f;
  DATATR(m, -1);
  EXPECT_EQ(m.TALWEG(2, 1), 90.0f);
  EXPECT_EQ(m.D50PP(2, 1), m.DD(1));
  EXPECT_EQ(m.D50P(2, 1), m.D50R(2, 1));
}

// What a load writes apart from the per-point layers and the lateral inflow, in one list: the
// working sections and the network values the load derives or (first sediment pass) starts.
std::vector<float> loaded_state(Model& m, int32_t L) {
  const int32_t n = m.II(L);
  std::vector<float> v{static_cast<float>(m.NSECW), static_cast<float>(m.ITM1)};
  for (int32_t J = 1; J <= n; ++J) {
    const int32_t I = n - J + 1;
    for (float x : {static_cast<float>(m.NPOINTS(J)), m.YSE(J), m.YSEB(J), m.D50(J), m.WSE(J),
                    m.STA(J), m.Z(J), m.CLOSS(J), m.S0(J), m.XLTI(J), m.XRGHTI(J), m.CBLI(J),
                    m.CBHI(J), m.AVTALW1(I, L), m.S00(I, L)})
      v.push_back(x);
    for (int32_t c = 1; c <= m.NPOINTS(J) + 3; ++c)
      for (float x : {m.CROSLOC(J, c), m.BOTTOM(J, c), m.RN(J, c)}) v.push_back(x);
    for (int32_t d = 1; d <= m.NDIV(J); ++d) v.push_back(m.DL(J, d));
    for (int32_t k = 1; k <= m.NFRAC; ++k) {
      v.push_back(m.P(J, k));
      v.push_back(m.PN(J, k));
      for (int32_t c = 1; c <= m.NPOS(I, L) + 2; ++c) v.push_back(m.PNNP(I, c, k, L));
    }
  }
  return v;
}

// The load without layers leaves the per-point layers and the lateral inflow as they were and
// everything else as the full load does, on the first pass, the first sediment pass (which
// starts the per-point store from the input composition) and later.
TEST_F(Datatr, LoadWithoutLayersLeavesOnlyThoseOut) {
  constexpr float kOld = -3.5f;  // what the working layers and inflow held before the load
  for (int32_t it : {1, 2, 3}) {
    SCOPED_TRACE(it);
    std::vector<float> want;
    for (bool full : {true, false}) {
      Model& m = setup();
      lone_link(m, 4);
      m.IT = it;
      m.PTPT(3, 1, 1) = 0.3f;
      m.PTPT(3, 2, 1) = 0.7f;
      for (int32_t J = 1; J <= 4; ++J)
        for (int32_t k = 1; k <= 2; ++k) {
          for (int32_t c = 1; c <= 6; ++c)
            m.PNN(J, c, k) = m.TKAN(J, c, k) = m.TKIN(J, c, k) = kOld;
          for (int32_t t = 1; t <= 2; ++t) m.QLT(J, t, k) = kOld;
        }
      m.CURLINK = 1;
      if (full) {
        DATATR(m, 1);
        want = loaded_state(m, 1);
        EXPECT_EQ(m.QLT(2, 1, 2),
                  it == 2 ? m.QLTR(3, 1) * 0.7f / 2.0f : m.QLTR(3, 1) * 0.75f / 2.0f);
        continue;
      }
      load_without_layers(m);
      EXPECT_EQ(loaded_state(m, 1), want);
      for (int32_t J = 1; J <= 4; ++J)
        for (int32_t k = 1; k <= 2; ++k) {
          for (int32_t c = 1; c <= 6; ++c)
            for (float x : {m.PNN(J, c, k), m.TKAN(J, c, k), m.TKIN(J, c, k)}) EXPECT_EQ(x, kOld);
          for (int32_t t = 1; t <= 2; ++t) EXPECT_EQ(m.QLT(J, t, k), kOld);
        }
    }
  }
}

// The mean bed has a value for every point count: over the inner points' span when it has
// one, else the mean of the inner points, else of all points.
TEST_F(Datatr, MeanBedOfShortSections) {
  struct Case {
    const char* name;
    std::vector<testing::Pt> pts;
    float mean;
  };
  const Case cases[] = {
      {"one point", {{0, 7}}, 7.0f},
      {"two points", {{0, 8}, {10, 4}}, 6.0f},
      {"three points", {{0, 9}, {5, 1}, {10, 9}}, 1.0f},
      {"inner points at one station", {{0, 9}, {5, 2}, {5, 4}, {10, 9}}, 3.0f},
      {"trapezoid", {{0, 9}, {2, 1}, {4, 3}, {6, 3}, {10, 9}}, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = setup();
    lone_link(m, 2);
    set_net_section(m, 2, 1, c.pts, 0.1f);
    m.IBEDLV = 3;
    m.CURLINK = 1;
    DATATR(m, 1);
    EXPECT_FLOAT_EQ(m.AVTALW1(2, 1), c.mean);
    EXPECT_TRUE(std::isfinite(m.S0(1)));
    DATATR(m, -1);
    EXPECT_FLOAT_EQ(m.AVTALW(2, 1), c.mean);
  }
}

}  // namespace
}  // namespace corvala
