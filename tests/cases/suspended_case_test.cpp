// Suspended sediment through the real programs: one uniform link of 21 sections 528 ft
// apart, 1000 cfs at 3.3 ft/s in three tubes, hourly steps for four hours with the sediment
// step on, an inflow of 400 ppm given at the upstream node over an initial 100 ppm.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::has;

// One block of the concentration file: per section, per tube, the class values.
using Block = std::map<int, std::vector<std::vector<double>>>;

std::vector<Block> blocks_of(const std::string& text) {
  std::vector<Block> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("this is suspended process !", 0) == 0) {
      out.emplace_back();
      continue;
    }
    if (out.empty() || line.size() != 32) continue;
    std::istringstream head(line);
    int L = 0, I = 0, tubes = 0, classes = 0;
    head >> L >> I >> tubes >> classes;
    auto& section = out.back()[I];
    for (int t = 0; t < tubes && std::getline(in, line); ++t) {
      std::istringstream values(line);
      section.emplace_back();
      for (double v = 0.0; values >> v;) section.back().push_back(v);
    }
  }
  return out;
}

CaseRun run_with_process(int iproc, int release) {
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "suspended_run", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::ifstream in(fs::path(dir) / "main.dat");
  std::ostringstream s;
  s << in.rdbuf();
  std::string deck = s.str();
  const std::string from = "SW     1       1       0       1      15";
  char to[64];
  std::snprintf(to, sizeof to, "SW     1       1       0       1%8d", iproc);
  deck.replace(deck.find(from), from.size(), to);
  testing::write_file(dir, "main.dat", deck);
  return testing::run_in(dir, release);
}

// Bed exchange alone, transport alone (advection, dispersion, transverse exchange) and all
// four: every run ends normally and writes the field of its print steps; the upstream end carries
// the given inflow and, without bed exchange, no concentration leaves the range of the
// initial and inflow values.
TEST(SuspendedCase, RunsWithEveryProcessBlock) {
  for (int release : {38, 36}) {
    for (int iproc : {4, 11, 15}) {
      SCOPED_TRACE(std::to_string(release) + " IPROC " + std::to_string(iproc));
      const CaseRun r = run_with_process(iproc, release);
      ASSERT_EQ(r.status, 0) << r.console;
      EXPECT_TRUE(has(r.console, "STOP 9999"));
      EXPECT_TRUE(has(r.console, "suspension routine"));
      EXPECT_TRUE(has(r.file("main.out"), "END OF SIMULATION"));
      const std::vector<Block> b = blocks_of(r.file("conc.out"));
      // The first pass and every hourly step; release 3.6 has no every-step switch and writes
      // the second pass and the print time of hour 2 only.
      ASSERT_EQ(b.size(), release == 38 ? 5u : 3u);
      const auto& start = b[0].at(1);
      for (std::size_t n = 1; n < b.size(); ++n) {
        ASSERT_EQ(b[n].size(), 21u);
        for (const auto& [I, tubes] : b[n]) {
          ASSERT_EQ(tubes.size(), 3u);
          for (std::size_t t = 0; t < 3; ++t)
            for (std::size_t k = 0; k < 4; ++k) {
              const double c = tubes[t][k], c0 = start[t][k];
              ASSERT_TRUE(std::isfinite(c));
              EXPECT_GE(c, 0.0);
              if (iproc == 11) {  // no bed exchange: no source inside the link
                const double cin = b[n].at(21)[t][k];
                EXPECT_LE(c, std::max(c0, cin) * 1.05) << I << " " << t << " " << k;
              }
            }
        }
        if (iproc == 11) {
          // Without bed exchange the steady inflow holds the upstream end at one value above
          // the initial one.
          const auto& in = b[n].at(21);
          EXPECT_EQ(in, b[1].at(21));
          EXPECT_GT(in[0][0] + in[0][1], start[0][0] + start[0][1]);
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvala
