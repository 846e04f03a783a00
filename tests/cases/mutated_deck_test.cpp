// Hostile decks: fields of the bundled steady example are blanked, negated, made huge or
// tiny, given letters; records are dropped and the file is cut short. Every run of the real
// program must end in a stop with its message: no crash, hang, sanitizer report or NaN.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace fs = std::filesystem;

namespace corvala {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The first field (columns 1-10 padded) of a card rewritten by one kind of change.
std::string mutate_line(std::string line, int kind) {
  line.resize(std::max<std::size_t>(line.size(), 10), ' ');
  static const char* const fields[] = {"          ", "-999999999", "1.0E+38   ",
                                       "1.0E-38   ", "ABCDEFGHIJ", "        -0"};
  return line.replace(0, 10, fields[kind % 6]);
}

bool has_nan_word(const std::string& text) {
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if ((text[i] | 0x20) != 'n' || (text[i + 1] | 0x20) != 'a' || (text[i + 2] | 0x20) != 'n')
      continue;
    const bool left = i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1]));
    const bool right =
        i + 3 == text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 3]));
    if (left && right) return true;
  }
  return false;
}

TEST(MutatedDeck, EveryRunEndsInAStop) {
  const fs::path src = fs::path(CORVALA_SOURCE_DIR) / "examples" / "river_steady";
  std::string deck_name;
  for (const auto& e : fs::directory_iterator(src))
    if (e.path().extension() == ".hyd") deck_name = e.path().filename().string();
  ASSERT_FALSE(deck_name.empty());
  std::ifstream in(src / deck_name);
  std::ostringstream s;
  s << in.rdbuf();
  const std::vector<std::string> deck = lines_of(s.str());
  ASSERT_GT(deck.size(), 4u);
  // Ten changes spread over the deck: six field kinds, a dropped record, a cut file.
  constexpr int kRuns = 10;
  for (int k = 0; k < kRuns; ++k) {
    const std::size_t at = 1 + (k * 7919u) % (deck.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < deck.size(); ++i) {
      if (k == 6 && i == at) continue;  // missing record
      if (k == 7 && i == at) {          // truncated in the middle of a card
        text += deck[i].substr(0, deck[i].size() / 2);
        break;
      }
      text += (i == at && k < 6 ? mutate_line(deck[i], k) : deck[i]) + "\n";
    }
    if (k >= 8) text = mutate_line(deck[0], k) + "\n" + text.substr(text.find('\n') + 1);
    const std::string dir = testing::scratch_dir();
    fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    testing::write_file(dir, deck_name, text);
    const std::string cmd = "cd '" + dir +
                            "' && timeout 30 '" CORVALA_V38
                            "' </dev/null >console.txt 2>&1; echo $? >status.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    testing::CaseRun r;
    r.dir = dir;
    const int status = std::stoi(r.file("status.txt"));
    r.console = r.file("console.txt");
    SCOPED_TRACE("change " + std::to_string(k) + " at line " + std::to_string(at + 1) + "\n" +
                 r.console);
    EXPECT_TRUE(status == 0 || status == 1) << "exit status " << status;
    EXPECT_TRUE(testing::has(r.console, "STOP"));
    EXPECT_FALSE(testing::has(r.console, "Sanitizer"));
    EXPECT_FALSE(testing::has(r.console, "runtime error"));
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".out")
        EXPECT_FALSE(has_nan_word(r.file(e.path().filename().string())))
            << "NaN in " << e.path().filename();
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace corvala
