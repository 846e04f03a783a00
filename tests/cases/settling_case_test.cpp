// Suspended silt settling along a reach and in a reservoir, a pulse carried down a long reach
// and a front spreading by dispersion, through the real programs (settling_decks.py): one
// prismatic link, one stream tube, a fixed bed, the inflow concentration given at the
// upstream node.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using Block = testing::ConcentrationBlock;

// Concentration (fraction by volume) of the silt class at section I.
double con(const Block& b, int I) { return b.at(I)[0][0]; }

// Flow areas of the sections of link 1 (index = section) as the print tables last give them
// (a table runs over several pages): a flat bed between walls rising 30 ft over 0.5 ft, from
// the printed stage, bed and top width W: W y - y^2 / 60.
std::vector<double> areas(const std::string& listing, int n) {
  namespace col = testing::print_column;
  std::vector<double> a(static_cast<std::size_t>(n) + 1, 0.0);
  for (const testing::PrintTable& t : testing::print_tables(listing))
    for (const testing::PrintRow& r : t.rows) {
      if (r.link() != 1 || r.sec() < 1 || r.sec() > n) continue;
      const double y = r[col::kStage] - r[col::kThalweg];
      a[static_cast<std::size_t>(r.sec())] = r[col::kWidth] * y - y * y / 60.0;
    }
  return a;
}

// Times (input units) of the concentration blocks, in the order written.
std::vector<double> block_times(const std::string& conc) {
  std::vector<double> t;
  std::istringstream in(conc);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("this is suspended process !", 0) == 0) t.push_back(std::stod(line.substr(27)));
  return t;
}

// Silt (0.008-0.016 mm) at 1000 ppm down a mile-spaced uniform reach, 2.1 ft/s over a gravel
// bed: its concentration falls along the reach at the settling rate k = 7.6875e-5 per second
// of van Rijn's deposition coefficient (never below 1), taken implicitly over the sub-steps the
// flow makes (a mile in 2514 s: two of half an hour an hour), ln(1 + 1800 k) 2514 / 1800 =
// 0.1810 per mile, measured between sections 10 and 2 once the flow is steady. Where the
// gravel holds 30 % silt the flow, which moves silt, takes some of it up again: the water
// keeps more of its silt than over a bed without any.
TEST(SettlingCase, SiltSettlesAlongTheReachAndIsTakenUpWhereTheBedHoldsIt) {
  constexpr double kDecayPerMile = 0.181032;
  const testing::DeckEdits no_silt = {{"BM     1    0.00    0.30", "BM     1    0.00    0.00"},
                                      {"BM    -2    0.00    0.30", "BM    -2    0.00    0.00"}};
  for (int release : {38, 36}) {
    double decay[2] = {0.0, 0.0};
    for (int absent : {0, 1}) {
      SCOPED_TRACE(std::to_string(release) + (absent ? " silt absent" : " 30 % silt"));
      const CaseRun r = absent ? testing::run_edited("silt_reach", no_silt, release, "sed.dat")
                               : testing::run_case("silt_reach", release);
      ASSERT_EQ(r.status, 0) << r.console;
      const std::vector<Block> b = testing::concentration_blocks(r.file("conc.out"));
      ASSERT_GE(b.size(), 2u);
      const Block& last = b.back();
      ASSERT_GT(con(last, 2), 0.0);
      decay[absent] = std::log(con(last, 10) / con(last, 2)) / 8.0;
      EXPECT_NEAR(decay[absent], kDecayPerMile, 0.03 * kDecayPerMile);
    }
    EXPECT_LT(decay[0], 0.995 * decay[1]) << release;
  }
}

// Clear water over the same gravel holding 30 % silt: the gravel does not move, the silt does,
// and the flow takes it up where it lies (the outlet carries silt, the bed loses it).
TEST(SettlingCase, ClearWaterTakesUpSiltLyingAmongGravel) {
  const testing::DeckEdits clear = {{"ST  0.00 1000.00", "ST  0.00    0.00"},
                                    {"ST 99.00 1000.00", "ST 99.00    0.00"}};
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_edited("silt_reach", clear, release, "sus.dat");
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<Block> b = testing::concentration_blocks(r.file("conc.out"));
    ASSERT_GE(b.size(), 2u);
    EXPECT_GT(con(b.back(), 1), 1e-6);  // over 2.65 ppm of silt leaves
    EXPECT_GT(con(b.back(), 1), con(b.back(), 10));
  }
}

// Silt at 1000 ppm into a reservoir whose bed holds none of it (capacity over a year's inflow
// 0.100, 36.7 days of inflow): after 48 days the outlet carries next to none of it. The trap
// efficiency from the concentrations written at the outlet and the given inflow is the closed
// form's (1.000, reservoir_check.py) and lies within Brune's envelope around his median curve
// (0.852 at this ratio, Dendy's fit), above the median as silt of this size settles better
// than the mixed sediment of his reservoirs.
TEST(SettlingCase, ReservoirTrapsSiltOverABedWithoutIt) {
  constexpr double kInflow = 1000e-6, kBruneMedian = 0.852;
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("silt_reservoir", release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<Block> b = testing::concentration_blocks(r.file("conc.out"));
    const std::vector<double> t = block_times(r.file("conc.out"));
    ASSERT_GE(b.size(), 2u);
    ASSERT_EQ(t.size(), b.size());
    EXPECT_GE(t.back(), 48.0);
    const double trapped = 1.0 - con(b.back(), 1) / kInflow;
    EXPECT_GE(trapped, 0.99);
    EXPECT_LE(trapped, 1.0);
    EXPECT_NEAR(trapped, kBruneMedian, 0.15);
  }
}

// Six steps of 500 ppm (0.12 h) into a 20-mile reach at a Courant number of 0.45, advection
// alone: the suspended volume along the reach, tube area x concentration by trapezoids, holds
// what entered within 1 % at 4 and at 8 hours (180 reaches of travel), none having reached the
// outlet; what entered, Q times the inflow end's concentration over time, is taken from the
// field written every step where release 3.8 writes it, and from the deck's inflow (0.12 h of
// 500 ppm at the steps) for both.
TEST(SettlingCase, PulseKeepsItsMassOverItsTravel) {
  constexpr int n = 201;
  constexpr double dx = 528.0, q = 1000.0, dt = 72.0;
  const double given = q * 500e-6 * 0.12 * 3600.0;
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("pulse_reach", release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::string listing = r.file("main.out");
    const std::vector<Block> b = testing::concentration_blocks(r.file("conc.out"));
    const std::vector<double> t = block_times(r.file("conc.out"));
    ASSERT_EQ(t.size(), b.size());
    const std::vector<double> a = areas(listing, n);
    auto stored = [&](const Block& k) {
      double s = 0.0;
      for (int I = 1; I < n; ++I) s += 0.5 * dx * (a[I] * con(k, I) + a[I + 1] * con(k, I + 1));
      return s;
    };
    int checked = 0;
    for (std::size_t k = 0; k < b.size(); ++k) {
      if (std::fabs(t[k] - 4.0) > 0.011 && std::fabs(t[k] - 8.0) > 0.011) continue;
      ++checked;
      EXPECT_NEAR(stored(b[k]), given, 0.01 * given) << t[k];
      EXPECT_LT(con(b[k], 1), 1e-3 * 500e-6) << t[k];
    }
    EXPECT_EQ(checked, 2);
    if (release != 38) continue;
    ASSERT_GE(b.size(), 400u);
    double entered = 0.0;
    for (std::size_t k = 1; k < b.size(); ++k)
      entered += 0.5 * dt * q * (con(b[k - 1], n) + con(b[k], n));
    EXPECT_NEAR(entered, given, 0.005 * given);
  }
}

// A fixed bed neither gives nor takes: where the flow runs downstream throughout, no SED
// LOAD of the print tables is negative, also where no bed material enters (a gravel bed under
// a silt inflow, whose whole booked scour goes back to the load).
TEST(SettlingCase, AFixedBedPrintsNoNegativeLoad) {
  for (const char* folder : {"pulse_reach", "silt_reach", "suspended_y", "suspended_compound"}) {
    for (int release : {38, 36}) {
      SCOPED_TRACE(std::string(folder) + " " + std::to_string(release));
      const CaseRun r = testing::run_case(folder, release);
      ASSERT_EQ(r.status, 0) << r.console;
      int rows = 0, negative = 0;
      double least = 0.0;
      for (const testing::PrintTable& p : testing::print_tables(r.file("main.out")))
        for (const testing::PrintRow& row : p.rows) {
          const double load = row[testing::print_column::kSedLoad];
          ++rows;
          if (load < 0.0 ||
              row.text(testing::print_column::kSedLoad).find('-') != std::string::npos)
            ++negative, least = std::min(least, load);
        }
      EXPECT_GT(rows, 0);
      EXPECT_EQ(negative, 0) << "least " << least << " of " << rows << " rows";
    }
  }
}

// Ogata and Banks' front: a steady 500 ppm entering a semi-infinite reach with velocity u and
// dispersion D from time 0, C / C0 at distance x and time t.
double ogata_banks(double x, double t, double u, double D) {
  const double s = 2.0 * std::sqrt(D * t);
  const double a = (x - u * t) / s, b = (x + u * t) / s;
  // exp(u x / D) erfc(b), with erfc(b) ~ exp(-b^2) / (b sqrt(pi)) (1 - 1 / (2 b^2)) for large b.
  const double reflected =
      b > 5.0 ? std::exp(u * x / D - b * b) / (b * std::sqrt(M_PI)) * (1.0 - 1.0 / (2.0 * b * b))
              : std::exp(u * x / D) * std::erfc(b);
  return 0.5 * (std::erfc(a) + reflected);
}

// The front of a steady 500 ppm inflow carried at 3.3 ft/s and dispersed with 200 ft2/s along
// the 20-mile reach: after 2 and 4 hours the profile is Ogata and Banks' within 2.5 % of the
// inflow concentration at every section, at the deck's steps of 0.02 h (one sub-step, Courant
// 0.45) and at steps of half an hour and an hour (the suspended step then cuts itself into
// sub-steps the flow passes a reach in: 12 and 23 of them, Courant 0.93 and 0.98), with no
// warning 18.
TEST(SettlingCase, FrontSpreadsAsOgataAndBanksAtEveryStepLength) {
  constexpr int n = 201;
  constexpr double dx = 528.0, q = 1000.0, D = 200.0;
  for (int release : {38, 36}) {
    for (const char* step : {"    0.02", "     0.5", "      1."}) {
      SCOPED_TRACE(std::to_string(release) + step);
      const CaseRun r = testing::run_edited(
          "front_reach", {{"    0.02   1000.", std::string(step) + "   1000."}}, release);
      ASSERT_EQ(r.status, 0) << r.console;
      EXPECT_EQ(r.file("main.out").find("WARNING NO. 18 "), std::string::npos);
      const std::vector<Block> b = testing::concentration_blocks(r.file("conc.out"));
      const std::vector<double> t = block_times(r.file("conc.out"));
      ASSERT_EQ(t.size(), b.size());
      const double u = q / areas(r.file("main.out"), n)[100];
      ASSERT_NEAR(u, 3.29, 0.02);
      int checked = 0;
      for (std::size_t k = 0; k < b.size(); ++k) {
        if (std::fabs(t[k] - 2.0) > 0.011 && std::fabs(t[k] - 4.0) > 0.011) continue;
        ++checked;
        double worst = 0.0;
        for (int I = 1; I <= n; ++I) {
          const double c = con(b[k], I) / 500e-6;
          worst = std::max(worst, std::fabs(c - ogata_banks((n - I) * dx, t[k] * 3600.0, u, D)));
        }
        EXPECT_LT(worst, 0.025) << t[k];
      }
      EXPECT_EQ(checked, 2);
    }
  }
}

}  // namespace
}  // namespace corvala
