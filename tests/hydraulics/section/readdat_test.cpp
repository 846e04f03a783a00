#include "hydraulics/section/readdat.h"

#include <gtest/gtest.h>

#include "hydraulics/section/frloss.h"
#include "hydraulics/section/section_fixture.h"

namespace corvala {
namespace {

using Readdat = testing::SharedModel;

// Header and wall cells rebuilt from the point count and station; the last division line
// moves onto the right wall when it lies at or beyond the last point, and only then.
TEST_F(Readdat, CrossecRebuildsHeaderWallsAndLastLine) {
  struct Case {
    const char* name;
    int32_t np;
    int32_t ndiv;
    float last_line;  // station of the last division line before
    float want;       // and after
  };
  const Case cases[] = {
      {"line at the last point", 3, 2, 30.0f, 31.0f},
      {"line beyond the last point", 3, 2, 45.0f, 31.0f},
      {"line left of the last point", 3, 2, 29.5f, 29.5f},
      {"one point", 1, 1, 10.0f, 11.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = fresh(Release::v38);
    m.NSECW = 1;
    m.NPOINTS(1) = c.np;
    m.STA(1) = 5280.0f;
    for (int32_t p = 1; p <= c.np; ++p) {
      m.CROSLOC(1, p + 2) = 10.0f * static_cast<float>(p);
      m.BOTTOM(1, p + 2) = 1.0f;
    }
    m.NDIVI(1) = c.ndiv;
    m.NDIV(1) = 7;
    m.DL(1, 1) = 12.0f;
    m.DL(1, c.ndiv) = c.last_line;
    CROSSEC(m);
    const int32_t np = c.np;
    EXPECT_EQ(m.NDIV(1), c.ndiv);
    EXPECT_EQ(m.CROSLOC(1, 1), 5280.0f);
    EXPECT_EQ(m.BOTTOM(1, 1), static_cast<float>(np));
    EXPECT_EQ(m.BOTTOM(1, 2), 99999.0f);
    EXPECT_EQ(m.BOTTOM(1, np + 3), 99999.0f);
    EXPECT_EQ(m.CROSLOC(1, 2), 10.0f);
    EXPECT_EQ(m.CROSLOC(1, np + 3), 10.0f * static_cast<float>(np) + 1.0f);
    EXPECT_EQ(m.DL(1, c.ndiv), c.want);
    if (c.ndiv > 1) {
      EXPECT_EQ(m.DL(1, 1), 12.0f);  // lines other than the last stay
    }
  }
}

// End cells of the roughness row, and the friction-law word read as a blank-padded field.
TEST_F(Readdat, RoughnsEndCellsAndFrictionLaw) {
  struct Case {
    const char* word;
    int32_t law;  // starting from 9
  };
  const Case cases[] = {{"MANNING", 1},  {"MANNING ", 1}, {"CHEZY", 2},
                        {"DARCY   ", 3}, {"manning", 9},  {"", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    Model& m = fresh(Release::v38);
    m.NSECW = 1;
    testing::set_work_section(m, 1, {{0, 5}, {10, 0}, {20, 5}}, 0.0f);
    m.RN(1, 3) = 0.02f;
    m.RN(1, 5) = 0.05f;
    m.FRLAW.assign(c.word);
    m.IFRLAW = 9;
    READDAT(m);
    EXPECT_EQ(m.IFRLAW, c.law);
    EXPECT_EQ(m.RN(1, 1), 0.02f);
    EXPECT_EQ(m.RN(1, 2), 0.02f);
    EXPECT_EQ(m.RN(1, 6), 0.05f);
  }
}

// The counts are saved for CROSSEC, the point count truncated from the count cell; no
// working section, no change.
TEST_F(Readdat, PrepdatSavesCounts) {
  Model& m = fresh(Release::v38);
  m.NSECW = 2;
  m.BOTTOM(1, 1) = 12.9f;
  m.NDIV(1) = 4;
  m.BOTTOM(2, 1) = 3.0f;
  m.NDIV(2) = 1;
  m.NPOINTS(3) = 77;
  m.BOTTOM(3, 1) = 5.0f;
  PREPDAT(m);
  EXPECT_EQ(m.NPOINTS(1), 12);
  EXPECT_EQ(m.NDIVI(1), 4);
  EXPECT_EQ(m.NPOINTS(2), 3);
  EXPECT_EQ(m.NDIVI(2), 1);
  EXPECT_EQ(m.NPOINTS(3), 77);
  m.NSECW = 0;
  m.BOTTOM(1, 1) = 2.0f;
  READDAT(m);
  PREPDAT(m);
  EXPECT_EQ(m.NPOINTS(1), 12);
  EXPECT_EQ(m.BOTTOM(1, 1), 2.0f);
}

// The friction loss of a reach: length times the mean of the two friction slopes (Q/K)^2.
TEST_F(Readdat, FrlossAveragesFrictionSlopes) {
  struct Case {
    float q, k1, k2, dx, hf;
  };
  const Case cases[] = {
      {500.0f, 10000.0f, 10000.0f, 400.0f, 400.0f * 0.0025f},                   // equal K
      {500.0f, 10000.0f, 5000.0f, 400.0f, 0.5f * 400.0f * (0.0025f + 0.01f)},   // mean slope
      {-500.0f, 10000.0f, 5000.0f, 400.0f, 0.5f * 400.0f * (0.0025f + 0.01f)},  // sign
      {0.0f, 10000.0f, 5000.0f, 400.0f, 0.0f},                                  // no flow
      {500.0f, 10000.0f, 5000.0f, 0.0f, 0.0f},                                  // no length
  };
  for (const Case& c : cases) {
    Model& m = fresh(Release::v38);
    m.QTEM(3) = c.q;
    m.RK1 = c.k1;
    m.RK2 = c.k2;
    m.DXR = c.dx;
    float hf = -1.0f;
    FRLOSS(m, hf, 3);
    EXPECT_FLOAT_EQ(hf, c.hf) << c.q << " " << c.k2 << " " << c.dx;
  }
}

}  // namespace
}  // namespace corvala
