#include "sediment/suspended/react.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "sediment/suspended/disper_fixture.h"

namespace corvala {
namespace {

class React : public testing::SuspendedFixture {
 protected:
  // Section 2 of a three-section link, DT = 1 s, A = 1 ft2, so DT rA = ACOF and DT rB = BCOF.
  Model& section(Release release = Release::v38) {
    Model& m = one_link(3, 1, 1, release);
    m.DTSUB = 1.0f;
    for (int32_t I = 1; I <= 3; ++I) m.AREA4(I, 1, 1) = 1.0f;
    return m;
  }
};

// A link swept whole takes blocks of neighbouring sections side by side: every section must
// come out bit for bit as REACT gives it on its own. The link's sections run through a table
// of saved values and coefficients that reach every branch (limits above and below, a value
// brought down to its upper limit and tested again, zero saved values and values under the
// limiter's floor, a zero, negative or non-finite result, no area, clipping), with sections
// left over after the blocks, a zero reach (which keeps its section and those beside it out of
// the blocks) and both releases.
TEST_F(React, LinkGivesEverySectionAsOnItsOwn) {
  struct Values {
    float area, acof, bcof, conp, conxp;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Values table[] = {
      {1.0f, 5.0f, 0.0f, 1.0f, 0.0f},
      {1.0f, 0.0f, 9.0f, 1.0f, 0.5f},
      {1.0f, 0.0f, 3.0f, 2.0f, -4.0f},
      {1.0f, 2000.0f, 0.0f, 2.0f, -4.0f},
      {1.0f, 5.0f, 0.0f, 0.0f, 0.0f},
      {1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {0.0f, 1.0f, 1.0f, 1.0f, 1.0f},
      {1.0f, 3.0f, 0.0f, 3.0f, 0.0f},
      {1.0f, -50.0f, 0.0f, 1.0f, 2.0f},
      {2.0f, 1.0f, -2.0f, 1.0f, 1.0f},
      {1.0f, inf, 0.0f, 1.0f, 1.0f},
      {1.0f, 0.3f, 0.2f, 0.7f, -0.0f},
      {0.5f, 1e30f, 1e-30f, 1e-3f, 1e30f},
      {1.0f, 0.01f, 0.02f, 5.0f, -0.001f},
      {3.0f, 7.0f, 0.5f, 2.0f, 0.25f},
      {1.0f, 1.5f, 0.5f, 1.0f, -1.0f},
      {1.0f, 0.0f, -1.0f, 1.0f, 1.0f},
      // saved values under the limiter's floor: a change bounded itself, up and down
      {1.0f, 5.0f, 0.0f, 4e-6f, 0.0f},
      {1.0f, 0.0f, 9.0f, 8e-6f, 1e-6f},
      {1.0f, 1e-6f, 0.0f, 2e-6f, 0.0f},
  };
  struct Case {
    Release release;
    float ratmax;
    int32_t noclip;
    int32_t zero_reach;  // a section with a zero reach, 0 for none
  };
  const Case cases[] = {{Release::v38, 2.0f, 0, 0},  {Release::v38, 1.5f, 1, 0},
                        {Release::v38, 1.0f, 0, 0},  {Release::v38, 0.5f, 0, 0},
                        {Release::v38, 2.0f, 0, 11}, {Release::v36, 2.0f, 0, 0}};
  constexpr int32_t n = 39;
  for (const Case& c : cases) {
    for (int32_t shift = 0; shift < 3; ++shift) {
      auto build = [&]() -> Model& {
        Model& m = one_link(n, 1, 1, c.release);
        m.DTSUB = 0.8f;
        m.RATMAX = c.ratmax;
        m.NOCLIP = c.noclip;
        m.conmax = 6.0f;
        m.conxmax = 3.0f;
        for (int32_t I = 1; I <= n; ++I) {
          const Values& v = table[(I * 7 + shift) % std::size(table)];
          m.AREA4(I, 1, 1) = v.area;
          m.ACOF(I, 1, 1, 1) = v.acof;
          m.BCOF(I, 1, 1, 1) = v.bcof;
          m.CONP(I, 1, 1, 1) = v.conp;
          m.CONXP(I, 1, 1, 1) = v.conxp;
          m.CON(I, 1, 1, 1) = -7.0f;  // what a section without exchange keeps
          m.CONX(I, 1, 1, 1) = 9.0f;
          if (I < n) m.REACH(I, 1) = I == c.zero_reach ? 0.0f : 100.0f + 10.0f * I;
        }
        return m;
      };
      std::vector<uint32_t> alone;
      {
        Model& m = build();
        for (int32_t I = n; I >= 1; --I) REACT(m, I, 1, 1, 1);
        for (int32_t I = 1; I <= n; ++I) {
          alone.push_back(std::bit_cast<uint32_t>(m.CON(I, 1, 1, 1)));
          alone.push_back(std::bit_cast<uint32_t>(m.CONX(I, 1, 1, 1)));
        }
      }
      Model& m = build();
      react_link(m, 1, 1, 1);
      for (int32_t I = 1; I <= n; ++I) {
        EXPECT_EQ(std::bit_cast<uint32_t>(m.CON(I, 1, 1, 1)), alone[2 * (I - 1)])
            << c.ratmax << " " << shift << " section " << I;
        EXPECT_EQ(std::bit_cast<uint32_t>(m.CONX(I, 1, 1, 1)), alone[2 * (I - 1) + 1])
            << c.ratmax << " " << shift << " section " << I;
      }
    }
  }
}

// The limiter, clipping and gradient cases: saved values, coefficients at sections 2 and 3,
// the result at section 2 (worked by hand from the implicit sink and the limits).
TEST_F(React, OneSection) {
  struct Case {
    const char* what;
    float conp, conxp, a2, b2, a3, b3;
    int32_t noclip;
    float conmax;
    float con, conx;
  };
  const Case cases[] = {
      {"no exchange leaves both", 4.0f, -0.5f, 0, 0, 0, 0, 0, 1e6f, 4.0f, -0.5f},
      {"pick-up 5 gives 6, held at 2x", 1.0f, 0.0f, 5, 0, 5, 0, 0, 1e6f, 2.0f, 0.0f},
      {"sink 9 gives 0.1, held at 1/2", 1.0f, 0.0f, 0, 9, 0, 9, 0, 1e6f, 0.5f, 0.0f},
      // under the floor (1e-5) the change is bounded by (R - 1) floors, not held at zero
      {"from zero a pick-up rises by the floor", 0.0f, 0.0f, 5, 0, 5, 0, 0, 1e6f, 1e-5f, 0.0f},
      {"under the floor a sink falls by half the floor", 0.8e-5f, 0.0f, 0, 9, 0, 9, 0, 1e6f,
       0.3e-5f, 0.0f},
      {"zero over zero stays", 0.0f, 0.0f, 0, 0, 0, 0, 0, 1e6f, 0.0f, 0.0f},
      // gradient: (CONXP + DT (dA - dB CON)) / (1 + DT rB), differences over 500 ft
      {"sink 3: both held at 1/R, the gradient keeps its sign", 2.0f, -4.0f, 0, 3, 0, 3, 0, 1e6f,
       1.0f, -2.0f},
      {"a zero gradient counts positive", 2.0f, -4.0f, 2000, 0, 0, 0, 0, 1e6f, 4.0f, 2.0f},
      {"clipped at conmax", 3.0f, 0.0f, 2, 0, 2, 0, 0, 4.0f, 4.0f, 0.0f},
      {"NOCLIP passes conmax", 3.0f, 0.0f, 2, 0, 2, 0, 1, 4.0f, 5.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Model& m = section();
    m.CONP(2, 1, 1, 1) = c.conp;
    m.CONXP(2, 1, 1, 1) = c.conxp;
    m.ACOF(2, 1, 1, 1) = c.a2;
    m.BCOF(2, 1, 1, 1) = c.b2;
    m.ACOF(3, 1, 1, 1) = c.a3;
    m.BCOF(3, 1, 1, 1) = c.b3;
    m.NOCLIP = c.noclip;
    m.conmax = c.conmax;
    REACT(m, 2, 1, 1, 1);
    EXPECT_FLOAT_EQ(m.CON(2, 1, 1, 1), c.con) << c.what;
    EXPECT_FLOAT_EQ(m.CONX(2, 1, 1, 1), c.conx) << c.what;
  }
}

// The gradient follows the change of the coefficients toward the section upstream.
TEST_F(React, GradientFromCoefficientDifferences) {
  Model& m = section();
  m.CONP(2, 1, 1, 1) = 1.0f;
  m.CONXP(2, 1, 1, 1) = 0.01f;
  m.ACOF(2, 1, 1, 1) = 0.3f, m.ACOF(3, 1, 1, 1) = 0.2f;
  m.BCOF(2, 1, 1, 1) = 0.2f, m.BCOF(3, 1, 1, 1) = 0.4f;
  REACT(m, 2, 1, 1, 1);
  const double con = (1.0 + 0.3) / 1.2;
  const double conx = (0.01 + (0.1 / 500.0 - (-0.2 / 500.0) * con)) / 1.2;
  EXPECT_NEAR(m.CON(2, 1, 1, 1), con, 1e-6);
  EXPECT_NEAR(m.CONX(2, 1, 1, 1), conx, 1e-8);

  // At the upstream end the differences are zero: the gradient only feels the sink.
  m.CONP(3, 1, 1, 1) = 1.0f;
  m.CONXP(3, 1, 1, 1) = 0.01f;
  REACT(m, 3, 1, 1, 1);
  EXPECT_NEAR(m.CONX(3, 1, 1, 1), 0.01 / 1.4, 1e-8);
}

// A section without tube area is left alone; a reach of zero length gives no gradient
// source instead of an infinite one, once reported.
TEST_F(React, ZeroAreaAndZeroReach) {
  Model& m = section();
  m.AREA4(2, 1, 1) = 0.0f;
  m.CON(2, 1, 1, 1) = 7.0f;
  m.CONP(2, 1, 1, 1) = 3.0f;
  m.ACOF(2, 1, 1, 1) = 5.0f;
  REACT(m, 2, 1, 1, 1);
  EXPECT_EQ(m.CON(2, 1, 1, 1), 7.0f);

  m.AREA4(2, 1, 1) = 1.0f;
  m.REACH(2, 1) = 0.0f;
  m.CONXP(2, 1, 1, 1) = 0.02f;
  m.ACOF(3, 1, 1, 1) = 4.0f;
  REACT(m, 2, 1, 1, 1);
  REACT(m, 2, 1, 1, 1);
  EXPECT_TRUE(std::isfinite(m.CONX(2, 1, 1, 1)));
  EXPECT_FLOAT_EQ(m.CONX(2, 1, 1, 1), 0.02f);
  EXPECT_EQ(testing::count_of(listing(), "WARNING NO. 24"), 1) << listing();
}

// Release 3.6: no limiter; the concentration is clipped before the gradient uses it.
TEST_F(React, Release36) {
  Model& m = section(Release::v36);
  m.CONP(2, 1, 1, 1) = 1.0f;
  m.ACOF(2, 1, 1, 1) = 5.0f;  // 6 without the limiter
  m.BCOF(2, 1, 1, 1) = 0.5f;  // sink over the reach: dB = 0.5 / 500
  m.conmax = 3.0f;
  m.NOCLIP = 1;  // not a switch of release 3.6
  REACT(m, 2, 1, 1, 1);
  EXPECT_FLOAT_EQ(m.CON(2, 1, 1, 1), 3.0f);
  EXPECT_NEAR(m.CONX(2, 1, 1, 1), (5.0 / 500.0 - 0.001 * 3.0) / 1.5, 1e-7);
}

// With the bed paying, the gradient the exchange leaves is that of the concentrations it
// leaves: the rates' own gradient (here that of the change the rates want, ACOF rising
// linearly) changed by the along-stream difference of the cuts to the change (the limiter,
// which a fixed bed keeps, and the room of the bed) over their reach, the upstream end by the
// reach below it.
TEST_F(React, ExchangeFormGradientFollowsTheChangeMade) {
  Model& m = section();
  m.ISEDI = 1;
  m.FIXBED = 1;
  m.ICONFRM = 1;
  const float conp[] = {1.0f, 1.0f, 1.0f}, conxp[] = {0.01f, -0.02f, 0.03f};
  for (int32_t I = 1; I <= 3; ++I) {
    m.CON(I, 1, 1, 1) = conp[I - 1];
    m.CONX(I, 1, 1, 1) = conxp[I - 1];
    m.ACOF(I, 1, 1, 1) = 0.4f * static_cast<float>(I);  // 1.4, 1.8, 2.2 before the cuts
    m.VEL4(I, 1, 1) = 0.0f;
    m.exchange_room(I, 1, 1, 1) = 1e9f;
  }
  m.exchange_room(2, 1, 1, 1) = 0.1f * 500.0f;  // 0.1 of concentration over its reach
  bed_exchange_link(m, 1, 1, 1, InflowEnd::exchanged);
  const double change[] = {0.4, 0.1, 1.0};  // the limiter keeps 2 at most
  for (int32_t I = 1; I <= 3; ++I)
    EXPECT_NEAR(m.CON(I, 1, 1, 1), conp[I - 1] + change[I - 1], 1e-6) << I;
  EXPECT_NEAR(m.CONX(1, 1, 1, 1), 0.01 + (0.4 - 0.1) / 500.0, 1e-8);
  EXPECT_NEAR(m.CONX(2, 1, 1, 1), -0.02 + (0.1 - change[2]) / 500.0, 1e-8);
  // At the upstream end the rates have no gradient: only the cuts, 0.7 and 0.2, move it.
  EXPECT_NEAR(m.CONX(3, 1, 1, 1), 0.03 + (-0.7 + 0.2) / 500.0, 1e-8);
}

// Along a link long enough for its sections to go four at a time, each section's gradient is
// still the rates' own, CONXP + DT dA (ACOF over A = 1 ft2, DT = 1 s, the sink 0), changed by
// the difference of the cuts over its reach (420 ft to 660 ft): the limiter of a fixed bed (a
// change held to 2x), the floor at 0 (section 7 asks for -2 and keeps 0.5) and the bed's room
// (sections 5 and 10 hold 0.1 of concentration over the length they stand for).
TEST_F(React, ExchangeGradientFollowsTheCutsAlongALongLink) {
  constexpr int32_t n = 14;
  const auto acof = [](int32_t I) { return I == 7 ? -3.0 : 0.4 * I; };
  const auto roomy = [](int32_t I) { return I != 5 && I != 10; };
  const auto reach = [](int32_t I) { return 400.0 + 20.0 * I; };
  {
    Model& m = one_link(n);
    m.DTSUB = 1.0f;
    m.ISEDI = 1;
    m.FIXBED = 1;
    for (int32_t I = 1; I <= n; ++I) {
      m.AREA4(I, 1, 1) = 1.0f;
      m.VEL4(I, 1, 1) = 0.0f;
      m.CON(I, 1, 1, 1) = 1.0f;
      m.CONX(I, 1, 1, 1) = 0.001f;
      m.ACOF(I, 1, 1, 1) = static_cast<float>(acof(I));
      if (I < n) m.REACH(I, 1) = static_cast<float>(reach(I));
      m.exchange_room(I, 1, 1, 1) = roomy(I) ? 1e9f : static_cast<float>(0.1 * (reach(I) - 10.0));
    }
    bed_exchange_link(m, 1, 1, 1, InflowEnd::exchanged);
    const auto made = [&](int32_t I) {
      if (!roomy(I)) return 1.1;
      return I == 7 ? 0.5 : std::min(1.0 + acof(I), 2.0);
    };
    const auto cut = [&](int32_t I) { return made(I) - (1.0 + acof(I)); };
    for (int32_t I = 1; I <= n; ++I) EXPECT_NEAR(m.CON(I, 1, 1, 1), made(I), 1e-6) << I;
    for (int32_t I = 1; I < n; ++I) {
      const double rates = 0.001 + (acof(I) - acof(I + 1)) / reach(I);
      EXPECT_NEAR(m.CONX(I, 1, 1, 1), rates + (cut(I) - cut(I + 1)) / reach(I), 1e-8) << I;
    }
    const double top = 0.001 + (cut(n - 1) - cut(n)) / reach(n - 1);
    EXPECT_NEAR(m.CONX(n, 1, 1, 1), top, 1e-8);
  }
}

// A sink the bed pays for whole leaves the rates' gradient, not the difference of the changes
// over the reach; what the held inflow end drops, the water below it pays, and the gradients
// beside that section follow the drop over their reaches (the end's water, half a reach, drops
// 1 - 1/1.1 of it: 0.04545 of section 2's concentration).
TEST_F(React, ExchangeGradientKeepsAResolvedProfile) {
  Model& m = section();
  m.ISEDI = 1;
  m.IPROC = 7;
  const float con[] = {0.81f, 0.9f, 1.0f};
  for (int32_t I = 1; I <= 3; ++I) {
    m.CON(I, 1, 1, 1) = con[I - 1];
    m.CONX(I, 1, 1, 1) = -0.1f * con[I - 1] / 500.0f;
    m.BCOF(I, 1, 1, 1) = 0.1f;
    m.VEL4(I, 1, 1) = 500.0f;
    m.exchange_room(I, 1, 1, 1) = 1e9f;
  }
  bed_exchange_link(m, 1, 1, 1, InflowEnd::held);
  const double paid = (1.0 - 1.0 / 1.1) * 250.0 / 500.0;
  EXPECT_NEAR(m.CON(2, 1, 1, 1), 0.9 / 1.1 - paid, 1e-6);
  EXPECT_NEAR(m.CONX(1, 1, 1, 1), -0.1 * 0.81 / 500.0 / 1.1 + paid / 500.0, 1e-9);
  EXPECT_NEAR(m.CONX(2, 1, 1, 1), -0.1 * 0.9 / 500.0 / 1.1 - paid / 500.0, 1e-9);
}

// A held inflow end keeps the inflow's value; its bed takes what the inflow's water drops over
// the water the end holds, and the water that has passed into the reach below pays for it, so
// that water and bed together keep what they held. Without advection (settled) nothing below
// pays: the inflow brings what the end's bed takes. The deposit: 1 - 1/1.1 of the end's water.
TEST_F(React, HeldInflowEndTradesWithItsBed) {
  for (InflowEnd end : {InflowEnd::held, InflowEnd::settled}) {
    Model& m = section();
    m.ISEDI = 1;
    m.IPROC = end == InflowEnd::held ? 7 : 4;
    for (int32_t I = 1; I <= 3; ++I) {
      m.CON(I, 1, 1, 1) = 1.0f;
      m.BCOF(I, 1, 1, 1) = 0.1f;  // DT rB = 0.1 with DT 1 s over 1 ft2
      m.AREA4(I, 1, 1) = 1.0f;
      m.exchange_room(I, 1, 1, 1) = 1e9f;
    }
    m.DTSUB = 1.0f;
    const ExchangeBill bill = bed_exchange_link(m, 1, 1, 1, end);
    EXPECT_EQ(m.CON(3, 1, 1, 1), 1.0f);
    const double water3 = end == InflowEnd::held ? 250.0 : 500.0;  // half its reach, or all
    const double dropped = (1.0 - 1.0 / 1.1) * water3;
    EXPECT_NEAR(m.exchange_taken(3, 1, 1, 1), -dropped, 1e-3);
    if (end == InflowEnd::held) {
      // section 2 holds 500 ft of water: its own settling, then what the end dropped
      EXPECT_NEAR(m.CON(2, 1, 1, 1), 1.0 / 1.1 - dropped / 500.0, 1e-6);
      EXPECT_NEAR(bill.water, m.exchange_taken(1, 1, 1, 1) + m.exchange_taken(2, 1, 1, 1) - dropped,
                  1e-3);
      EXPECT_EQ(bill.inflow, 0.0);
    } else {
      EXPECT_NEAR(m.CON(2, 1, 1, 1), 1.0 / 1.1, 1e-6);
      EXPECT_NEAR(bill.inflow, dropped, 1e-3);
    }
  }
}

}  // namespace
}  // namespace corvala
