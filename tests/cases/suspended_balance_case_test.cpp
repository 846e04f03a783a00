// The whole sediment balance of a run with suspended sediment, taken from what the programs
// write: load_reservoir (settling_decks.py) brings 3000 tons a day, 47 % silt and 53 % gravel
// by its tributary card, on the boundary records of a river running into a pool. The inflow
// must be booked once: what entered equals the bed's gain (geometry.out against the deck), the
// bed-material load that left (the print tables' load at the outlet), the suspended flux that
// left (the concentration file at the outlet times the discharge) and the suspended sediment
// still in the water (the last concentrations times the water's volume at the last stages).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

constexpr double kTonsPerDay = 3000.0, kSiltShare = 0.47, kQ = 2000.0, kDays = 40.0;
constexpr double kFt3PerTon = 32.04 / 2.65;  // solids
constexpr double kPoros = 0.40, kMile = 5280.0;
constexpr int kSections = 21;
constexpr testing::Column kSedLoad{72, 10};  // tons per day

// Silt concentration (volume of solids per volume of water) of the inflow, by its gradation.
double silt_inflow() { return kTonsPerDay * kSiltShare * kFt3PerTon / 86400.0 / kQ; }

// Area of a section (elevation, station) below the level z.
double area_below(const testing::Shape& s, double z) {
  double a = 0.0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const double z0 = std::min(s[i].first, z), z1 = std::min(s[i + 1].first, z);
    a += (s[i + 1].second - s[i].second) * (z - 0.5 * (z0 + z1));
  }
  return a;
}

// Length of the reach a section stands for in the bed's continuity: half the run to each
// neighbour, the whole run at an end (sections a mile apart).
double reach(int) { return kMile; }

struct Terms {
  double in = 0, bed = 0, bed_out = 0, suspended_out = 0, stored = 0;
  double residual() const { return (in - bed - bed_out - suspended_out - stored) / in; }
};

std::ostream& operator<<(std::ostream& o, const Terms& t) {
  return o << "in " << t.in << " bed " << t.bed << " bed-material out " << t.bed_out
           << " suspended out " << t.suspended_out << " stored " << t.stored << " residual "
           << 100.0 * t.residual() << " %";
}

// The reservoir with the suspended switch ISO and the process option IPROC.
CaseRun run(int iso, int iproc, int release) {
  const std::string p = std::to_string(iproc);
  return testing::run_edited("load_reservoir",
                             {{"SW    40       1       0       1       1",
                               "SW    40       1       0       " + std::to_string(iso) +
                                   std::string(8 - p.size(), ' ') + p}},
                             release);
}

Terms balance(const CaseRun& r) {
  Terms t;
  t.in = kTonsPerDay * kDays * kFt3PerTon;
  // The bed: the sections of the last block against the deck's.
  std::map<int, testing::Shape> deck;
  {
    testing::Shape* cur = nullptr;
    for (const std::string& l :
         testing::lines_of(testing::case_file("load_reservoir", "main.dat"))) {
      if (l.rfind("XS", 0) == 0) cur = &deck[std::abs(testing::int_field(l, 2, 6)) % 100];
      if (l.rfind("XP", 0) == 0 && cur != nullptr) testing::add_points(l, *cur);
    }
  }
  const std::vector<testing::SectionBlock> blocks = testing::section_blocks(r.file("geometry.out"));
  EXPECT_FALSE(blocks.empty());
  if (blocks.empty()) return t;
  const auto& last = blocks.back().sections;
  EXPECT_EQ(last.size(), static_cast<std::size_t>(kSections));
  for (std::size_t k = 0; k < last.size(); ++k) {
    const int I = static_cast<int>(k) + 1;
    const double top = 1000.0;
    t.bed +=
        (area_below(deck[I], top) - area_below(last[k].second, top)) * reach(I) * (1.0 - kPoros);
  }
  // The print tables (one a day): the bed-material load at the outlet, and the last stages.
  const std::vector<testing::PrintTable> tables = testing::print_tables(r.file("main.out"));
  std::vector<double> stage(kSections + 1, 0.0);
  for (const testing::PrintTable& p : tables) {
    if (p.time <= 0.0) continue;
    for (const testing::PrintRow& row : p.rows) {
      if (row.sec() == 1) t.bed_out += row[kSedLoad] * kFt3PerTon;  // a day's load
      if (row.sec() >= 1 && row.sec() <= kSections)
        stage[static_cast<std::size_t>(row.sec())] = row[testing::print_column::kStage];
    }
  }
  // The concentration file (empty with the switch off), one block a step: the outlet's flux over
  // each step at the mean of its start and end, and the water's content at the end.
  const std::vector<testing::ConcentrationBlock> conc =
      testing::concentration_blocks(r.file("conc.out"));
  if (conc.empty()) return t;  // no suspended sediment
  const auto total = [](const testing::ConcentrationBlock& b, int key) {
    double c = 0.0;
    const auto it = b.find(key);
    if (it != b.end())
      for (double v : it->second.front()) c += v;
    return c;
  };
  for (std::size_t k = 1; k < conc.size(); ++k)
    t.suspended_out += 0.5 * (total(conc[k - 1], 1) + total(conc[k], 1)) * kQ * 86400.0;
  for (std::size_t k = 0; k < last.size(); ++k) {
    const int I = static_cast<int>(k) + 1;
    t.stored += total(conc.back(), I) *
                area_below(last[k].second, stage[static_cast<std::size_t>(I)]) * reach(I);
  }
  return t;
}

class SuspendedBalance : public ::testing::TestWithParam<int> {};

// Advection alone (IPROC 1) and with bed exchange (IPROC 4, 7, 15), and with the switch off:
// the inflow is booked once.
TEST_P(SuspendedBalance, TheWholeBalanceClosesWithTheSwitchOn) {
  const struct { int iso, iproc; } cases[] = {{0, 1}, {1, 1}, {1, 4}, {1, 7}, {1, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ISO " << c.iso << " IPROC " << c.iproc);
    const CaseRun r = run(c.iso, c.iproc, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const Terms t = balance(r);
    // The storage form of the continuity (ICONFRM 0) bills the bed for the change of the
    // suspended flux, not for what the water holds, and the last step's outflow is billed in
    // no step: both leave the residual below zero. Release 3.6's bed exchange, which has no
    // change limiter, picks gravel up into the whole pool and makes both terms about seven
    // times larger than release 3.8's.
    const bool pool_full_of_gravel = GetParam() == 36 && c.iproc != 1;
    EXPECT_LT(std::fabs(t.residual()), pool_full_of_gravel ? 0.06 : 0.05) << t;
  }
}

// The silt at the inflow section carries the inflow's share of the load (47 %, not the bed's
// none); advection alone carries it to the dam unchanged, bed exchange lets it settle in the
// pool.
TEST_P(SuspendedBalance, TheInflowGradationEntersAndThePoolTrapsUnderBedExchange) {
  for (int iproc : {1, 7}) {
    SCOPED_TRACE(iproc);
    const CaseRun r = run(1, iproc, GetParam());
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<testing::ConcentrationBlock> conc =
        testing::concentration_blocks(r.file("conc.out"));
    ASSERT_GE(conc.size(), 2u);
    const auto& inflow = conc.back().at(kSections).front();
    const auto& dam = conc.back().at(1).front();
    if (iproc == 1) {
      EXPECT_NEAR(inflow[0], silt_inflow(), 0.01 * silt_inflow());
      EXPECT_EQ(inflow[1], 0.0);  // the gravel enters the bed-material routing
      EXPECT_NEAR(dam[0], silt_inflow(), 0.02 * silt_inflow());
    } else {
      EXPECT_LT(dam[0], 0.2 * silt_inflow());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, SuspendedBalance, ::testing::Values(38, 36));

}  // namespace
}  // namespace corvala
