// The upstream walks of the standard-step profile on a pool-and-riffle river (the case folder
// ws_pool_riffle: the example river with 300 sections per link, critical every few sections),
// run in this process so that the stages compare at full precision and the standard steps can
// be counted. The test executable is linked with the linker's symbol wrapping of BACKWTR.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hydraulics/network/steady_run.h"
#include "support/case_run.h"

namespace {
int64_t g_standard_steps = 0;
}  // namespace

// The library's calls of BACKWTR come here (-Wl,--wrap=...).
extern "C" {
void __real__ZN7corvala7BACKWTRERNS_5ModelESt17basic_string_viewIcSt11char_traitsIcEEiii(
    corvala::Model&, std::string_view, int32_t, int32_t, int32_t);
void __wrap__ZN7corvala7BACKWTRERNS_5ModelESt17basic_string_viewIcSt11char_traitsIcEEiii(
    corvala::Model& m, std::string_view dir, int32_t I1, int32_t I2, int32_t it) {
  ++g_standard_steps;
  __real__ZN7corvala7BACKWTRERNS_5ModelESt17basic_string_viewIcSt11char_traitsIcEEiii(m, dir, I1,
                                                                                      I2, it);
}
}

namespace corvala::testing {
namespace {

namespace fs = std::filesystem;

struct WalkRun {
  int status = -1;
  std::vector<float> stages;     // Y of every section of every link at the end
  int64_t steps = 0;             // standard steps
  int64_t section_profiles = 0;  // sections of every profile computed
};

// The folder run in this process at the sediment print level PL.
WalkRun run_at(const char* print_level) {
  const std::string dir = scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "ws_pool_riffle", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::string sed = read_text(dir + "/river.sed");
  const std::size_t at = sed.find("PL  0.00");
  if (at == std::string::npos) throw std::runtime_error("no print level in river.sed");
  sed.replace(at, 8, print_level);
  write_file(dir, "river.sed", sed);

  InProcessRun r;
  g_standard_steps = 0;
  run_in_process(r, dir);
  WalkRun w;
  w.status = r.status;
  w.steps = g_standard_steps;
  const Model& m = r.m();
  for (int32_t L = 1; L <= m.LINKS; ++L) {
    for (int32_t I = 1; I <= m.II(L); ++I) w.stages.push_back(m.Y(I, L));
  }
  for (const std::string& line : lines_of(r.console)) {
    if (has(line, "Backwater computation at links")) w.section_profiles += 300;
  }
  return w;
}

// At print level 0 the walks run after the march, the last first, and the earlier walks stop
// where the later ones have settled every section: the standard steps stay a few per section
// of a profile, where walks run when due take some 50 (each walks back about half the link).
// Both leave the same stages, bit for bit.
TEST(ProfileWalks, WalksAfterTheMarchTakeFewStepsAndLeaveTheStagesOfWalksWhenDue) {
  const WalkRun after = run_at("PL  0.00");
  const WalkRun due = run_at("PL  1.00");
  ASSERT_EQ(after.status, 0);
  ASSERT_EQ(due.status, 0);
  ASSERT_EQ(after.stages.size(), 1200u);
  ASSERT_EQ(after.section_profiles, due.section_profiles);
  ASSERT_GT(after.section_profiles, 0);
  EXPECT_EQ(
      0, std::memcmp(after.stages.data(), due.stages.data(), after.stages.size() * sizeof(float)));
  const double per_after = static_cast<double>(after.steps) / after.section_profiles;
  const double per_due = static_cast<double>(due.steps) / due.section_profiles;
  EXPECT_LT(per_after, 3.0) << per_due;
  EXPECT_GT(per_due, 10.0 * per_after);  // the comparison is with the walks run when due
}

}  // namespace
}  // namespace corvala::testing
