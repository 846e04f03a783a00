#include "hydraulics/section/stubee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/section/geomtry.h"
#include "hydraulics/section/section_fixture.h"
#include "state/file_units.h"

namespace corvala {
namespace {

using testing::Pt;
using testing::set_work_section;

const std::vector<Pt> kTrapezoid{{0, 110}, {20, 100}, {60, 100}, {80, 110}};
const std::vector<Pt> kCompound{{0, 108},  {20, 104},  {100, 103}, {110, 96},
                                {130, 95}, {140, 103}, {220, 104}, {240, 108}};
const std::vector<Pt> kTwoChannels{{0, 106},    {10, 100}, {30, 100}, {40, 105.5},
                                   {50, 105.5}, {60, 100}, {90, 99},  {100, 106}};

// Division lines a section carries into the division; the last one on the right wall.
constexpr float line_station(int32_t k) { return 1000.0f + static_cast<float>(k); }

class Stubee : public testing::SharedModel {
 protected:
  // Link 1 of nsec sections, every one the given section at stage ws with discharge q
  // (network section I gets q * qscale^(I-1)), the sections 500 ft apart.
  Model& link(const std::vector<Pt>& pts, float n, float ws, float q, int32_t nstube,
              int32_t nsec = 1, Release rel = Release::v38) {
    Model& m = fresh(rel);
    m.CURLINK = 1;
    m.II(1) = nsec;
    m.NSECW = nsec;
    m.IFRLAW = 1;
    m.IBEDLV = 0;
    m.nstube = nstube;
    m.ITUBPR = 0;
    for (int32_t J = 1; J <= nsec; ++J) {
      const int32_t I = nsec - J + 1;
      set_work_section(m, J, pts, n);
      m.FFACT(I, 1) = n;
      m.WSE(J) = ws;
      m.Q(I, 1) = q;
      m.AREA(I, 1) = 0.0f;
      m.REACH(I, 1) = 500.0f;
      m.NDIV(J) = 1;
      m.NDIVI(J) = 1;
      for (int32_t k = 1; k <= 10; ++k) m.DL(J, k) = line_station(k);
      m.DL(J, 1) = pts.back().x + 1.0f;
    }
    return m;
  }
};

// Reference rows of data/stream_tubes.py, keyed by case and tube count.
struct RefTube {
  double left, right, area, width, radius, conv, vel, sf;
};
std::map<std::string, std::vector<RefTube>> read_reference() {
  std::ifstream f(std::string(CORVALA_SOURCE_DIR) +
                  "/tests/hydraulics/section/data/stream_tubes.csv");
  std::map<std::string, std::vector<RefTube>> rows;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (char& c : line) c = c == ',' ? ' ' : c;
    std::istringstream in(line);
    std::string name;
    int n, t;
    RefTube r{};
    in >> name >> n >> t >> r.left >> r.right >> r.area >> r.width >> r.radius >> r.conv >> r.vel >>
        r.sf;
    rows[name + " " + std::to_string(n)].push_back(r);
  }
  return rows;
}

void expect_rel(double got, double want, double tol, const std::string& what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want) + 1e-6) << what;
}

// A trapezoid, a compound section (main channel and flood plains) and two channels beside a
// dry bar, divided into 1, 3, 5 and 10 tubes: boundaries and tube hydraulics follow the
// independent computation of data/stream_tubes.py. Every tube carries Q/nstube, the tubes
// together hold the section's area, width and discharge, and in the compound section the
// deep middle tube is narrower than those over the flood plains.
TEST_F(Stubee, TubesMatchTheReferenceDivision) {
  const auto ref = read_reference();
  struct Case {
    const char* name;
    const std::vector<Pt>* pts;
    float n, ws, q;
  };
  const Case cases[] = {{"trapezoid", &kTrapezoid, 0.03f, 105, 1200},
                        {"compound", &kCompound, 0.035f, 105, 5000},
                        {"two_channels", &kTwoChannels, 0.03f, 105, 2500}};
  for (const Case& c : cases) {
    for (int32_t n : {1, 3, 5, 10}) {
      const std::string key = std::string(c.name) + " " + std::to_string(n);
      SCOPED_TRACE(key);
      const auto it = ref.find(key);
      ASSERT_NE(it, ref.end());
      ASSERT_EQ(it->second.size(), static_cast<size_t>(n));
      Model& m = link(*c.pts, c.n, c.ws, c.q, n);
      STUBEE(m);
      float A, R, D, W, K;
      GEOMTRY(m, 1, A, R, D, W, K, c.ws);
      double sa = 0, sw = 0, sq = 0;
      for (int32_t t = 1; t <= n; ++t) {
        const RefTube& r = it->second[t - 1];
        const std::string tube = "tube " + std::to_string(t);
        EXPECT_NEAR(m.YLOC(1, t), r.left, 2e-4) << tube;
        EXPECT_NEAR(m.YLOC(1, t + 1), r.right, 2e-4) << tube;
        expect_rel(m.AREAST(1, t), r.area, 1e-4, tube + " area");
        expect_rel(m.WIDST(1, t), r.width, 1e-4, tube + " width");
        expect_rel(m.HYDRAST(1, t), r.radius, 1e-4, tube + " radius");
        expect_rel(m.CONVST(1, t), r.conv, 1e-4, tube + " conveyance");
        expect_rel(m.VELST(1, t), r.vel, 1e-4, tube + " velocity");
        expect_rel(m.SFAVEST(1, t), r.sf, 3e-4, tube + " energy slope");
        sa += m.AREAST(1, t);
        sw += m.WIDST(1, t);
        sq += m.VELST(1, t) * m.AREAST(1, t);
        EXPECT_NEAR(m.VELST(1, t) * m.AREAST(1, t), c.q / n, 1e-4 * c.q);
      }
      EXPECT_NEAR(sa, A, 1e-4 * A);
      EXPECT_NEAR(sw, W, 1e-4 * W);
      EXPECT_NEAR(sq, c.q, 1e-4 * c.q);
      EXPECT_FLOAT_EQ(m.Q1(1), c.q / static_cast<float>(n));
      EXPECT_EQ(m.NSTUBE1, n + 1);
      EXPECT_EQ(m.TUBESW, 0.0f);
      if (c.pts == &kCompound && n == 3) {
        EXPECT_LT(m.WIDST(1, 2), 0.25f * m.WIDST(1, 1));
        EXPECT_LT(m.WIDST(1, 2), 0.25f * m.WIDST(1, 3));
      }
    }
  }
}

// A rectangle 100 ft wide and 2 ft deep: the ten strips are 10 ft wide; strip 1 holds the
// wetted left bank, so it conveys (10/12)^0.666667 of an inner strip, and the boundaries lie
// where the strip discharges add up to t/n of the total. The tubes are as wide as their
// boundaries are apart (equal but for the bank's shortfall in tube 1), as deep as the
// section, and carry Q/n each.
TEST_F(Stubee, RectangleBoundariesFollowTheStripConveyances) {
  const double b = 100, y = 2, q = 800;
  // The two outer strips hold a wall each: their conveyance over an inner strip's.
  const double k1 = std::pow(10.0 / 12.0, 0.666667);
  const double d1 = q * k1 / (2 * k1 + 8), d = q / (2 * k1 + 8);
  for (int32_t n : {2, 3, 4, 5, 10}) {
    SCOPED_TRACE(n);
    Model& m = link(testing::rectangle(100, 10), 0.03f, 2.0f, static_cast<float>(q), n);
    STUBEE(m);
    EXPECT_EQ(m.YLOC(1, 1), 0.0f);
    for (int32_t t = 1; t <= n; ++t) {
      const double target = t * q / n;
      const double x = target <= d1           ? 10 * target / d1
                       : target <= d1 + 8 * d ? 10 + 10 * (target - d1) / d
                                              : 90 + 10 * (target - d1 - 8 * d) / d1;
      EXPECT_NEAR(m.YLOC(1, t + 1), x, 1e-3);
      const double w = m.YLOC(1, t + 1) - m.YLOC(1, t);
      EXPECT_NEAR(m.WIDST(1, t), w, 1e-3);
      // No tube differs from b/n by more than the conveyance a wall strip lacks, in width.
      EXPECT_NEAR(m.WIDST(1, t), b / n, 10 * (1 - k1) + 1e-3);
      // The two walls weigh alike: the tubes mirror each other.
      EXPECT_NEAR(m.WIDST(1, t), m.WIDST(1, n + 1 - t), 1e-3);
      EXPECT_NEAR(m.AREAST(1, t), y * w, 1e-3);
      EXPECT_NEAR(m.VELST(1, t) * m.AREAST(1, t), q / n, 1e-4 * q);
    }
  }
}

// Every wetted point lies in a tube: the last boundary is the right water edge, so the corner
// of a vertical right wall, which stands at the edge, belongs to the last tube. Rectangles of
// several widths, places and depths (the interpolated last boundary fell a rounding short of
// the edge in some of them) with 2 to 9 tubes.
TEST_F(Stubee, CornerAtTheRightWaterEdgeLiesInTheLastTube) {
  int32_t divided = 0;
  for (float x0 : {0.0f, 37.5f, 500.0f, 1234.5f}) {
    for (float b : {120.0f, 390.0f, 777.7f}) {
      for (float y : {0.8f, 2.5f, 4.1f}) {
        const std::vector<Pt> box{{x0, 20}, {x0, 0}, {x0 + b, 0}, {x0 + b, 20}};
        for (int32_t n = 2; n <= 9; ++n) {
          SCOPED_TRACE(::testing::Message()
                       << "x0 " << x0 << " b " << b << " y " << y << " n " << n);
          Model& m = link(box, 0.03f, y, 100.0f * b * y, n);
          STUBEE(m);
          EXPECT_EQ(m.YLOC(1, n + 1), m.END1(1));
          EXPECT_LE(m.YLOC(1, 1), x0);
          EXPECT_GE(m.YLOC(1, n + 1), x0 + b);
          for (int32_t t = 1; t <= n; ++t) EXPECT_LE(m.YLOC(1, t), m.YLOC(1, t + 1));
          ++divided;
        }
      }
    }
  }
  EXPECT_EQ(divided, 4 * 3 * 3 * 8);
}

// Sections the division must survive without a division by zero, each with the boundaries
// and tube fields that follow (trapezoid, three tubes, edges at 10 and 70 ft at stage 105).
TEST_F(Stubee, EdgeCases) {
  // Boundaries of the trapezoid for a positive discharge: the reference division.
  const auto ref = read_reference().at("trapezoid 3");
  struct Case {
    const char* name;
    float ws, q, area;
    void (*check)(const Model&, const std::vector<RefTube>&);
  };
  auto finite = [](const Model& m) {
    for (int32_t t = 1; t <= 3; ++t) {
      for (float v : {m.AREAST(1, t), m.HYDRAST(1, t), m.WIDST(1, t), m.CONVST(1, t), m.VELST(1, t),
                      m.SFAVEST(1, t), m.VELSTP(1, t), m.YLOC(1, t + 1)}) {
        EXPECT_TRUE(std::isfinite(v)) << "tube " << t;
      }
    }
  };
  const Case cases[] = {
      // Without discharge the tubes are those of equal conveyance, and nothing moves.
      {"no discharge", 105, 0, 0,
       [](const Model& m, const std::vector<RefTube>& r) {
         for (int32_t t = 1; t <= 3; ++t) {
           EXPECT_NEAR(m.YLOC(1, t + 1), r[t - 1].right, 2e-4);
           EXPECT_NEAR(m.AREAST(1, t), r[t - 1].area, 1e-3);
           EXPECT_EQ(m.VELST(1, t), 0.0f);
           EXPECT_EQ(m.SFAVEST(1, t), 0.0f);
         }
       }},
      // Reversed flow is divided on its magnitude: the same tubes, velocities reversed.
      {"reversed flow", 105, -1200, 0,
       [](const Model& m, const std::vector<RefTube>& r) {
         for (int32_t t = 1; t <= 3; ++t) {
           EXPECT_NEAR(m.YLOC(1, t + 1), r[t - 1].right, 2e-4);
           EXPECT_NEAR(m.VELST(1, t), -r[t - 1].vel, 1e-4 * r[t - 1].vel);
           EXPECT_NEAR(m.SFAVEST(1, t), r[t - 1].sf, 3e-4 * r[t - 1].sf);
         }
       }},
      // Dry at its stage with a network area: the tubes share the section's area equally,
      // with the section's radius (2.0 with no perimeter) and conveyance floor.
      {"dry at the stage, network area 60", 99, 300, 60,
       [](const Model& m, const std::vector<RefTube>&) {
         for (int32_t t = 1; t <= 3; ++t) {
           EXPECT_FLOAT_EQ(m.AREAST(1, t), 20.0f);
           EXPECT_FLOAT_EQ(m.HYDRAST(1, t), 2.0f);
           EXPECT_FLOAT_EQ(m.CONVST(1, t), 0.01f / 3.0f);
           EXPECT_FLOAT_EQ(m.VELST(1, t), 5.0f);
         }
       }},
      // No area anywhere: the tubes carry nothing.
      {"dry section without area", 99, 300, 0,
       [](const Model& m, const std::vector<RefTube>&) {
         for (int32_t t = 1; t <= 3; ++t) {
           EXPECT_EQ(m.AREAST(1, t), 0.0f);
           EXPECT_EQ(m.VELST(1, t), 0.0f);
           EXPECT_EQ(m.SFAVEST(1, t), 0.0f);
           EXPECT_GT(m.WIDST(1, t), 0.0f);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model& m = link(kTrapezoid, 0.03f, c.ws, c.q, 3);
    m.AREA(1, 1) = c.area;
    for (int32_t b = 1; b <= 11; ++b) m.YLOC(1, b) = -777.0f;  // left by another link
    STUBEE(m);
    c.check(m, ref);
    finite(m);
    EXPECT_EQ(m.VELSTP(1, 1), 0.0f);  // one section: no neighbour to change toward
  }
}

// One tube is the whole section at its stage: area, radius, width and conveyance of the
// section evaluation, the section's energy slope; the ten strip lines stay in place.
TEST_F(Stubee, OneTubeTakesTheSectionValues) {
  Model& m = link(kCompound, 0.035f, 105, 5000, 1);
  STUBEE(m);
  float A, R, D, W, K;
  GEOMTRY(m, 1, A, R, D, W, K, 105);
  EXPECT_FLOAT_EQ(m.AREAST(1, 1), A);
  EXPECT_FLOAT_EQ(m.HYDRAST(1, 1), R);
  EXPECT_FLOAT_EQ(m.WIDST(1, 1), W);
  EXPECT_FLOAT_EQ(m.CONVST(1, 1), K);
  EXPECT_FLOAT_EQ(m.VELST(1, 1), 5000 / A);
  EXPECT_FLOAT_EQ(m.SFAVEST(1, 1), (5000 / K) * (5000 / K));
  EXPECT_FLOAT_EQ(m.YLOC(1, 1), 15.0f);
  EXPECT_FLOAT_EQ(m.YLOC(1, 2), 225.0f);
  EXPECT_EQ(m.NDIV(1), 10);
  for (int32_t s = 1; s <= 10; ++s) EXPECT_FLOAT_EQ(m.DL(1, s), 15.0f + 21.0f * s);
}

// Release 3.8 puts the section's own division lines back after the division (the count
// stays at nstube until it is restored from NDIVI); release 3.6 leaves the tube boundaries
// in the first lines and the strip lines after them.
TEST_F(Stubee, DivisionLinesAfterTheDivision) {
  for (Release rel : {Release::v38, Release::v36}) {
    SCOPED_TRACE(static_cast<int>(rel));
    Model& m = link(kTrapezoid, 0.03f, 105, 1200, 3, 1, rel);
    STUBEE(m);
    EXPECT_EQ(m.NDIV(1), 3);
    if (rel == Release::v38) {
      EXPECT_EQ(m.DL(1, 1), 81.0f);
      for (int32_t k = 2; k <= 10; ++k) EXPECT_EQ(m.DL(1, k), line_station(k));
    } else {
      for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(m.DL(1, k), m.YLOC(1, k + 1));
      for (int32_t k = 4; k <= 10; ++k) EXPECT_FLOAT_EQ(m.DL(1, k), 10.0f + 6.0f * k);
    }
  }
}

// A link of five sections narrowing downstream, three tubes: the velocity of every tube
// grows toward the outlet; its change per ft of reach is set for every section and repeated
// at the downstream end. Under bed-level option 2 the mean bed follows the evaluated bed
// level. With the print switch every tube gets a line on the echo log in metric units,
// sections in network order 5 to 1.
TEST_F(Stubee, LinkGradientsMeanBedAndTubeLines) {
  Model& m = link(kTrapezoid, 0.03f, 105, 1200, 3, 5);
  for (int32_t J = 1; J <= 5; ++J) {
    const float shrink = 2.0f * static_cast<float>(J);  // bed narrower downstream
    set_work_section(m, J, {{0, 110}, {20, 100}, {60 - shrink, 100}, {80 - shrink, 110}}, 0.03f);
  }
  m.IBEDLV = 2;
  m.ITUBPR = 1;
  testing::MemoryUnits u;
  u.io.open_memory(kEchoLog);
  m.io = &u.io;
  STUBEE(m);
  m.io = nullptr;

  for (int32_t J = 1; J <= 5; ++J) {
    for (int32_t t = 1; t <= 3; ++t) {
      const float want = J < 5 ? (m.VELST(J + 1, t) - m.VELST(J, t)) / 500.0f : m.VELSTP(4, t);
      EXPECT_FLOAT_EQ(m.VELSTP(J, t), want) << J << " " << t;
      EXPECT_GT(m.VELSTP(J, t), 0.0f);
    }
    float A, R, D, W, K;
    GEOMTRY(m, J, A, R, D, W, K, 105);
    EXPECT_FLOAT_EQ(m.AVTALW(6 - J, 1), 105 - D);
  }

  std::istringstream log(u.io.output(kEchoLog));
  std::vector<std::string> lines;
  for (std::string l; std::getline(log, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 15u);
  for (int32_t k = 0; k < 15; ++k) {
    const std::string& l = lines[k];
    ASSERT_EQ(l.size(), 19u + 4 + 5 + 4 + 6 + 3 + 6 + 12 + 6 + 8 + 7 + 8) << l;
    EXPECT_EQ(l.substr(0, 23), "stream stube: link=   1");
    EXPECT_EQ(l.substr(23, 9), " sec=   " + std::to_string(5 - k / 3));
    EXPECT_EQ(l.substr(32, 9), " tube=  " + std::to_string(k % 3 + 1));
    EXPECT_EQ(l.substr(41, 6), " conv=");
    EXPECT_EQ(l.substr(59, 6), "  vel=");
    EXPECT_EQ(l.substr(73, 7), " width=");
    const int32_t J = k / 3 + 1, t = k % 3 + 1;
    EXPECT_NEAR(std::stod(l.substr(47, 12)), m.CONVST(J, t) * 0.028316848, 1e-4 * m.CONVST(J, t));
    EXPECT_NEAR(std::stod(l.substr(65, 8)), m.VELST(J, t) * 0.3048, 1e-4);
    EXPECT_NEAR(std::stod(l.substr(80, 8)), m.WIDST(J, t) * 0.3048, 1e-3);
  }
  EXPECT_EQ(lines[0].substr(47, 4), "  0.");  // E12.4: 0.dddd mantissa
}

// A link shortened at its junction works sections 1..II-1; each takes the discharge of the
// network section it holds.
TEST_F(Stubee, ShortenedLinkTakesItsOwnSectionsDischarge) {
  Model& m = link(kTrapezoid, 0.03f, 105, 1200, 2, 4);
  for (int32_t I = 1; I <= 4; ++I) m.Q(I, 1) = 1000.0f + 100.0f * static_cast<float>(I);
  m.NSECW = 3;
  STUBEE(m);
  for (int32_t J = 1; J <= 3; ++J) {
    EXPECT_EQ(m.QTEM(J), m.Q(5 - J, 1));
    EXPECT_FLOAT_EQ(m.VELST(J, 1) * m.AREAST(J, 1), m.Q(5 - J, 1) / 2);
  }
}

}  // namespace
}  // namespace corvala
