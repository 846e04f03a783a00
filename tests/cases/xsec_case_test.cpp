// Cross sections, bedrock lines and bridge piers read by the programs in a working folder:
// a four-link network whose sections all have surveyed cross sections, two bedrock lines
// and a bridge of two piers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;

using testing::has;

// A scratch copy of a case folder in which `file` has `from` (the first one after `after`)
// replaced by `to`, run by the given release.
CaseRun run_edited(const std::string& name, int release, const std::string& file,
                   const std::string& after, const std::string& from, const std::string& to) {
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / name, dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::ifstream in(fs::path(dir) / file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const std::size_t at = text.find(from, text.find(after));
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  testing::write_file(dir, file, text);
  return testing::run_in(dir, release);
}

void expect_prepared(const CaseRun& r) {
  EXPECT_TRUE(has(r.console,
                  " CALLING READCRO.........\n CALLING READrock.........\n"
                  " CALLING addbridge.........\n"))
      << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, "PREPARATORY OPERATIONS COMPLETED WITH    0 ERRORS")) << listing;
  // The bedrock lines are copied as read; the bridge files are closed.
  const std::string rock = r.file("rockscour.dat");
  const std::string start = r.file("rockline_start.out");
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(rock.substr(rock.size() - start.size()), start);
  EXPECT_TRUE(has(r.file("echo.out"), " \xA6\xB3\xB4\x58\xAD\xD3\xC2\x5F\xAD\xB1"));
}

TEST(XsecCase, Release38BuildsSectionsBedrockAndPiers) {
  const CaseRun r = testing::run_case("xsec", 38);
  expect_prepared(r);
  // The sections of the output points, links from the last.
  EXPECT_TRUE(
      has(r.file("xsec.out"),
          " sect no.=     2and now itime =     0time=    0.00\n"
          "       3       2       8 7920.00   99.50\n"
          "  104.00    0.00   99.00   20.00   91.00   60.00   89.00   80.00   89.00  120.00\n"
          "   91.00  140.00   99.00  180.00  104.00  200.00\n"
          " sect no.=     3and now itime =     0time=    0.00\n"));
  // Two piers 2 ft wide, 97 and 107 ft from the left bank top, built up to the crest.
  EXPECT_EQ(r.file("bridge.out"),
            "NS    32      16    0.00      1.      0.    200.      0.      0.      0.\n"
            "GR  104.00    0.00   99.00   20.00   91.00   60.00   89.00   80.00   89.00   96.00\n"
            "GR  104.00   96.00  104.00   98.00   89.00   98.00   89.00  106.00  104.00  106.00\n"
            "GR  104.00  108.00   89.00  108.00   89.00  120.00   91.00  140.00   99.00  180.00\n"
            "GR  104.00  200.00\n");
  EXPECT_TRUE(has(r.file("echo.out"), "   96.00   98.00  106.00  108.00\n"));
}

TEST(XsecCase, Release36ReadsLinesAndPierFacesFromTheDeck) {
  const CaseRun r = testing::run_case("xsec36", 36);
  expect_prepared(r);
  const std::string echo = r.file("echo.out");
  EXPECT_TRUE(has(echo, "PR  29.3   29.87   32.32   32.92\n insec(           2             3 )="));
  EXPECT_TRUE(has(echo, "BR    32   35.96       2    0.60    3.05\n"));  // banks 60.96 apart
  EXPECT_TRUE(has(r.file("bridge.out"), "NS    32      16"));
}

TEST(XsecCase, DecreasingStationsStop9000) {
  const CaseRun r = run_edited("xsec", 38, "main.dat", "XS    22", "   20.00", "   -1.00");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.console, "STOP 9000")) << r.console;
  const std::string listing = r.file("main.out");
  EXPECT_TRUE(has(listing, "error: secnum=     22point=      8dist=    0.00   -1.00\n"));
  EXPECT_FALSE(has(listing, "PREPARATORY OPERATIONS"));
}

TEST(XsecCase, NoBedrockLinesStop1500) {
  const CaseRun r = run_edited("xsec36", 36, "rockscour.dat", "NR", "NR     2", "NR     0");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.console, " rock number error!\nSTOP 1500")) << r.console;
  // The one line read is copied before the stop.
  EXPECT_TRUE(has(r.file("rockline_start.out"), "XS    31       4"));
  EXPECT_FALSE(has(r.file("rockline_start.out"), "XS   -33"));
}

}  // namespace
}  // namespace corvala
