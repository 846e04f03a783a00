// The width test: its decision between the bank and the vertical trial, the flags, the
// geometry it leaves, and when it runs.

#include "sediment/routing/mnchck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sediment/routing/width_fixture.h"

namespace corvala::testing::width {
namespace {

// A vertical shift of the wetted points of tube T within the section's bed limits (the trial
// needs nothing more of the bed-change routines).
void shift_tube(Model& m, int32_t J, int32_t T, float dz) {
  const auto np = static_cast<int32_t>(m.BOTTOM(J, 1));
  for (int32_t p = 3; p <= np + 2; ++p) {
    const float x = m.CROSLOC(J, p);
    if (m.YLOC(J, 1) <= x && x <= m.YLOC(J, m.nstube + 1) && m.YLOC(J, T) <= x &&
        x <= m.YLOC(J, T + 1) && m.BOTTOM(J, p) < m.WSE(J))
      m.BOTTOM(J, p) = std::clamp(m.BOTTOM(J, p) + dz, m.CBLI(J), m.CBHI(J));
  }
}
void raise_tube(Model& m, int32_t J, int32_t T, float dz) { shift_tube(m, J, T, dz); }
void deepen_tube(Model& m, int32_t J, int32_t T, float dz) { shift_tube(m, J, T, -dz); }

class WidthTest : public WidthFixture {
 protected:
  // Three equal sections 100 ft apart with two tubes split at mid-width, water edges found on
  // the banks, the load QBT falling (deposition) or constant (scour) along the link, and the
  // bed free to move between the limits lo and 100 ft.
  Model& link(const std::vector<Pt>& pts, float ws, float left, float right, bool deposit,
              float lo = -100.0f) {
    Model& m = model();
    for (int32_t J = 1; J <= 3; ++J) {
      section(J, pts, ws, 100.0f * static_cast<float>(J - 1), 500.0f);
      tubes(J, {left, (left + right) / 2.0f, right});
      m.CBLI(J) = lo;
      m.CBHI(J) = 100.0f;
    }
    for (int32_t J = 0; J <= 3; ++J) m.QBT(J) = deposit ? static_cast<float>(3 - J) : 0.0f;
    m.ALTHK = 0.5f;
    m.NMIN = 1;
    m.MINSW = 1;
    return m;
  }
};

// Under scour, a slot whose bed lies on its lower limit gains conveyance only from widening its
// walls, so its bank tubes are flagged; a wide shallow channel gains more from deepening than
// from widening by the same area (5/3 of the conveyance per unit area), so nothing is flagged.
// Either way every section is left exactly as found.
TEST_F(WidthTest, WideningAgainstDeepening) {
  struct Case {
    const char* name;
    std::vector<Pt> pts;
    float left, right, lo;
    int32_t flag;
  };
  const Case cases[] = {
      {"slot",
       {{-10, 20.5f}, {0, 20}, {0.2f, 0}, {2.2f, 0}, {2.4f, 20}, {12.4f, 20.5f}},
       0.001f,
       2.399f,
       0.0f,
       1},
      {"wide",
       {{-10, 20.5f}, {0, 20}, {10, 18}, {210, 18}, {220, 20}, {230, 20.5f}},
       0.5f,
       219.5f,
       -100.0f,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset(Release::v38);
    Model& m = link(c.pts, 19.9f, c.left, c.right, false, c.lo);
    const std::vector<Pt> before = points(2);
    MNCHCK(m, &raise_tube, &deepen_tube);
    for (int32_t J = 1; J <= 3; ++J) {
      EXPECT_EQ(m.ISWCW(J, 1), c.flag) << J;
      EXPECT_EQ(m.ISWCW(J, 2), c.flag) << J;
      EXPECT_EQ(m.ISWCN(J, 1), 0);
      const std::vector<Pt> after = points(J);
      for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].z, before[i].z);
      }
    }
  }
}

// Under deposition the trials narrow and raise: the wide channel loses least by narrowing
// (its banks win), the slot least by raising.
TEST_F(WidthTest, NarrowingAgainstRaising) {
  const std::vector<Pt> wide = {{-10, 20.5f}, {0, 20},   {10, 18},
                                {210, 18},    {220, 20}, {230, 20.5f}};
  Model& m = link(wide, 19.9f, 0.5f, 219.5f, true);
  MNCHCK(m, &raise_tube, &deepen_tube);
  EXPECT_EQ(m.ISWCN(2, 1), 1);
  EXPECT_EQ(m.ISWCN(2, 2), 1);
  EXPECT_EQ(m.ISWCW(2, 1), 0);
}

// Middle tubes are never flagged; the first section takes the second's flags; with nothing
// moved by the bank trial (a fixed bed) there is no flag.
TEST_F(WidthTest, FlagRule) {
  const std::vector<Pt> slot = {{-10, 20.5f}, {0, 20},    {0.2f, 0},
                                {2.2f, 0},    {2.4f, 20}, {12.4f, 20.5f}};
  Model& m = link(slot, 19.9f, 0.001f, 2.399f, false, 0.0f);
  for (int32_t J = 1; J <= 3; ++J) tubes(J, {0.001f, 0.8f, 1.6f, 2.399f});
  // Section 1 alone would not be tested as scour: its own load falls.
  m.QBT(0) = 5.0f;
  m.QBT(1) = 0.0f;
  MNCHCK(m, &raise_tube, &deepen_tube);
  for (int32_t J = 1; J <= 3; ++J) {
    EXPECT_EQ(m.ISWCW(J, 1), 1) << J;
    EXPECT_EQ(m.ISWCW(J, 2), 0) << J;
    EXPECT_EQ(m.ISWCW(J, 3), 1) << J;
    EXPECT_EQ(m.ISWCN(J, 1), 0) << J;
  }
  reset(Release::v38);
  Model& f = link(slot, 19.9f, 0.001f, 2.399f, false, 0.0f);
  f.FIXBED = 1;
  MNCHCK(f, &raise_tube, &deepen_tube);
  for (int32_t J = 1; J <= 3; ++J) EXPECT_EQ(f.ISWCW(J, 1), 0);
}

// The test is due in the first sub-step of the steps where ITM1 - 1 is a multiple of NMIN,
// only with the switch on.
TEST_F(WidthTest, WhenDue) {
  struct Case {
    int32_t minsw, s, itm1, nmin;
    bool due;
  };
  const Case cases[] = {{0, 1, 1, 1, false}, {1, 1, 1, 1, true},  {1, 2, 1, 1, false},
                        {1, 1, 4, 3, true},  {1, 1, 5, 3, false}, {1, 1, 7, 3, true},
                        {1, 1, 5, 0, true}};
  Model& m = model();
  for (const Case& c : cases) {
    m.MINSW = c.minsw;
    m.ITM1 = c.itm1;
    m.NMIN = c.nmin;
    EXPECT_EQ(width_test_due(m, c.s), c.due);
  }
}

// With the switch off, as every deck sets it, the step after a sub-step only clears the
// flags: no trial, no flag, no change of the sections.
TEST_F(WidthTest, SwitchOffChangesNothing) {
  const std::vector<Pt> slot = {{-10, 20.5f}, {0, 20},    {0.2f, 0},
                                {2.2f, 0},    {2.4f, 20}, {12.4f, 20.5f}};
  Model& m = link(slot, 19.9f, 0.001f, 2.399f, false, 0.0f);
  m.MINSW = 0;
  m.ISWCW(2, 1) = 1;
  m.ISWCN(3, 2) = 1;
  const std::vector<Pt> before = points(2);
  width_test_after_substep(m, 1, &raise_tube, &deepen_tube);
  for (int32_t J = 1; J <= 3; ++J) {
    for (int32_t t = 1; t <= 2; ++t) {
      EXPECT_EQ(m.ISWCW(J, t), 0);
      EXPECT_EQ(m.ISWCN(J, t), 0);
    }
  }
  const std::vector<Pt> after = points(2);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].x, before[i].x);
  // Switched on, the same step flags the slot's bank tubes.
  m.MINSW = 1;
  width_test_after_substep(m, 1, &raise_tube, &deepen_tube);
  EXPECT_EQ(m.ISWCW(2, 1), 1);
}

}  // namespace
}  // namespace corvala::testing::width
