// Transport formulas (Engelund 1972, code 15; Wong and Parker 2006, code 25; Schoklitch's short
// form, code 19; Schoklitch 1943, code 17; Kalinske 1947, code 23; Ashida, code 18; Rottner
// 1959, code 24) through both programs on a sand rectangle in English and metric decks (rect_ft,
// rect_m: units_decks.py), against the published relations worked by hand (rectangle_hand.py),
// or the forms as they are arranged where they are not the relation: 200 ft wide, 1000 cfs,
// S 0.001, n 0.03, one class 0.35-0.45 mm, one tube. Wilcock and Crowe's form (code 21) on a
// gravel rectangle of eight classes (rect_gravel_ft, rect_gravel_m). The sediment listing's
// class table prints the bounds as the deck gives them (mm) and the diameter in the deck's
// length unit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/card_fields.h"
#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;
using testing::Folder;
using testing::lines_of;

struct Deck {
  const char* folder;
  double velocity;  // the tube velocity the point series prints (deck unit), from which
                    // rectangle_hand.py worked the relations
  const char* row;  // the class table's row: bounds in mm, the diameter in the deck's unit
};

constexpr Deck kDecks[] = {
    {"rect_ft", 2.494813, "0.3500000   0.4500000   0.0013020"},
    {"rect_m", 0.760507, "0.3500000   0.4500000   0.0003969"},
};

// The relations worked by rectangle_hand.py at each deck's velocity, t/d.
struct Relation {
  int code;
  double load[2];  // rect_ft, rect_m
};

constexpr Relation kRelations[] = {
    {15, {1937.2, 1938.4}},  // Engelund 1972
    {25, {1571.9, 1572.6}},  // Wong and Parker 2006
    {19, {677.4, 677.9}},    // Schoklitch's English relation on the short form's diameter
    {17, {207.6, 207.7}},    // Schoklitch 1943, metric
    {23, {2157.0, 2157.5}},  // Kalinske's curve at 12 d / tau0, d in ft, in the form's rate
    {18, {3264.9, 3265.6}},  // Ashida's form, every length in ft, its pounds in short tons
    {24, {1075.8, 1076.2}},  // Rottner's form, d / R in ft, the bracket cubed, in short tons
};

struct FormulaRun {
  std::vector<double> totals;  // the formula tables' totals, t/d, in the order of the calls
  double velocity = 0.0;       // "vel 1" of the upstream section, at the end of the first day
  std::string sed;
};

double tube_velocity(const testing::ListingLine& row) {
  return row[testing::series_column::kTubeVelocity];
}

FormulaRun run(const std::string& folder, int code, int release) {
  Folder f(folder);
  f.set_formula(code);
  const CaseRun r = testing::run_in(f.dir, release);
  EXPECT_EQ(r.status, 0) << r.console;
  FormulaRun out{testing::capacities(r.file("sed.out")), 0.0, r.file("sed.out")};
  const std::vector<testing::ListingLine> rows = testing::point_series(r.file("point1.out"));
  if (rows.size() >= 2) out.velocity = tube_velocity(rows[1]);
  return out;
}

// The first call of the first step is the upstream section, at the velocity its series prints:
// within 0.1 % of the relations (the model's g of 32.2 and 32.175 ft/s2 against 32.174, and
// the rounded constants of the forms).
TEST(PublishedRelations, OnTheRectangle) {
  for (int release : {38, 36})
    for (int deck = 0; deck < 2; ++deck)
      for (const Relation& rel : kRelations) {
        const Deck& d = kDecks[deck];
        SCOPED_TRACE(std::string(d.folder) + " " + std::to_string(release) + " code " +
                     std::to_string(rel.code));
        const FormulaRun r = run(d.folder, rel.code, release);
        ASSERT_EQ(r.totals.size(), 6u);
        EXPECT_NEAR(r.velocity, d.velocity, 2e-6);
        EXPECT_NEAR(r.totals[0], rel.load[deck], 0.001 * rel.load[deck]);
      }
}

// The loads of the class table of the n-th formula call (from 0), t/d.
std::vector<double> class_loads(const std::string& sed, std::size_t call) {
  std::vector<double> out;
  std::size_t tables = 0;
  for (const std::string& l : lines_of(sed)) {
    if (l.find("DRL(I)") != std::string::npos) {
      ++tables;
      continue;
    }
    if (tables != call + 1 || l.size() < 68 || l.find("TONS/DAY") != std::string::npos) continue;
    out.push_back(std::stod(l.substr(56)));
  }
  return out;
}

// Wilcock and Crowe's form (code 21) on the gravel rectangle: 2190 cfs, S 0.002, R 2.54 ft,
// eight classes from medium sand to coarse gravel, median 5 mm. The second step's first call
// (the upstream section at the velocity its series prints; the first step's median is not yet
// the bed's): every class within 0.1 % of the form worked by hand.
TEST(PublishedRelations, WilcockCroweFormOnTheGravelRectangle) {
  struct Gravel {
    const char* folder;
    double velocity;  // deck unit
    double load[8];
  };
  constexpr Gravel kGravel[] = {
      {"rect_gravel_ft", 4.199108, {431.05, 516.39, 514.58, 502.36, 600.46, 450.99, 199.31, 59.79}},
      {"rect_gravel_m", 1.279789, {430.79, 516.18, 514.37, 502.15, 600.21, 450.79, 199.22, 59.77}},
  };
  for (int release : {38, 36})
    for (const Gravel& g : kGravel) {
      SCOPED_TRACE(std::string(g.folder) + " " + std::to_string(release));
      Folder f(g.folder);
      const CaseRun r = testing::run_in(f.dir, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const std::vector<testing::ListingLine> rows = testing::point_series(r.file("point1.out"));
      ASSERT_GE(rows.size(), 3u);
      EXPECT_NEAR(tube_velocity(rows[2]), g.velocity, 2e-6);
      const std::vector<double> loads = class_loads(r.file("sed.out"), 6);
      ASSERT_EQ(loads.size(), 8u);
      for (std::size_t k = 0; k < 8; ++k)
        EXPECT_NEAR(loads[k], g.load[k], 0.001 * g.load[k]) << "class " << k + 1;
    }
}

// Every row of the class table, in both unit systems and both releases.
TEST(ClassTable, BoundsAsTheDeckGivesThem) {
  for (int release : {38, 36})
    for (const Deck& d : kDecks) {
      SCOPED_TRACE(std::string(d.folder) + " " + std::to_string(release));
      const FormulaRun e = run(d.folder, 15, release);
      int rows = 0;
      for (const std::string& l : lines_of(e.sed)) {
        if (l.rfind("    1   ", 0) != 0) continue;
        ++rows;
        EXPECT_EQ(l.substr(8, 33), d.row) << l;
      }
      EXPECT_EQ(rows, 6);
    }
}

}  // namespace
}  // namespace corvala
