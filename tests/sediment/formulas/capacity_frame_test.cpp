// What the Ackers-White, Engelund-Hansen, Toffaleti, Brownlie and Ashida formulas share with
// every transport formula: their codes, the rating cap of release 3.8 only, the printed table,
// and capacities that stay finite and non-negative for dry, level, stagnant or degenerate
// tubes, never the values of an earlier call.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sediment/formulas/ackers1973.h"
#include "sediment/formulas/ashida1983.h"
#include "sediment/formulas/brownlie1981.h"
#include "sediment/formulas/enghans1967.h"
#include "sediment/formulas/formula_fixture.h"
#include "sediment/formulas/toffaleti1968.h"

namespace corvala::testing {
namespace {

using namespace capacity_tubes;

constexpr int32_t kCodes[] = {2, 3, 8, 10, 15, 16, 18};

using CapacityFrame = CapacityCall;

TEST(CapacityFrameDispatch, OneRoutinePerCode) {
  EXPECT_EQ(transport_formula(2), &ACKERS1973);
  EXPECT_EQ(transport_formula(3), &ENGHANS1967);
  EXPECT_EQ(transport_formula(8), &TOFFALETI1968);
  EXPECT_EQ(transport_formula(10), &BROWNLIE1981);
  EXPECT_EQ(transport_formula(15), &ENGHANS1972);
  EXPECT_EQ(transport_formula(16), &ACKERS_HR1990);
  EXPECT_EQ(transport_formula(18), &ASHIDA1983);
}

// With QR = AC |Q1|^BC (cfs on an English deck), a class above 100 QR / NFRAC gets QR / NFRAC
// in 3.8; 3.6 keeps every capacity. The total is the sum of the capacities (Toffaleti's of the
// loads before the cap).
TEST_F(CapacityFrame, RatingCapIn38Only) {
  for (const int32_t code : kCodes) {
    for (int32_t state = 0; state < kStates; ++state) {
      Model& m = tube(kTubes[state], Release::v36);
      m.AC(kLink) = 0.0007f;
      m.BC(kLink) = 1.2f;
      run(m, code);
      std::vector<float> raw(kClasses);
      for (int32_t k = 1; k <= kClasses; ++k) raw[k - 1] = m.QTI(k);
      const float raw_total = m.QTISUM;
      EXPECT_EQ(raw_total, class_sum(m)) << "code " << code << " state " << state;

      Model& c = tube(kTubes[state], Release::v38);
      c.AC(kLink) = 0.0007f;
      c.BC(kLink) = 1.2f;
      run(c, code);
      const float share =
          0.0007f * std::pow(std::fabs(kTubes[state].Q1), 1.2f) / static_cast<float>(kClasses);
      for (int32_t k = 1; k <= kClasses; ++k) {
        const float want = raw[k - 1] > 100.0f * share ? share : raw[k - 1];
        EXPECT_NEAR(c.QTI(k), want, 1e-5f * want)
            << "code " << code << " state " << state << " class " << k;
      }
      EXPECT_EQ(c.QTISUM, code == 8 ? raw_total : class_sum(c))
          << "code " << code << " state " << state;
    }
  }
}

// Heading, two empty records, one row per class (I5 for the four concentration members that
// use heading C, I8 for the others) and the total line; Engelund-Hansen adds two empty records.
TEST_F(CapacityFrame, TableOfEveryCode) {
  struct Case {
    int32_t code;
    const char* heading_end;  // the heading ends with "LOAD" and these blanks
    int32_t number_width;
    const char* label;
    bool two_blank_after;
  };
  const std::string blanks26(26, ' '), blanks27(27, ' ');
  const Case cases[] = {
      {2, "C", 5, "ACKERS AND WHITE SEDIMENT LOAD =   ", false},
      {16, "C", 5, "ACKERS AND WHITE SEDIMENT LOAD =   ", false},
      {3, "C", 5, "ENGELUND AND HANSENS TOTAL BED MAT LOAD =    ", true},
      {15, "C", 5, "ENGELUND 1972 TOTAL BED MATERIAL LOAD =    ", true},
      {8, "A", 8, "TOFFALETI 1968 TOTAL BED MATERIAL LOAD = ", false},
      {10, "B", 8, "Brownlie 1981 TOTAL BED MATERIAL LOAD =    ", false},
      {18, "B", 8, "Ashida 1983 TOTAL BED MATERIAL LOAD =    ", false},
  };
  const std::string headings[] = {
      "       I     DRL(I)      DRU(I)       dD(I)     FRACTIONBED MAT LOAD" + blanks26,
      "       I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD" + blanks26,
      "       I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD" + blanks27,
  };
  for (const Case& c : cases) {
    Model& m = tube(kTubes[0]);
    const std::string out = printed(m, c.code);
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
      const size_t end = out.find('\n', at);
      lines.push_back(out.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_EQ(lines.size(), 3u + kClasses + 1u + (c.two_blank_after ? 2u : 0u)) << c.code;
    EXPECT_EQ(lines[0], headings[c.heading_end[0] - 'A']) << c.code;
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    for (int32_t k = 1; k <= kClasses; ++k) {
      const std::string& row = lines[2 + k];
      ASSERT_EQ(row.size(), static_cast<size_t>(c.number_width + 60)) << c.code << " " << row;
      EXPECT_EQ(std::stoi(row.substr(0, c.number_width)), k);
    }
    const std::string& total = lines[3 + kClasses];
    EXPECT_EQ(total.substr(0, 5 + std::string(c.label).size()), "     " + std::string(c.label));
    EXPECT_EQ(total.substr(total.size() - 8), "TONS/DAY") << c.code;
    if (c.two_blank_after) {
      EXPECT_EQ(lines[4 + kClasses], "");
      EXPECT_EQ(lines[5 + kClasses], "");
    }
  }
}

// On a metric deck: the bounds in mm as given, the diameter in metres.
TEST_F(CapacityFrame, PrintedTableOfOneCall) {
  Model& m = tube(kTubes[0]);
  m.UFAC = 0.3048f;
  m.NFRAC = 2;
  m.AC(kLink) = 3.0f;  // QR = 3: both capacities (3802.5 and 2690.1) exceed 150, become 1.5
  const std::string heading =
      "       I     DRL(I)      DRU(I)       dD(I)      FRACTION    BED MAT LOAD" +
      std::string(27, ' ');
  EXPECT_EQ(printed(m, 3),
            heading +
                "\n\n\n"
                "    1   0.0300000   0.0600000   0.0000424       0.050        1.50\n"
                "    2   0.0600000   0.1200000   0.0000849       0.100        1.50\n"
                "     ENGELUND AND HANSENS TOTAL BED MAT LOAD =          0.30000000E+01TONS/DAY\n"
                "\n\n");
}

// Tube states the formulas cannot take as they stand (a division of zero by zero, a root or a
// fractional power of a negative number, a degenerate zone) and the codes that must give
// them zero capacity; every code must give every one of them finite, non-negative capacities.
TEST_F(CapacityFrame, DegenerateTubesCarryNothing) {
  struct Case {
    const char* what;
    void (*edit)(Model&);
    std::vector<int32_t> zero;
  };
  const Case cases[] = {
      {"dry tube",
       [](Model& m) {
         m.Q1(kSection) = m.VTUBE = m.RTUBE = m.WTUBE = m.ATUBE = m.SFTUBE = 0.0f;
         m.HYDRAD(kSection) = 0.0f;
       },
       {2, 3, 8, 10, 15, 16, 18}},
      // Brownlie counts |F - Fo|: still water is below the critical Froude number and moves grains.
      {"still water", [](Model& m) { m.VTUBE = 0.0f; }, {2, 3, 8, 15, 16, 18}},
      // Ackers-White's coarse grains (n = 0) do not need the shear velocity.
      {"no friction slope", [](Model& m) { m.SFTUBE = 0.0f; }, {3, 8, 10, 15, 18}},
      {"no slope, still water",
       [](Model& m) { m.SFTUBE = m.VTUBE = 0.0f; },
       {2, 3, 8, 10, 15, 16, 18}},
      {"no hydraulic radius", [](Model& m) { m.RTUBE = 0.0f; }, {2, 3, 8, 10, 15, 16, 18}},
      {"negative friction slope", [](Model& m) { m.SFTUBE = -1e-4f; }, {3, 8, 10, 15, 18}},
      // Shallower than a tenth of the finest grain: the velocity law has no positive value.
      {"film of water", [](Model& m) { m.RTUBE = 1e-6f; }, {2, 16}},
      {"level bed", [](Model& m) { m.S0(kSection) = 0.0f; }, {8}},
      {"level bed, still water",
       [](Model& m) {
         m.S0(kSection) = 0.0f;
         m.VTUBE = 0.0f;
       },
       {8}},
      {"dry section", [](Model& m) { m.HYDRAD(kSection) = 0.0f; }, {8}},
      // A bed whose d16 is 0 has no spread: the critical Froude number is 0 over infinity.
      {"no d16",
       [](Model& m) {
         m.DS(1) = m.DS(2) = 0.0f;
         m.PN(kSection, 1) = 0.2f;
       },
       {10}},
      // A narrow, deep tube (its area over its radius a fraction of the finest grain): the
      // effective shear velocity of the velocity law is negative.
      {"narrow deep tube",
       [](Model& m) {
         m.RTUBE = 10.0f;
         m.ATUBE = 1e-4f;
       },
       {18}},
  };
  for (const Case& c : cases) {
    for (const Release release : {Release::v38, Release::v36}) {
      for (const int32_t code : kCodes) {
        Model& m = tube(kTubes[0], release);
        c.edit(m);
        run(m, code);
        EXPECT_TRUE(all_sound(m)) << c.what << ", code " << code;
        if (std::find(c.zero.begin(), c.zero.end(), code) == c.zero.end()) continue;
        for (int32_t k = 1; k <= kClasses; ++k) {
          EXPECT_EQ(m.QTI(k), 0.0f) << c.what << ", code " << code << ", class " << k;
        }
        EXPECT_EQ(m.QTISUM, 0.0f) << c.what << ", code " << code;
      }
    }
  }
}

// Over a grid of tube states, from dry to torrential, slack to steep, cold to hot, every
// capacity of every code is finite and non-negative in 3.6 (no cap to hide an infinity).
TEST_F(CapacityFrame, FiniteOverAGridOfTubes) {
  const float velocities[] = {0.0f, 0.01f, 1.0f, 5.0f, 20.0f};
  const float radii[] = {0.0f, 1e-4f, 0.5f, 5.0f, 50.0f};
  const float slopes[] = {0.0f, 1e-7f, 1e-4f, 1e-2f};
  const float bed_slopes[] = {0.0f, -1e-9f, 1e-5f, 5e-2f};
  const float temperatures[] = {32.0f, 68.0f, 110.0f};
  int32_t calls = 0;
  for (const float V : velocities) {
    for (const float R : radii) {
      for (const float S : slopes) {
        for (const float S0 : bed_slopes) {
          for (const float TF : temperatures) {
            for (const int32_t code : kCodes) {
              Model& m = tube(kTubes[0], Release::v36);
              m.VTUBE = V;
              m.RTUBE = R;
              m.HYDRAD(kSection) = R;
              m.ATUBE = 40.0f * R;
              m.Q1(kSection) = V * 40.0f * R;
              m.SFTUBE = S;
              m.S0(kSection) = S0;
              m.TEMPW = TF;
              run(m, code);
              ++calls;
              ASSERT_TRUE(all_sound(m)) << "code " << code << " V " << V << " R " << R << " S " << S
                                        << " S0 " << S0 << " T " << TF;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(calls, 5 * 5 * 4 * 4 * 3 * 7);
}

}  // namespace
}  // namespace corvala::testing
