// Every run the README offers through tools/example.sh, each program with each example it names
// for it, ends normally in a scratch copy of the example folder; every example folder is offered
// to one program at least, and both programs are offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "support/case_run.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;

std::string readme() {
  std::ifstream in(fs::path(CORVALA_SOURCE_DIR) / "README.md");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// (release, example) of every "tools/example.sh [program] [example | [a|b|...]]" of the text;
// the script's defaults are Corvalav38 and reservoir.
std::set<std::pair<int, std::string>> offered(const std::string& text) {
  static const std::regex call(
      R"(tools/example\.sh(?:\s+(Corvalav3[68]))?(?:\s+\[([a-z_|]+)\]|\s+([a-z_]+))?)");
  std::set<std::pair<int, std::string>> runs;
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    const std::smatch& m = *it;
    const int release = m[1].matched && m[1].str() == "Corvalav36" ? 36 : 38;
    std::string names = m[2].matched ? m[2].str() : (m[3].matched ? m[3].str() : "reservoir");
    std::istringstream in(names);
    for (std::string name; std::getline(in, name, '|');) runs.insert({release, name});
  }
  return runs;
}

TEST(ReadmeExamples, EveryOfferedRunEndsNormally) {
  const std::set<std::pair<int, std::string>> runs = offered(readme());
  std::set<int> releases;
  std::set<std::string> examples;
  for (const auto& [release, example] : runs) {
    releases.insert(release);
    examples.insert(example);
  }
  EXPECT_EQ(releases, (std::set<int>{36, 38}));
  std::set<std::string> folders;
  for (const auto& e : fs::directory_iterator(fs::path(CORVALA_SOURCE_DIR) / "examples"))
    if (e.is_directory()) folders.insert(e.path().filename().string());
  EXPECT_EQ(examples, folders);
  for (const auto& [release, example] : runs) {
    SCOPED_TRACE("Corvalav" + std::to_string(release) + " " + example);
    const fs::path dir = fs::path(CORVALA_SOURCE_DIR) / "examples" / example;
    ASSERT_TRUE(fs::is_directory(dir));
    const testing::CaseRun r = testing::run_case(dir.string(), release);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_TRUE(testing::has(r.console, "STOP 9999")) << r.console;
  }
}

}  // namespace
}  // namespace corvala
