// The network, section properties and sediment deck read by the programs in a working
// folder: four links, five nodes, one junction and two inflows, four size classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;

using testing::has;

// Returns the lines of `text` with trailing spaces cut, so padded deck records compare equal to
// echoed ones; an all-blank line becomes empty because npos + 1 wraps to 0.
std::vector<std::string> trimmed_lines(const std::string& text) {
  std::vector<std::string> out = testing::lines_of(text);
  for (std::string& l : out) l.erase(l.find_last_not_of(' ') + 1);
  return out;
}

std::string deck(const std::string& folder, const std::string& file) {
  return testing::case_file(folder, file);
}

// The data records of `text` whose tags are listed, in deck order.
std::vector<std::string> records(const std::string& text, const std::vector<std::string>& tags) {
  std::vector<std::string> out;
  // A line is kept once per tag it starts with, so tags sharing a prefix would push the same line
  // twice; the tags used here share none.
  for (const std::string& l : trimmed_lines(text))
    for (const std::string& t : tags)
      if (l.rfind(t, 0) == 0) out.push_back(l);
  return out;
}

// Every record appears in the echo log, in order, exactly as in the deck.
void expect_echoed(const std::vector<std::string>& echo, const std::vector<std::string>& recs) {
  // `at` only moves forward, so the records must appear in the echo in deck order, with any other
  // lines allowed between them.
  std::size_t at = 0;
  for (const std::string& r : recs) {
    while (at < echo.size() && echo[at] != r) ++at;
    // ASSERT ends this helper at the first record not found, so later records are not reported.
    ASSERT_LT(at, echo.size()) << "not echoed in order: " << r;
    // Steps past the match so a record repeated in `recs` must be echoed again further on, not
    // matched to the same line.
    ++at;
  }
}

void expect_network_read(const CaseRun& r, const std::string& folder) {
  // One substring check covers both calls, so READSED must come directly before READCRO.
  EXPECT_TRUE(has(r.console, " CALLING READSED.........\n CALLING READCRO.........\n"))
      << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    0 ERRORS AND    0 WARNINGS"))
      << listing;

  const std::vector<std::string> echo = trimmed_lines(r.file("echo.out"));
  const std::vector<std::string> network =
      records(deck(folder, "main.dat"), {"LK", "ND", "NL", "S1", "S2"});
  // Pins the deck at 4 + 10 + 24 = 38 such records, so an edited deck fails here rather than
  // passing the echo check on fewer records.
  ASSERT_EQ(network.size(), 4u + 10u + 24u);
  expect_echoed(echo, network);
  expect_echoed(echo, records(deck(folder, "sed.dat"),
                              {"S1", "S2", "S3", "PL", "NT", "NS", "DF", "NF", "SC", "BM", "TR"}));
  const std::vector<std::string> links = records(deck(folder, "main.dat"), {"LK"});
  // Each of these listings must repeat every link record, in order.
  for (const char* file : {"geometry.out", "ws_depth.out"})
    expect_echoed(trimmed_lines(r.file(file)), links);

  // The optional tables, asked for by the print card.
  for (const char* line :
       {"          4       -40         3       104       105",
        "     3  103    0    0    1    3    3       -10  -20   30",
        "  -40    3  403    1     2.000    92.000 0.03 1.00 1.00    98.000  1500.000",
        "      D50R=   0.812 PDF:        0.200 0.400 0.300 0.100",
        "    NODNAM:  102 TYPE:    2 C 0.000 0.050 0.300 0.700 1.000"})
    EXPECT_TRUE(has(listing, line)) << line;
  EXPECT_TRUE(has(r.file("sed.out"), "               TWO TRIBUTARY INFLOWS")) << r.file("sed.out");
  EXPECT_TRUE(has(r.file("echo.out"), " conmax=")) << r.file("echo.out");
}

TEST(NetworkCase, Release38ReadsNetworkSectionsAndSedimentDeck) {
  const CaseRun r = testing::run_case("network38", 38);
  expect_network_read(r, "network38");
  // Release 38 echoes no " nsec(" entry, while release 36 echoes twelve, counted below.
  EXPECT_FALSE(has(r.file("echo.out"), " nsec("));
}

TEST(NetworkCase, Release36EchoesEveryMarkedSection) {
  const CaseRun r = testing::run_case("network36", 36);
  expect_network_read(r, "network36");
  const std::string echo = r.file("echo.out");
  std::size_t n = 0;
  // Searching again from at + 1 finds each later start of " nsec(" once.
  for (std::size_t at = echo.find(" nsec("); at != std::string::npos;
       at = echo.find(" nsec(", at + 1))
    ++n;
  EXPECT_EQ(n, 12u);
}

// `text` with its first `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A missing `from` fails the test but returns the text unchanged, so the remaining checks still
  // run.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(NetworkCase, InputErrorsAreCountedAndStopThePreparation) {
  const std::string dir = testing::scratch_dir();
  // The case is edited in a scratch copy, so the decks under the source tree stay unchanged.
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "network38", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  // Node 104 no longer lists link 40 (error 20), an extra section names link 77 (error 8)
  // and the sediment deck asks for twelve stream tubes (error 82).
  std::string main =
      replaced(deck("network38", "main.dat"), "NL     2     -30      40", "NL     1     -30");
  // Inserts an S1/S2 pair for link 77 directly before link 40's section record.
  main = replaced(main, "S1    40       2     402",
                  "S1    77       2     402       1       1       0\n"
                  "S2    1.  91.000  97.000  1500.0   0.030   1.000   1.000   0.000\n"
                  "S1    40       2     402");
  testing::write_file(dir, "main.dat", main);
  testing::write_file(dir, "sed.dat",
                      replaced(deck("network38", "sed.dat"), "NT  3.00", "NT 12.00"));
  // Every error is counted before the stop, so all three must appear in the listing.
  const CaseRun r = testing::run_in(dir, 38);
  const std::string listing = r.file("main.out");
  for (const char* line : {" ERROR NO. 20 IT=  0 ID1=   40 ID2=    4",
                           " ERROR NO.  8 IT=  0 ID1=   77", " ERROR NO. 82 IT=  0 ID1=   10"})
    EXPECT_TRUE(has(listing, line)) << line;
  // The program stops with 1000 after preparation, and its exit status must be nonzero.
  EXPECT_TRUE(has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    3 ERRORS")) << listing;
  EXPECT_TRUE(has(r.console, "STOP 1000")) << r.console;
  EXPECT_NE(r.status, 0);
}

}  // namespace
}  // namespace corvala
