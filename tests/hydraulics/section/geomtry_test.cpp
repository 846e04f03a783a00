#include "hydraulics/section/geomtry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hydraulics/section/section_fixture.h"
#include "state/file_units.h"

namespace corvala {
namespace {

using testing::Pt;
using testing::rectangle;
using testing::set_work_section;

struct Props {
  float A, R, D, W, K;
};

// Section 1 of link 1 (a one-section link, so it is network section 1), Manning.
class Geomtry : public testing::SharedModel {
 protected:
  Model& setup(const std::vector<Pt>& pts, float n, int32_t law = 1, int32_t bedlv = 0) {
    Model& m = fresh(Release::v38);
    m.CURLINK = 1;
    m.II(1) = 1;
    m.NSECW = 1;
    m.IFRLAW = law;
    m.IBEDLV = bedlv;
    m.FFACT(1, 1) = n;
    set_work_section(m, 1, pts, n);
    return m;
  }
  static Props eval(Model& m, float ws) {
    Props p{};
    GEOMTRY(m, 1, p.A, p.R, p.D, p.W, p.K, ws);
    return p;
  }
};

constexpr double kManning = 1.486;
constexpr double kExp = 0.666667;

double manning_strip(double a, double r, double n) { return kManning * a * std::pow(r, kExp) / n; }

void expect_rel(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, 2e-5 * std::fabs(want) + 1e-6) << what;
}

// Area, wetted perimeter, widths, radius, depth, conveyance, centroid depth and energy
// coefficient of prismatic channels against their closed forms, the conveyance summed over
// the strips between neighbouring points (each with its own radius). The stages include one
// exactly at a bank top, where the walk must count the width once.
TEST_F(Geomtry, PrismaticSectionsMatchClosedForms) {
  struct Expect {
    double A, P, T, K, ybar, alpha;
  };
  const double n = 0.03;
  auto rect = [&](double b, double y) {
    const double A = b * y;
    return Expect{A, b + 2 * y, b, manning_strip(A, y, n), y / 2, 1.0};
  };
  auto trap = [&](double b, double z, double y) {
    const double side = y * std::sqrt(1 + z * z);
    const double aw = 0.5 * z * y * y, ab = b * y;
    const double kw = manning_strip(aw, aw / side, n), kb = manning_strip(ab, y, n);
    const double A = ab + 2 * aw, K = kb + 2 * kw;
    const double es = kb * kb * kb / (ab * ab) + 2 * kw * kw * kw / (aw * aw);
    return Expect{A,
                  b + 2 * side,
                  b + 2 * z * y,
                  K,
                  y * (3 * b + 2 * z * y) / (6 * (b + z * y)),
                  es / (K * K * K / (A * A))};
  };
  auto vee = [&](double z, double y) {
    const double A = z * y * y, P = 2 * y * std::sqrt(1 + z * z);
    return Expect{A, P, 2 * z * y, manning_strip(A, A / P, n), y / 3, 1.0};
  };
  struct Case {
    const char* name;
    std::vector<Pt> pts;
    float ws;
    Expect e;
  };
  const std::vector<Pt> trapezoid = {{0, 5}, {10, 0}, {20, 0}, {30, 5}};
  const std::vector<Pt> v = {{0, 6}, {18, 0}, {36, 6}};
  const Case cases[] = {
      {"rectangle shallow", rectangle(20, 10), 2.0f, rect(20, 2)},
      {"rectangle deep", rectangle(20, 10), 7.5f, rect(20, 7.5)},
      {"rectangle at bank top", rectangle(20, 10), 10.0f, rect(20, 10)},
      {"trapezoid shallow", trapezoid, 1.0f, trap(10, 2, 1)},
      {"trapezoid mid", trapezoid, 2.5f, trap(10, 2, 2.5)},
      {"trapezoid at bank top", trapezoid, 5.0f, trap(10, 2, 5)},
      {"vee shallow", v, 1.0f, vee(3, 1)},
      {"vee mid", v, 3.0f, vee(3, 3)},
      {"vee at bank top", v, 6.0f, vee(3, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = setup(c.pts, static_cast<float>(n));
    const Props p = eval(m, c.ws);
    expect_rel(p.A, c.e.A, "area");
    expect_rel(p.A / p.R, c.e.P, "wetted perimeter");
    expect_rel(p.R, c.e.A / c.e.P, "hydraulic radius");
    expect_rel(p.W, c.e.T, "wetted width");
    expect_rel(m.T(1), c.e.T, "edge-to-edge width");
    expect_rel(p.D, c.e.A / c.e.T, "hydraulic depth");
    expect_rel(p.K, c.e.K, "conveyance");
    expect_rel(m.YBAR(1), c.e.ybar, "centroid depth");
    expect_rel(m.ALPHA1(1), c.e.alpha, "energy coefficient");
    EXPECT_EQ(m.XSAREA(1), p.A);
    EXPECT_EQ(m.CONVY(1), p.K);
  }
}

// The three friction laws on a rectangle, whose bottom strip has radius = depth.
TEST_F(Geomtry, FrictionLaws) {
  struct Case {
    int32_t law;
    float n;
    double K;
  };
  const double A = 20.0 * 4.0;
  const Case cases[] = {
      {1, 0.025f, manning_strip(A, 4.0, 0.025)},
      {2, 50.0f, A * 50.0 * std::sqrt(4.0)},
      {3, 0.05f, A * std::sqrt(257.6 * 4.0 / 0.05)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.law);
    Model& m = setup(rectangle(20, 10), c.n, c.law);
    expect_rel(eval(m, 4.0f).K, c.K, "conveyance");
  }
}

// A main channel with flood plains: the conveyance is the sum of the strips, each with the
// roughness of its right-hand point; a zero point roughness takes the section's value.
TEST_F(Geomtry, CompoundSectionSumsItsStrips) {
  const std::vector<Pt> pts = {{0, 10}, {0, 4},  {20, 4}, {20, 0},
                               {40, 0}, {40, 4}, {60, 4}, {60, 10}};
  Model& m = setup(pts, 0.04f);
  m.RN(1, 5) = 0.06f;  // left flood plain, ends at (20,4)
  m.RN(1, 7) = 0.0f;   // main channel, ends at (40,0): takes FFACT
  m.RN(1, 9) = 0.06f;  // right flood plain, ends at (60,4)
  m.FFACT(1, 1) = 0.03f;
  const Props p = eval(m, 6.0f);
  const double kf = manning_strip(40, 2, 0.06), kc = manning_strip(120, 6, 0.03);
  const double K = 2 * kf + kc, A = 200;
  expect_rel(p.A, A, "area");
  expect_rel(p.A / p.R, 2 + 20 + 4 + 20 + 4 + 20 + 2, "wetted perimeter");
  expect_rel(p.K, K, "conveyance");
  const double es = 2 * kf * kf * kf / (40.0 * 40.0) + kc * kc * kc / (120.0 * 120.0);
  expect_rel(m.ALPHA1(1), es / (K * K * K / (A * A)), "energy coefficient");
  EXPECT_GT(m.ALPHA1(1), 1.0f);
  EXPECT_EQ(m.RN(1, 7), 0.03f);  // replaced in place
}

// Water above both end points: the left wall adds its wet height to the perimeter, the right
// wall nothing, and the right water edge lies a hair beyond the last point.
TEST_F(Geomtry, WallsCloseTheSection) {
  Model& m = setup(rectangle(20, 10), 0.03f);
  const Props p = eval(m, 11.0f);
  expect_rel(p.A, 220, "area");
  expect_rel(p.A / p.R, 20 + 10 + 10 + 1, "wetted perimeter");
  expect_rel(p.W, 20, "wetted width");
  EXPECT_EQ(m.BEGIN(1), 0.0f);
  EXPECT_GT(m.END1(1), 20.0f);
  EXPECT_LT(m.END1(1), 20.0001f);
}

// A point exactly at the surface between two deeper points splits the water into two
// stretches whose edge-to-edge widths add up to the wet width.
TEST_F(Geomtry, PointAtSurfaceSplitsStretches) {
  Model& m = setup({{0, 10}, {10, 0}, {20, 5}, {30, 0}, {40, 10}}, 0.03f);
  const Props p = eval(m, 5.0f);
  expect_rel(p.A, 75, "area");
  expect_rel(p.W, 30, "wetted width");
  expect_rel(m.T(1), 30, "edge-to-edge width");
  expect_rel(p.D, 2.5, "hydraulic depth");
  EXPECT_EQ(m.BEGIN(1), 5.0f);
  EXPECT_EQ(m.END1(1), 35.0f);
}

// Dry stage, a deep reservoir section, and a section without width: defined results.
TEST_F(Geomtry, DryDeepAndDegenerateSections) {
  {
    SCOPED_TRACE("dry");
    Model& m = setup({{0, 10}, {5, 2}, {15, 2}, {20, 10}}, 0.03f);
    const Props p = eval(m, 1.0f);
    EXPECT_EQ(p.A, 0.01f);
    EXPECT_EQ(p.R, 2.0f);
    EXPECT_EQ(p.D, 0.0f);
    EXPECT_EQ(p.W, 0.0f);
    EXPECT_EQ(p.K, 0.01f);
    EXPECT_EQ(m.XSAREA(1), 0.0f);
    EXPECT_EQ(m.YBAR(1), 0.0f);
    EXPECT_EQ(m.ALPHA1(1), 0.0f);
    EXPECT_EQ(m.BEGIN(1), 0.0f);
    EXPECT_EQ(m.END1(1), 20.0f);
    EXPECT_EQ(m.T(1), 20.0f);
  }
  {
    // 600 ft of water keep their area: no depth is cut short.
    SCOPED_TRACE("deep");
    Model& m = setup(rectangle(100, 700), 0.03f);
    const Props p = eval(m, 600.0f);
    expect_rel(p.A, 60000, "area");
    // The strip exponent is the decimal 0.666667: at 600 ft it lies 2e-6 above 2/3.
    const double k = manning_strip(60000, 600, 0.03);
    EXPECT_NEAR(p.K, k, 1e-6 * k);
  }
  {
    // All points at one station: no width at any stage, finite depth.
    SCOPED_TRACE("one station");
    Model& m = setup({{5, 10}, {5, 0}, {5, 10}}, 0.03f);
    for (float ws : {-1.0f, 5.0f}) {
      const Props p = eval(m, ws);
      EXPECT_TRUE(std::isfinite(p.D)) << ws;
      EXPECT_EQ(p.D, 0.0f) << ws;
      EXPECT_EQ(p.A, 0.01f) << ws;
      EXPECT_TRUE(std::isfinite(m.ALPHA1(1)) && std::isfinite(m.YBAR(1))) << ws;
    }
  }
}

// The bed level of the stage by the bed-level option.
TEST_F(Geomtry, BedLevelOptions) {
  const std::vector<Pt> v = {{0, 106}, {18, 100}, {36, 106}};
  struct Case {
    const char* name;
    std::vector<Pt> pts;
    int32_t bedlv;
    float ws;
    float talw;  // expected; the prior value 77 where it stays
  };
  const Case cases[] = {
      // Uniform depth: the weighted mean depth is the depth, the bed level the bed.
      {"option 1 rectangle", rectangle(20, 10, 100), 1, 104.0f, 100.0f},
      {"option 2 rectangle", rectangle(20, 10, 100), 2, 104.0f, 100.0f},
      // Water only in wedges: no trapezoid strip, the hydraulic depth stands in.
      {"option 1 vee", v, 1, 103.0f, 101.5f},
      {"option 2 vee", v, 2, 103.0f, 101.5f},
      {"option 1 dry", v, 1, 99.0f, 99.0f},
      {"option 0", v, 0, 103.0f, 77.0f},
      {"option 3", v, 3, 103.0f, 77.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = setup(c.pts, 0.03f, 1, c.bedlv);
    m.TALW(1) = 77.0f;
    eval(m, c.ws);
    EXPECT_NEAR(m.TALW(1), c.talw, 1e-4f);
    EXPECT_LE(m.TALW(1), c.ws);
  }
}

// Coincident points under water: one line on the main listing per evaluation, a wetted
// perimeter larger by 0.1 ft, no area from the empty segment.
TEST_F(Geomtry, CoincidentPointsAreNotedOncePerEvaluation) {
  Model& m = setup({{0, 10}, {0, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 10}}, 0.03f);
  testing::MemoryUnits u;
  u.io.open_memory(kMainListing);
  m.io = &u.io;
  const Props p = eval(m, 4.0f);
  expect_rel(p.A, 80, "area");
  expect_rel(p.A / p.R, 20 + 8 + 0.1, "wetted perimeter");
  eval(m, 4.0f);
  const std::string pad(11, ' ');  // list form: a blank, then integers in 11 columns
  const std::string line =
      " point repeated! --> dper=0 at  link=" + pad + "1  ista=" + pad + "1 point=" + pad + "3\n";
  EXPECT_EQ(u.io.output(kMainListing), line + line);
  m.io = nullptr;
}

// Everything an evaluation of working section 1 leaves behind, as bits.
std::vector<uint32_t> slot_state(const Model& m) {
  std::vector<float> v = {m.XSAREA(1), m.HYDRAD(1), m.XWIDTH(1), m.CONVY(1),  m.T(1),
                          m.BEGIN(1),  m.END1(1),   m.YBAR(1),   m.ALPHA1(1), m.TALW(1)};
  for (int32_t c = 1; c <= 12; ++c) v.push_back(m.RN(1, c));
  for (int32_t p = 1; p <= JNPART; ++p)
    v.insert(v.end(), {m.AA(p), m.RR(p), m.WW(p), m.CONV(p), m.DISCHAR(p)});
  std::vector<uint32_t> bits;
  for (float f : v) bits.push_back(std::bit_cast<uint32_t>(f));
  return bits;
}

std::vector<uint32_t> props_bits(const Props& p) {
  return {std::bit_cast<uint32_t>(p.A), std::bit_cast<uint32_t>(p.R), std::bit_cast<uint32_t>(p.D),
          std::bit_cast<uint32_t>(p.W), std::bit_cast<uint32_t>(p.K)};
}

// One walk at two stages gives, bit for bit, what two walks give, and leaves the working
// slot as the second walk leaves it: stages through a point (a surface point ending or
// beginning a stretch), islands, a dry lower stage, a dry section, a stage over the walls, a
// section without width, cells without roughness, every friction law and bed-level option. A
// section split into stream tubes is left to two walks.
TEST_F(Geomtry, TwoStagesInOneWalkAsTwoWalks) {
  struct Case {
    const char* name;
    std::vector<Pt> pts;
    int32_t law, bedlv;
    float ws1, ws2;
  };
  const std::vector<Pt> trapezoid = {{0, 10}, {10, 0}, {30, 0}, {40, 10}};
  const std::vector<Pt> compound = {{0, 10}, {5, 4},  {10, 4}, {12, 0},
                                    {28, 0}, {30, 4}, {40, 4}, {45, 10}};
  const Case cases[] = {
      {"rectangle", rectangle(20, 10), 1, 0, 4.0f, 3.5f},
      {"trapezoid, Chezy", trapezoid, 2, 0, 5.0f, 4.5f},
      {"trapezoid, Darcy", trapezoid, 3, 0, 5.0f, 4.5f},
      {"compound, upper stage at the berms", compound, 1, 1, 4.0f, 3.5f},
      {"compound, lower stage at the berms", compound, 1, 2, 4.5f, 4.0f},
      {"compound, both above the berms", compound, 1, 1, 7.25f, 6.75f},
      {"lower stage dry", trapezoid, 1, 2, 0.3f, -0.2f},
      {"dry", trapezoid, 1, 1, -1.0f, -1.5f},
      {"over the walls", trapezoid, 1, 0, 12.0f, 11.5f},
      {"no width", {{5, 10}, {5, 0}, {5, 10}}, 1, 2, 4.0f, 3.5f},
      {"an island in the upper stage, two in the lower",
       {{0, 10}, {10, 0}, {20, 0}, {25, 6}, {30, 0}, {35, 5.8f}, {40, 0}, {50, 10}},
       1,
       1,
       5.9f,
       5.4f},
      {"lower stage above the upper", rectangle(20, 10), 1, 0, 3.5f, 4.0f},
  };
  for (const bool rough : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rough ? "" : ", cells without roughness"));
      auto set = [&]() -> Model& {
        Model& m = setup(c.pts, 0.03f, c.law, c.bedlv);
        if (c.law == 2) m.FFACT(1, 1) = 90.0f;
        if (!rough)
          for (int32_t cell = 4; cell <= 6; ++cell) m.RN(1, cell) = 0.0f;
        return m;
      };
      Model& m = set();
      const Props p1 = eval(m, c.ws1), p2 = eval(m, c.ws2);
      const std::vector<uint32_t> two = slot_state(m);
      set();
      SectionProps q1{}, q2{};
      ASSERT_TRUE(section_at_two_stages(m, 1, c.ws1, q1, c.ws2, q2));
      EXPECT_EQ(props_bits({q1.A, q1.R, q1.D, q1.W, q1.K}), props_bits(p1));
      EXPECT_EQ(props_bits({q2.A, q2.R, q2.D, q2.W, q2.K}), props_bits(p2));
      EXPECT_EQ(slot_state(m), two);
    }
  }
  Model& m = setup(trapezoid, 0.03f);
  m.NDIV(1) = 1;
  m.DL(1, 1) = 20.0f;
  m.TUBESW = 1.0f;
  const std::vector<uint32_t> before = slot_state(m);
  SectionProps q1{}, q2{};
  EXPECT_FALSE(section_at_two_stages(m, 1, 5.0f, q1, 4.5f, q2));
  EXPECT_EQ(slot_state(m), before);
}

// The largest section a point layout holds, its bed a zigzag 1 ft high under water from bank
// to bank: every one of its strips counts in the conveyance, in a walk at one stage and in a
// walk at two.
TEST_F(Geomtry, EveryStripOfTheLargestSectionCounts) {
  constexpr int32_t np = JCELLS - 3;
  std::vector<Pt> pts;
  for (int32_t p = 0; p < np; ++p)
    pts.push_back({static_cast<float>(p), static_cast<float>(p % 2)});
  // np - 1 strips 1 ft wide, ws deep at one end and ws - 1 at the other.
  auto area = [&](double ws) { return (np - 1) * (ws - 0.5); };
  auto conveyance = [&](double ws) {
    const double a = ws - 0.5;
    return (np - 1) * manning_strip(a, a / std::sqrt(2.0), 0.03);
  };
  Model& m = setup(pts, 0.03f);
  const Props p1 = eval(m, 5.0f), p2 = eval(m, 4.5f);
  for (const auto& [p, ws] : {std::pair{p1, 5.0}, std::pair{p2, 4.5}}) {
    SCOPED_TRACE(ws);
    EXPECT_EQ(p.A, area(ws));
    EXPECT_NEAR(p.K, conveyance(ws), 1e-4 * conveyance(ws));
  }
  SectionProps q1{}, q2{};
  ASSERT_TRUE(section_at_two_stages(m, 1, 5.0f, q1, 4.5f, q2));
  EXPECT_EQ(props_bits({q1.A, q1.R, q1.D, q1.W, q1.K}), props_bits(p1));
  EXPECT_EQ(props_bits({q2.A, q2.R, q2.D, q2.W, q2.K}), props_bits(p2));
}

// A kept walk split again at other division lines gives, bit for bit, what a new walk of the
// section gives: returns, working slot, tube arrays, roughness put in place of zeros and the
// notes on coincident points, split after split. The sections have islands, coincident points
// and banks; the lines fall inside trapezoids and wedges, on points, beyond the water edges,
// twice on one station, out of order, and more than ten of them; the kept walk is split itself
// or not, or its tube arrays are left unread (where it leaves all else as it would, roughness
// put in place of zeros included); every friction law and bed-level option, cells with and
// without roughness.
TEST_F(Geomtry, KeptWalkSplitsAsANewWalk) {
  struct Section {
    const char* name;
    std::vector<Pt> pts;
    float ws;
  };
  const Section sections[] = {
      {"islands",
       {{0, 10}, {10, 0}, {20, 0}, {25, 6}, {30, 0}, {35, 5.8f}, {40, 0}, {50, 10}},
       5.9f},
      {"coincident points", {{0, 10}, {0, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 10}}, 4.0f},
      {"banks and berms",
       {{0, 10}, {5, 4}, {10, 4}, {12, 0}, {28, 0}, {30, 4}, {40, 4}, {45, 10}},
       4.0f},
      {"dry", {{0, 10}, {10, 0}, {30, 0}, {40, 10}}, -1.0f},
  };
  // The kept walk's own lines, then the lines of each split after it.
  const std::vector<float> own = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
  const std::vector<std::vector<float>> lines = {
      {5.0f, 15.0f, 22.0f, 27.5f, 33.0f, 45.0f},
      {10.0f, 10.0f, 20.0f, 24.0f, 29.0f},
      {48.0f, 3.0f, 26.0f, 0.5f},
      own,
  };
  auto set_lines = [](Model& m, const std::vector<float>& dl) {
    m.NDIV(1) = static_cast<int32_t>(dl.size());
    for (size_t k = 0; k < dl.size() && k < JNDIV; ++k)
      m.DL(1, static_cast<int32_t>(k) + 1) = dl[k];
    m.TUBESW = 1.0f;
  };
  for (const Section& c : sections) {
    for (int32_t law = 1; law <= 3; ++law) {
      for (const bool rough : {true, false}) {
        for (const int32_t first : {0, 1, 2}) {
          const bool split_first = first >= 1, tubes_read = first <= 1;
          SCOPED_TRACE(std::string(c.name) + ", law " + std::to_string(law) +
                       (rough ? "" : ", cells without roughness") +
                       (split_first ? ", kept walk split" : "") +
                       (tubes_read ? "" : ", its tubes unread"));
          testing::MemoryUnits u;
          u.io.open_memory(kMainListing);
          auto set = [&]() -> Model& {
            Model& m = setup(c.pts, 0.03f, law, law - 1);
            if (law == 2) m.FFACT(1, 1) = 90.0f;
            if (!rough)
              for (int32_t cell = 3; cell <= 7; ++cell) m.RN(1, cell) = 0.0f;
            if (split_first) set_lines(m, own);
            m.io = &u.io;
            return m;
          };
          // New walks, one per split.
          Model& m = set();
          std::vector<std::vector<uint32_t>> want;
          want.push_back(props_bits(eval(m, c.ws)));
          want.push_back(slot_state(m));
          for (const std::vector<float>& dl : lines) {
            set_lines(m, dl);
            want.push_back(props_bits(eval(m, c.ws)));
            want.push_back(slot_state(m));
          }
          const std::string listing = u.io.output(kMainListing);
          EXPECT_EQ(listing.empty(), c.pts.size() != 6) << "notes on coincident points";
          u.io.open_memory(kMainListing);
          // One walk kept and split again.
          set();
          KeptWalk kept;
          std::vector<std::vector<uint32_t>> got;
          Props p{};
          GEOMTRY(m, 1, p.A, p.R, p.D, p.W, p.K, c.ws, kept, tubes_read);
          got.push_back(props_bits(p));
          got.push_back(slot_state(m));
          if (!tubes_read) {
            // The tube arrays close the slot state.
            for (auto* v : {&got.back(), &want[1]}) v->resize(v->size() - 5 * JNPART);
          }
          for (const std::vector<float>& dl : lines) {
            set_lines(m, dl);
            split_kept_walk(m, kept, p.A, p.R, p.D, p.W, p.K);
            got.push_back(props_bits(p));
            got.push_back(slot_state(m));
          }
          EXPECT_EQ(got, want);
          EXPECT_EQ(u.io.output(kMainListing), listing);
          m.io = nullptr;
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvala
