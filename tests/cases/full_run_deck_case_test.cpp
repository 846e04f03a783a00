// The deck of the full-size run (the benchmark's), small: 30 links of 20 sections over its
// day of quarter-hour steps, through release 3.8 as the benchmark runs it. A bed that answers
// a change in the last digit of an input with feet is on an unstable step or amplifying: the
// first boundary discharge a tenth of a cfs higher must move no printed bed point beyond a
// few hundredths of a foot (a unit of the first elevation's single decimal where it rounds
// the other way), and no bed step may list its saw. Measured: one point of 9,600 by 0.06 ft,
// every other within 0.025 ft, where the bed exchange lowers the bed by up to 1.4 ft in the day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "full_run_decks.h"
#include "support/card_fields.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::CaseRun;

// The run's folder: the decks and the file list the benchmark runs from.
std::string write_run(const bench::RunDecks& d) {
  const std::string dir = testing::scratch_dir();
  testing::write_file(dir, "corv.dat", "files.lst\n");
  testing::write_file(dir, "files.lst",
                      "main.dat\nmain.out\nsed.dat\nsed.out\necho.out\nxs.out\nsus.dat\ncon.out\n"
                      "lat.dat\ng0.out\ng1.out\nenv.out\n");
  testing::write_file(dir, "main.dat", d.main);
  testing::write_file(dir, "sed.dat", d.sediment);
  testing::write_file(dir, "sus.dat", d.suspended);
  testing::write_file(dir, "lat.dat", d.lateral);
  return dir;
}

// The elevations of geometry.out's point records: the first of each record (one decimal) and
// the others (two decimals).
struct Elevations {
  std::vector<double> first, rest;
};

Elevations elevations(const std::string& geometry) {
  Elevations e;
  for (const std::string& l : testing::lines_of(geometry)) {
    if (l.rfind("GR", 0) != 0) continue;
    e.first.push_back(testing::field(l, 2, 6));
    for (std::size_t at = 16; at + 8 <= l.size(); at += 16)
      e.rest.push_back(testing::field(l, at, 8));
  }
  return e;
}

double largest_move(const std::vector<double>& a, const std::vector<double>& b) {
  double worst = 0.0;
  for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
    worst = std::max(worst, std::fabs(a[k] - b[k]));
  return worst;
}

TEST(FullRunDeck, ALastDigitChangeOfAnInputLeavesTheBedWhereItWas) {
  const bench::full_run::Size size{20, 96};
  const bench::Deck main = bench::full_run::main_deck(size);
  const bench::Deck sediment = bench::full_run::sediment_deck();
  const bench::Deck suspended = bench::full_run::suspended_deck(size);
  ASSERT_EQ(bench::check_decks({{"main deck", &main},
                                {"sediment deck", &sediment},
                                {"suspended-load deck", &suspended}}),
            "");
  bench::RunDecks decks{main.text(), sediment.text(), suspended.text()};
  const CaseRun as_written = testing::run_in(write_run(decks), 38);

  // The first boundary record's discharge (columns 17-24, one decimal) a tenth higher.
  const std::size_t bd = decks.main.find("\nBD") + 1;
  ASSERT_NE(bd, 0u);
  char q[16];
  std::snprintf(q, sizeof q, "%8.1f", testing::field(decks.main.substr(bd), 16, 8) + 0.1);
  decks.main.replace(bd + 16, 8, q);
  const CaseRun changed = testing::run_in(write_run(decks), 38);

  for (const CaseRun* r : {&as_written, &changed}) {
    ASSERT_EQ(r->status, 0) << r->console;
    EXPECT_TRUE(testing::warnings(r->file("main.out"), 15).empty());
  }
  const Elevations a = elevations(as_written.file("geometry.out"));
  const Elevations b = elevations(changed.file("geometry.out"));
  ASSERT_EQ(a.rest.size(), b.rest.size());
  ASSERT_GT(a.rest.size(), 1000u);
  EXPECT_LE(largest_move(a.rest, b.rest), 0.07);
  EXPECT_LE(largest_move(a.first, b.first), 0.1 + 1e-9);
}

}  // namespace
}  // namespace corvala
