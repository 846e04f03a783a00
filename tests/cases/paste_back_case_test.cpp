// A block of "geometry.out" pasted into the main deck in place of its cross sections starts a
// run from the sections the block holds: every network of the examples (junctions where the
// ends of three links share one cross section, a split) and of the network cases (a loop, a
// Y over rock), its bed held fixed so the block holds the deck's own sections, runs again to
// the same stages, discharges and beds, table for table; so does a deck whose limits are
// typed as the widest values their fields take (99999999 and -9999999).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_folder.h"
#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

using testing::Folder;
using testing::lines_of;
namespace print_column = testing::print_column;

// The cards of the last block of a card-image file of sections.
std::vector<std::string> last_block(const std::string& geometry) {
  std::vector<std::string> block;
  bool in_block = false;
  for (const std::string& l : lines_of(geometry)) {
    const std::string tag = l.substr(0, 2);
    const bool card = tag == "NS" || tag == "GR";
    if (card && !in_block) block.clear();
    if (card) block.push_back(l);
    in_block = card;
  }
  return block;
}

// The deck with its bed held fixed (FIXBED, columns 57-64 of the dimension card).
std::string fixed_bed(const std::string& deck) {
  std::string out;
  for (std::string l : lines_of(deck)) {
    if (l.rfind("DM", 0) == 0) l.replace(56, 8, "       1");
    out += l + "\n";
  }
  return out;
}

// The deck with its cross-section records (from the first XS card to the comment line after
// the last of them) replaced by `cards`.
std::string pasted(const std::string& deck, const std::vector<std::string>& cards) {
  std::string out;
  bool in_sections = false, done = false;
  for (const std::string& l : lines_of(deck)) {
    if (!done && l.rfind("XS", 0) == 0) in_sections = true;
    if (in_sections && l.rfind("C", 0) == 0) {
      for (const std::string& c : cards) out += c + "\n";
      in_sections = false;
      done = true;
    }
    if (!in_sections) out += l + "\n";
  }
  return out;
}

// The deck with every cross-section record's four limits (columns 33-64) typed as the widest
// values their F8.1 fields take, open on every side.
std::string sentinel_limits(const std::string& deck) {
  std::string out;
  for (std::string l : lines_of(deck)) {
    if (l.rfind("XS", 0) == 0) {
      l.resize(std::max<std::size_t>(l.size(), 64), ' ');
      l.replace(32, 32, "-999999999999999-999999999999999");
    }
    out += l + "\n";
  }
  return out;
}

struct Example {
  const char* folder;
  int release;
  bool sentinels = false;
};

class PasteBack : public ::testing::TestWithParam<Example> {};

TEST_P(PasteBack, ABlockOfGeometryOutRunsAsTheCrossSectionsItHolds) {
  const Example& e = GetParam();
  Folder f(e.folder);
  const std::string deck_name = Folder::trimmed(f.list().at(0));
  const std::string listing = Folder::trimmed(f.list().at(1));
  std::string deck = fixed_bed(f.read(deck_name));
  if (e.sentinels) deck = sentinel_limits(deck);
  f.write_input(deck_name, deck);
  const testing::CaseRun first = testing::run_in(f.dir, e.release);
  ASSERT_EQ(first.status, 0) << first.console;
  const std::vector<testing::PrintTable> tables = testing::print_tables(f.read(listing));
  const std::vector<std::string> block = last_block(f.read("geometry.out"));
  ASSERT_FALSE(block.empty());

  f.write_input(deck_name, pasted(deck, block));
  const testing::CaseRun again = testing::run_in(f.dir, e.release);
  ASSERT_EQ(again.status, 0) << again.console;
  const std::vector<testing::PrintTable> pasted = testing::print_tables(f.read(listing));
  ASSERT_EQ(pasted.size(), tables.size());
  ASSERT_FALSE(tables.empty());
  for (std::size_t t = 0; t < tables.size(); ++t) {
    ASSERT_EQ(pasted[t].rows.size(), tables[t].rows.size()) << "table " << t;
    for (std::size_t k = 0; k < tables[t].rows.size(); ++k) {
      // A deck of three decimals reads back at the two of the block: the bed within 0.005.
      const testing::PrintRow& a = tables[t].rows[k];
      const testing::PrintRow& b = pasted[t].rows[k];
      for (const testing::Column c :
           {print_column::kStage, print_column::kDischarge, print_column::kThalweg})
        EXPECT_NEAR(b[c], a[c], 0.0051) << "table " << t << "\n" << a.line << "\n" << b.line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PasteBack,
    ::testing::Values(Example{"examples/reservoir", 38}, Example{"examples/reservoir", 36},
                      Example{"examples/river", 38}, Example{"examples/river_steady", 38},
                      Example{"examples/first_case", 36}, Example{"network38", 38},
                      Example{"network36", 36}, Example{"suspended_loop", 38},
                      Example{"suspended_series", 38}, Example{"suspended_y", 36},
                      Example{"rock_y", 38}, Example{"examples/river", 38, true},
                      Example{"examples/reservoir", 36, true}));

}  // namespace
}  // namespace corvala
