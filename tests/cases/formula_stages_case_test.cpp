// Every transport code through both programs against its published relation worked by hand
// (formula_stages_hand.py) on a one-class rectangle 200 ft wide, one tube, the rating cap far
// off: sand 0.375-0.425 mm and gravel 5.5-6.5 mm at Shields numbers near 0.02 (below the
// threshold of motion), 0.08, 0.6 and 3, and van Rijn's codes on sand at bed-form stages T1 from
// 5 to 300. The capacity read is the first call of the first step (the upstream section), at
// the velocity its point series prints; English and metric decks of each case (stage_*_ft,
// stage_*_m).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::Folder;

struct Stage {
  const char* name;
  double velocity_ft;  // ft/s, printed by the English deck
  double velocity_m;   // m/s, printed by the metric deck
};

// The relation's load (t/d) on each deck at its printed velocity, and the ratio of the printed
// load to it (3 figures): 0 where both are 0, -1 where the code carries a load the relation
// does not (a stage below the relation's threshold).
struct Row {
  int stage;
  int code;
  double hand_ft, hand_m;
  double ratio;
};

constexpr Stage kStages[] = {
    {"sand_still", 0.292351, 0.08903},     // theta 0.020
    {"sand_low", 0.740345, 0.225623},      // theta 0.080
    {"sand_mid", 2.132703, 0.64997},       // theta 0.602
    {"sand_high", 5.704504, 1.738786},     // theta 3.006
    {"gravel_still", 1.365347, 0.416117},  // theta 0.020
    {"gravel_low", 3.016127, 0.91935},     // theta 0.080
    {"gravel_mid", 8.02278, 2.445323},     // theta 0.602
    {"gravel_high", 5.42481, 1.653557},    // theta 3.005
    {"sand_t5", 1.144851, 0.348918},       // theta 0.191
    {"sand_t12", 1.754021, 0.534682},      // theta 0.413
    {"sand_t25", 2.565459, 0.781914},      // theta 0.827
    {"sand_t50", 3.796151, 1.157116},      // theta 1.621
    {"sand_t150", 5.844744, 1.781542},     // theta 4.789
    {"sand_t300", 6.674317, 2.034321},     // theta 9.579
};

constexpr Row kRows[] = {
    {0, 1, 0, 0, 0},
    {0, 2, 0, 0, 0},
    {0, 3, 0.087473, 0.087113, 2.11},
    {0, 4, 0, 0, 0},
    {0, 5, 0, 0, 0},
    {0, 6, 0, 0, 0},
    {0, 7, 0, 0, 0},
    {0, 8, 0.00870209, 0.00865074, 0.804},
    {0, 9, 0, 0, 0},
    {0, 10, 0, 0, 0},
    {0, 11, 3.2909e-07, 3.21062e-07, 0.448},
    {0, 12, 0, 0, 0},
    {0, 13, 3.2909e-07, 3.21062e-07, 0.587},
    {0, 14, 0.0062121, 0.00617651, 0.948},
    {0, 15, 0.087473, 0.087113, 1.0},
    {0, 16, 0, 0, 0},
    {0, 17, 0, 0, 0},
    {0, 18, 0, 0, -1},
    {0, 19, 0, 0, 0},
    {0, 20, 0, 0, 0},
    {0, 21, 0.00217722, 0.00214662, 40.2},
    {0, 22, 0.0062121, 0.00617651, 0.948},
    {0, 23, 0.0702394, 0.0701842, 2.61},
    {0, 24, 0, 0, -1},
    {0, 25, 0, 0, 0},
    {0, 26, 0, 0, 0},
    {1, 1, 0.168667, 0.168227, 0.751},
    {1, 2, 0, 0, 0},
    {1, 3, 4.39089, 4.38767, 1.1},
    {1, 4, 0, 0, 0},
    {1, 5, 0, 0, 0},
    {1, 6, 0, 0, 0},
    {1, 7, 0, 0, 0},
    {1, 8, 3.03835, 3.03521, 0.785},
    {1, 9, 0, 0, 0},
    {1, 10, 0, 0, 0},
    {1, 11, 12.1687, 12.1525, 0.83},
    {1, 12, 0.351218, 0.350845, 0.952},
    {1, 13, 12.1687, 12.1525, 0.886},
    {1, 14, 0.714893, 0.714196, 0.953},
    {1, 15, 4.39089, 4.38767, 1.0},
    {1, 16, 0, 0, 0},
    {1, 17, 0, 0, 0},
    {1, 18, 1.65776, 1.65581, 139.0},
    {1, 19, 0, 0, 0},
    {1, 20, 0, 0, 0},
    {1, 21, 9.87768, 9.86805, 0.444},
    {1, 22, 0.714893, 0.714196, 0.953},
    {1, 23, 11.4758, 11.4567, 2.61},
    {1, 24, 2.77861, 2.77566, 11.3},
    {1, 25, 10.3736, 10.3619, 1.0},
    {1, 26, 0, 0, 0},
    {2, 1, 421.284, 421.018, 0.968},
    {2, 2, 412.677, 412.428, 1.03},
    {2, 3, 754.596, 754.153, 0.73},
    {2, 4, 153.579, 153.503, 0.677},
    {2, 5, 506.224, 505.94, 1.09},
    {2, 6, 142.683, 142.59, 0.972},
    {2, 7, 240.434, 240.265, 1.0},
    {2, 8, 250.899, 250.755, 0.555},
    {2, 9, 120.897, 120.812, 0.826},
    {2, 10, 495.014, 494.706, 0.998},
    {2, 11, 2137.87, 2137, 0.986},
    {2, 12, 249.201, 249.046, 0.986},
    {2, 13, 2137.87, 2137, 0.991},
    {2, 14, 384.569, 384.319, 0.963},
    {2, 15, 754.596, 754.153, 1.0},
    {2, 16, 437.067, 436.799, 1.03},
    {2, 17, 80.5278, 80.4888, 1.0},
    {2, 18, 248.006, 247.893, 9.77},
    {2, 19, 240.434, 240.265, 0.699},
    {2, 20, 94.6405, 94.5828, 1.04},
    {2, 21, 1420.01, 1419.37, 0.531},
    {2, 22, 384.569, 384.319, 0.963},
    {2, 23, 548.67, 548.521, 2.61},
    {2, 24, 419.068, 418.882, 1.64},
    {2, 25, 805.381, 805.076, 1.0},
    {2, 26, 73.7106, 73.6658, 1.04},
    {3, 1, 29357.9, 29362.2, 0.977},
    {3, 2, 20050.7, 20053.2, 1.08},
    {3, 3, 60187.9, 60197.9, 1.44},
    {3, 4, 3263.52, 3263.86, 0.805},
    {3, 5, 32388.4, 32393.1, 0.974},
    {3, 6, 9521.11, 9522.47, 0.979},
    {3, 7, 7329.48, 7330.54, 1.0},
    {3, 8, 1907.36, 1907.48, 0.47},
    {3, 9, 16742.8, 16746.4, 0.294},
    {3, 10, 43779.2, 43785.5, 1.0},
    {3, 11, 29209.7, 29212.8, 0.998},
    {3, 12, 19555.3, 19558.6, 0.971},
    {3, 13, 29209.7, 29212.8, 1.96},
    {3, 14, 31838.8, 31843.7, 0.97},
    {3, 15, 60187.9, 60197.9, 1.0},
    {3, 16, 22554.4, 22557.3, 1.08},
    {3, 17, 1682.82, 1683.06, 1.0},
    {3, 18, 6552.39, 6553.2, 1.95},
    {3, 19, 7329.48, 7330.54, 0.861},
    {3, 20, 4476.09, 4476.79, 1.04},
    {3, 21, 25389.2, 25392.1, 2.37},
    {3, 22, 31838.8, 31843.7, 0.97},
    {3, 23, 1887.5, 1887.58, 2.61},
    {3, 24, 11909.1, 11910.3, 1.11},
    {3, 25, 9960.08, 9961.13, 1.0},
    {3, 26, 6467.12, 6468.27, 1.04},
    {4, 1, 0, 0, 0},
    {4, 2, 0, 0, 0},
    {4, 3, 7.30096, 7.29749, 2.14},
    {4, 4, 0, 0, 0},
    {4, 5, 0, 0, 0},
    {4, 6, 0, 0, 0},
    {4, 7, 0, 0, 0},
    {4, 8, 1.10726, 1.10614, 0.968},
    {4, 9, 0, 0, 0},
    {4, 10, 0, 0, 0},
    {4, 11, 1.69561e-05, 1.69067e-05, 0.342},
    {4, 12, 0, 0, 0},
    {4, 13, 1.69561e-05, 1.69067e-05, 0.491},
    {4, 14, 0, 0, -1},
    {4, 15, 7.30096, 7.29749, 1.0},
    {4, 16, 0, 0, 0},
    {4, 17, 0, 0, 0},
    {4, 18, 0, 0, -1},
    {4, 19, 0, 0, 0},
    {4, 20, 0, 0, 0},
    {4, 21, 0.00207066, 0.0020672, 3520.0},
    {4, 22, 63.8325, 63.8037, 0.993},
    {4, 23, 4.05596, 4.05559, 2.61},
    {4, 24, 0, 0, -1},
    {4, 25, 0, 0, 0},
    {4, 26, 0, 0, 0},
    {5, 1, 61.0123, 61.0401, 0.857},
    {5, 2, 0, 0, 0},
    {5, 3, 285.062, 285.128, 1.1},
    {5, 4, 0, 0, 0},
    {5, 5, 0, 0, 0},
    {5, 6, 0, 0, 0},
    {5, 7, 0, 0, 0},
    {5, 8, 7.02984, 7.02941, 1.24},
    {5, 9, 0, 0, 0},
    {5, 10, 16.2408, 16.255, 0.924},
    {5, 11, 729.012, 729.358, 0.778},
    {5, 12, 60.0353, 60.0689, 1.09},
    {5, 13, 729.012, 729.358, 0.85},
    {5, 14, 61.0123, 61.0401, 22.5},
    {5, 15, 285.062, 285.128, 1.0},
    {5, 16, 0, 0, 0},
    {5, 17, 0, 0, 0},
    {5, 18, 177.093, 177.184, 0.207},
    {5, 19, 0, 0, 0},
    {5, 20, 50.3492, 50.3794, 1.12},
    {5, 21, 151.254, 151.33, 1.88},
    {5, 22, 1237.03, 1237.3, 1.01},
    {5, 23, 692.749, 693.147, 2.61},
    {5, 24, 87.3003, 87.3325, 21.9},
    {5, 25, 618.311, 618.559, 1.0},
    {5, 26, 0, 0, 0},
    {6, 1, 4047.15, 4046.99, 1.05},
    {6, 2, 9156.19, 9155.84, 1.06},
    {6, 3, 41333.9, 41331.5, 0.749},
    {6, 4, 16371.3, 16370.6, 0.707},
    {6, 5, 7753.33, 7752.81, 0.955},
    {6, 6, 2858.29, 2858.1, 0.951},
    {6, 7, 15112.2, 15111.3, 1.0},
    {6, 8, 9.04069, 9.04061, 2.03},
    {6, 9, 13582.7, 13581.9, 1.05},
    {6, 10, 27225.5, 27224.1, 0.999},
    {6, 11, 123945, 123939, 0.981},
    {6, 12, 20631.9, 20630.5, 1.03},
    {6, 13, 123945, 123939, 0.988},
    {6, 14, 4047.15, 4046.99, 2.03},
    {6, 15, 41333.9, 41331.5, 1.0},
    {6, 16, 10029.2, 10028.8, 1.06},
    {6, 17, 13235.9, 13235.1, 1.0},
    {6, 18, 27004.6, 27003.3, 0.0155},
    {6, 19, 15112.2, 15111.3, 0.863},
    {6, 20, 16993.3, 16992.2, 1.05},
    {6, 21, 61734.6, 61731.1, 0.669},
    {6, 22, 22509.9, 22509.2, 1.03},
    {6, 23, 31807, 31806, 2.61},
    {6, 24, 22424.5, 22423.7, 1.35},
    {6, 25, 46691.7, 46689.7, 1.0},
    {6, 26, 3398.7, 3398.57, 1.1},
    {7, 1, 409.318, 409.379, 1.03},
    {7, 2, 1652.26, 1652.66, 1.09},
    {7, 3, 210479, 210530, 1.43},
    {7, 4, 10622.9, 10625, 0.693},
    {7, 5, 765.299, 765.605, 1.15},
    {7, 6, 127.521, 127.589, 0.914},
    {7, 7, 109362, 109385, 1.0},
    {7, 8, 1.78893, 1.78902, 5.75},
    {7, 9, 7123.32, 7126.02, 0.691},
    {7, 10, 21251.4, 21256.9, 0.997},
    {7, 11, 1.69164e+06, 1.69191e+06, 0.997},
    {7, 12, 41701.9, 41712.5, 0.975},
    {7, 13, 1.69164e+06, 1.69191e+06, 0.999},
    {7, 14, 409.318, 409.379, 2.91},
    {7, 15, 210479, 210530, 1.0},
    {7, 16, 1414.29, 1414.69, 1.09},
    {7, 17, 95346.8, 95366.6, 1.0},
    {7, 18, 16998.6, 17001.9, 0.0174},
    {7, 19, 109362, 109385, 0.874},
    {7, 20, 9303.84, 9306.21, 1.05},
    {7, 21, 1.31205e+06, 1.31228e+06, 0.16},
    {7, 22, 7549.64, 7550.22, 1.05},
    {7, 23, 109369, 109375, 2.61},
    {7, 24, 4082.29, 4083.17, 2.51},
    {7, 25, 576834, 576922, 1.0},
    {7, 26, 2769.92, 2770.82, 1.12},
    {8, 5, 3.22797, 3.22375, 1.02},
    {8, 6, 0.778456, 0.777356, 0.901},
    {9, 5, 170.154, 170.268, 0.971},
    {9, 6, 45.5609, 45.5916, 0.967},
    {10, 5, 1139.64, 1139.37, 1.0},
    {10, 6, 348.103, 348.01, 0.974},
    {11, 5, 6213.66, 6214.89, 0.933},
    {11, 6, 1953.6, 1953.98, 0.977},
    {12, 5, 47518.6, 47526.9, 0.978},
    {12, 6, 11993.2, 11995.1, 0.979},
    {13, 5, 122800, 122797, 0.982},
    {13, 6, 19588.8, 19588.2, 0.979},
};

// The first formula total of a run of `folder` under transport code `code`, t/d, and the tube
// velocity of the upstream section its point series prints at the end of the first step.
struct Printed {
  double load = -1.0;
  double velocity = 0.0;
};

Printed run(const std::string& folder, int code, int release) {
  Folder f(folder);
  f.set_formula(code);
  const CaseRun r = testing::run_in(f.dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  Printed p;
  const std::vector<double> totals = testing::capacities(r.file("sed.out"));
  if (!totals.empty()) p.load = totals[0];
  const std::vector<testing::ListingLine> rows = testing::point_series(r.file("point1.out"));
  if (rows.size() >= 2) p.velocity = rows[1][testing::series_column::kTubeVelocity];
  return p;
}

// Both decks of a stage under a code, both releases printing the same load.
struct Loads {
  double ft = 0.0, m = 0.0;
};

Loads loads_of(const Stage& s, int code) {
  Loads out;
  for (const char* unit : {"ft", "m"}) {
    const std::string folder = std::string("stage_") + s.name + "_" + unit;
    const Printed p38 = run(folder, code, 38);
    const Printed p36 = run(folder, code, 36);
    const bool english = unit[0] == 'f';
    const double v = english ? s.velocity_ft : s.velocity_m;
    EXPECT_NEAR(p38.velocity, v, 1e-5 * v) << folder;
    EXPECT_NEAR(p36.load, p38.load, 1e-6 * p38.load + 1e-9) << folder << " release 3.6";
    (english ? out.ft : out.m) = p38.load;
  }
  return out;
}

class FormulaStage : public ::testing::TestWithParam<int> {};

// Every code at the stage against its relation: the ratio as the options page states it, both
// decks within 0.5 % of each other; below the threshold, where what loads there are stay under
// a ton a day, within 3 % (the steep powers there carry the metric deck's values rounded to
// 0.1 mm, in a sand flow 0.15 m deep).
TEST_P(FormulaStage, EveryCodeAgainstItsRelation) {
  const Stage& s = kStages[GetParam()];
  for (const Row& row : kRows) {
    if (row.stage != GetParam()) continue;
    SCOPED_TRACE(std::string(s.name) + " code " + std::to_string(row.code));
    const Loads l = loads_of(s, row.code);
    if (row.ratio == 0.0) {
      EXPECT_EQ(l.ft, 0.0);
      EXPECT_EQ(l.m, 0.0);
      continue;
    }
    if (row.ratio < 0.0) {
      EXPECT_GT(l.ft, 0.0);
    } else {
      EXPECT_NEAR(l.ft / row.hand_ft, row.ratio, 0.006 * row.ratio);
      EXPECT_NEAR(l.m / row.hand_m, row.ratio, 0.01 * row.ratio);
    }
    const bool below = std::string(s.name).ends_with("still");
    EXPECT_NEAR(l.m, l.ft, (below ? 0.03 : 0.005) * l.ft);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, FormulaStage, ::testing::Range(0, 14),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(kStages[i.param].name);
                         });

// van Rijn's codes on sand from T1 5 to 300 (and sand and gravel at 0.6 and 3): code 6 within
// 0.67-1.5 of his bed load, code 5 within 0.4-2.5 of his total; nothing at or below the
// threshold (the stages near 0.02 and 0.08).
TEST(FormulaStages, VanRijnWithinItsRelationAndNothingBelowTheThreshold) {
  for (const Row& row : kRows) {
    if (row.code != 5 && row.code != 6) continue;
    const Stage& s = kStages[row.stage];
    SCOPED_TRACE(std::string(s.name) + " code " + std::to_string(row.code));
    const double load = run(std::string("stage_") + s.name + "_ft", row.code, 38).load;
    if (row.hand_ft == 0.0) {
      EXPECT_EQ(load, 0.0);
      continue;
    }
    const double r = load / row.hand_ft;
    EXPECT_GE(r, row.code == 6 ? 0.67 : 0.4);
    EXPECT_LE(r, row.code == 6 ? 1.5 : 2.5);
  }
}

// Schoklitch's 1934/35 and 1943 forms: nothing at or below the critical discharge (the stages
// near 0.02 and 0.08), and a load that does not fall as the flow rises over the four stages.
TEST(FormulaStages, SchoklitchNothingBelowTheCriticalDischarge) {
  for (const int code : {7, 17})
    for (const char* material : {"sand", "gravel"}) {
      double last = 0.0;
      for (const char* stage : {"still", "low", "mid", "high"}) {
        const std::string folder = std::string("stage_") + material + "_" + stage + "_ft";
        SCOPED_TRACE(folder + " code " + std::to_string(code));
        const double load = run(folder, code, 38).load;
        if (std::string(stage) == "still" || std::string(stage) == "low") {
          EXPECT_EQ(load, 0.0);
        }
        EXPECT_GE(load, last);
        last = load;
      }
    }
}

}  // namespace
}  // namespace corvala
