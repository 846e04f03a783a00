// Hostile decks: numeric fields of the bundled examples' decks are blanked, negated, zeroed,
// made huge or tiny or given letters; records are dropped and files cut short; names of a
// file list are exchanged. Every run of
// the real program must end in a stop with its message: no crash, hang, sanitizer report,
// array index outside its bounds or NaN in a listing; a run that ends normally leaves no
// Inf and no numeric field of asterisks in its listings; and no run changes an input file.
// The changes are drawn from a fixed sequence, so every run of the test makes the same decks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/case_run.h"

namespace fs = std::filesystem;

namespace corvala {
namespace {

using testing::lines_of;

// A numeric field of a card: the columns [begin, end) of a number and the blank columns
// before it that belong to the same field.
struct Field {
  std::size_t line, room, begin, end;
};

// Numbers after the card tag (columns 1-2) on cards that are not comments.
std::vector<Field> numeric_fields(const std::vector<std::string>& deck) {
  std::vector<Field> out;
  for (std::size_t i = 0; i < deck.size(); ++i) {
    const std::string& l = deck[i];
    if (l.empty() || l[0] == 'C' || l[0] == '*') continue;
    std::size_t pos = 2, prev_end = 2;
    while (pos < l.size()) {
      while (pos < l.size() && l[pos] == ' ') ++pos;
      const std::size_t b = pos;
      while (pos < l.size() && l[pos] != ' ') ++pos;
      if (b == pos) break;
      bool number = true;
      for (std::size_t k = b; k < pos; ++k)
        number = number && (std::isdigit(static_cast<unsigned char>(l[k])) || l[k] == '.' ||
                            l[k] == '-' || l[k] == '+' || l[k] == 'E' || l[k] == 'e');
      if (number && std::isdigit(static_cast<unsigned char>(l[pos - 1])))
        out.push_back({i, prev_end == 2 ? 2 : prev_end + 1, b, pos});
      prev_end = pos;
    }
  }
  return out;
}

enum Kind { blank, sign, zero, huge, tiny, letters, drop, cut, kKinds };
const char* const kKindName[] = {"blank", "sign", "zero", "huge", "tiny", "letters", "drop", "cut"};

// The field rewritten: the new text right-aligned on the number's last column, reaching left
// into the blanks of the field when it is longer than the number.
std::string change_field(std::string line, const Field& f, Kind kind) {
  const std::string old = line.substr(f.begin, f.end - f.begin);
  const bool real = old.find('.') != std::string::npos;
  std::string text;
  switch (kind) {
    case blank:
      text = std::string(old.size(), ' ');
      break;
    case sign:
      text = old[0] == '-' ? " " + old.substr(1) : "-" + old;
      break;
    case zero:
      text = real ? "0." : "0";
      break;
    case huge:
      text = real ? "9.E30" : "999999999";
      break;
    case tiny:
      text = real ? "1.E-30" : "-999999999";
      break;
    default:
      text = "X" + old.substr(1);
      break;
  }
  const std::size_t width = f.end - f.room;
  if (text.size() > width) text = (text[0] == '-' ? "-" : "") + text.substr(text.size() - width);
  if (text.size() > width) text.erase(1, 1);
  if (kind == sign && text.size() == width && old[0] != '-') text[0] = '-';
  const std::size_t at = f.end - text.size();
  return line.replace(f.room, width, std::string(at - f.room, ' ') + text);
}

// A fixed pseudo-random sequence (the 64-bit linear congruential generator of Knuth's MMIX).
struct Sequence {
  uint64_t s;
  std::size_t next(std::size_t n) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::size_t>((s >> 33) % n);
  }
};

// One mutated deck: its text and what was changed.
struct Mutant {
  std::string text, what;
};

std::vector<Mutant> mutants(const std::vector<std::string>& deck, int count, uint64_t seed) {
  const std::vector<Field> fields = numeric_fields(deck);
  std::vector<Mutant> out;
  Sequence seq{seed};
  for (int k = 0; k < count; ++k) {
    Kind kind = static_cast<Kind>(k % kKinds);
    if (fields.empty() && kind != drop) kind = cut;  // a deck of names: records only
    Mutant mu;
    std::size_t line = 0;
    if (kind == drop || kind == cut) {
      line = seq.next(deck.size());
      for (std::size_t i = 0; i < deck.size(); ++i) {
        if (i != line) {
          mu.text += deck[i] + "\n";
        } else if (kind == cut) {
          mu.text += deck[i].substr(0, deck[i].size() / 2);
          break;
        }
      }
    } else {
      const Field& f = fields[seq.next(fields.size())];
      line = f.line;
      for (std::size_t i = 0; i < deck.size(); ++i)
        mu.text += (i == line ? change_field(deck[i], f, kind) : deck[i]) + "\n";
      mu.what =
          " column " + std::to_string(f.end) + ": \"" + change_field(deck[line], f, kind) + "\"";
    }
    mu.what = std::string(kKindName[kind]) + " at line " + std::to_string(line + 1) + mu.what;
    out.push_back(std::move(mu));
  }
  return out;
}

// "NaN" or "Infinity" standing as a word of a listing.
bool has_non_finite(const std::string& text) {
  for (const char* word : {"NaN", "Infinity", "Inf"}) {
    const std::string w = word;
    for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
      const bool left = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
      const std::size_t e = at + w.size();
      const bool right = e == text.size() || !std::isalpha(static_cast<unsigned char>(text[e]));
      if (left && right) return true;
    }
  }
  return false;
}

// A numeric field written as asterisks (a value too wide for it): a run of two or more
// asterisks on a line that also holds digits. Header rules and banner frames hold none.
bool has_asterisk_field(const std::string& text) {
  for (const std::string& l : lines_of(text)) {
    if (l.find("**") == std::string::npos) continue;
    if (std::any_of(l.begin(), l.end(), [](unsigned char ch) { return std::isdigit(ch) != 0; }))
      return true;
  }
  return false;
}

// The text of every file of a folder that is not a listing (.out) or the console.
std::vector<std::pair<std::string, std::string>> inputs_of(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".out" || name == "console.txt") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out.emplace_back(name, s.str());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The name of the echo log: the fifth name of the file list. It echoes the cards as read,
// so a value too wide for its field there is the deck's, not the run's.
std::string echo_log_name(const testing::CaseRun& r) {
  std::istringstream control(r.file("corv.dat"));
  std::string list;
  control >> list;
  std::istringstream names(r.file(list));
  std::string name;
  for (int k = 0; k < 5 && names >> name;) ++k;
  return name;
}

// The stop carries a message: a text stop is its own, a numeric stop follows lines of text.
bool has_message_before_stop(const std::string& console) {
  const std::size_t at = console.rfind("STOP");
  if (at == std::string::npos) return false;
  if (at + 5 < console.size() && std::isalpha(static_cast<unsigned char>(console[at + 5])))
    return true;
  for (std::size_t i = 0; i < at; ++i)
    if (!std::isspace(static_cast<unsigned char>(console[i]))) return true;
  return false;
}

// Runs the program in `dir` and checks what every run must give: a stop with its message, no
// crash, sanitizer report, NaN or Infinity, no field of asterisks after a normal end, and not
// one input of the folder changed.
void run_and_check(const std::string& dir, const std::string& program, const std::string& what) {
  const auto inputs = inputs_of(dir);
  const std::string cmd =
      "cd '" + dir + "' && timeout 60 '" + program + "' </dev/null >console.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  testing::CaseRun r;
  r.dir = dir;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.console = r.file("console.txt");
  SCOPED_TRACE(what + "\n" + r.console.substr(0, 3000));
  EXPECT_TRUE(r.status == 0 || r.status == 1) << "exit status " << r.status;
  EXPECT_TRUE(testing::has(r.console, "STOP"));
  EXPECT_TRUE(has_message_before_stop(r.console));
  EXPECT_FALSE(testing::has(r.console, "Sanitizer"));
  EXPECT_FALSE(testing::has(r.console, "runtime error"));
  EXPECT_FALSE(testing::has(r.console, "internal error"));
  for (const auto& [name, text] : inputs)
    EXPECT_TRUE(r.file(name) == text) << "the run changed its input " << name;
  const bool normal_end = testing::has(r.console, "STOP 9999");
  const std::string echo = echo_log_name(r);
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".out") continue;
    const std::string name = e.path().filename().string();
    EXPECT_FALSE(has_non_finite(r.file(name))) << "NaN or Infinity in " << name;
    if (normal_end && name != echo) {
      EXPECT_FALSE(has_asterisk_field(r.file(name))) << "a field of asterisks in " << name;
    }
  }
}

struct DeckCase {
  const char* folder;  // example folder, from the source tree
  const char* deck;    // the deck that is mutated
  int release;
  int runs;
};

class MutatedDeck : public ::testing::TestWithParam<DeckCase> {};

TEST_P(MutatedDeck, EveryRunEndsInAStopWithItsMessage) {
  const DeckCase& c = GetParam();
  const fs::path src = fs::path(CORVALA_SOURCE_DIR) / c.folder;
  std::ifstream in(src / c.deck);
  std::ostringstream s;
  s << in.rdbuf();
  const std::vector<std::string> deck = lines_of(s.str());
  ASSERT_GT(deck.size(), 2u);
  uint64_t seed = static_cast<uint64_t>(c.release);
  for (const std::string part : {c.folder, c.deck})
    for (const char ch : part) seed = seed * 131 + static_cast<unsigned char>(ch);
  // A longer search by hand: CORVALA_MUTANTS=10 makes ten times the runs.
  const char* scale = std::getenv("CORVALA_MUTANTS");
  const int runs = c.runs * (scale ? std::max(1, std::atoi(scale)) : 1);
  const std::string program = c.release == 36 ? CORVALA_V36 : CORVALA_V38;
  for (const Mutant& mu : mutants(deck, runs, seed)) {
    const std::string dir = testing::scratch_dir();
    fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    testing::write_file(dir, c.deck, mu.text);
    run_and_check(dir, program, std::string(c.deck) + ", " + mu.what);
    if (!HasFailure()) fs::remove_all(dir);
  }
}

// Every pair of names of an example's file list exchanged, in a folder run before so that
// every name finds a file there: each run stops or ends as any run must, and no input changes.
class ExchangedFileList : public ::testing::TestWithParam<int> {};

TEST_P(ExchangedFileList, EveryRunEndsInAStopAndKeepsItsInputs) {
  const int release = GetParam();
  const std::string program = release == 36 ? CORVALA_V36 : CORVALA_V38;
  const std::string before = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "examples" / "river", before,
           fs::copy_options::recursive);
  ASSERT_EQ(std::system(("cd '" + before + "' && '" + program + "' >console.txt 2>&1").c_str()), 0);
  // The outputs cut to their first records, all a run looks at before it replaces them: a
  // sediment listing of megabytes copied and searched for every pair would cost seconds.
  for (const auto& e : fs::directory_iterator(before)) {
    if (e.path().extension() != ".out") continue;
    const std::vector<std::string> lines = lines_of(testing::read_text(e.path().string()));
    std::string head;
    for (std::size_t k = 0; k < std::min<std::size_t>(lines.size(), 40); ++k)
      head += lines[k] + "\n";
    testing::write_file(before, e.path().filename().string(), head);
  }
  const std::vector<std::string> names = lines_of(testing::read_text(before + "/river.lst"));
  ASSERT_EQ(names.size(), 14u);
  for (std::size_t a = 0; a < names.size(); ++a) {
    for (std::size_t b = a + 1; b < names.size(); ++b) {
      const std::string dir = testing::scratch_dir();
      fs::copy(before, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      std::vector<std::string> list = names;
      std::swap(list[a], list[b]);
      std::string text;
      for (const std::string& n : list) text += n + "\n";
      testing::write_file(dir, "river.lst", text);
      run_and_check(dir, program, names[a] + " and " + names[b] + " exchanged");
      if (!HasFailure()) fs::remove_all(dir);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RiverExample, ExchangedFileList, ::testing::Values(38, 36));

// Runs per deck: the hydraulic deck of each flow mode carries most cards.
INSTANTIATE_TEST_SUITE_P(Examples, MutatedDeck,
                         ::testing::Values(DeckCase{"examples/river_steady", "river.hyd", 38, 32},
                                           DeckCase{"examples/river", "river.hyd", 38, 32},
                                           DeckCase{"examples/river", "river.hyd", 36, 16},
                                           DeckCase{"examples/river_steady", "river.sed", 38, 24},
                                           DeckCase{"examples/river", "river.sus", 38, 12},
                                           DeckCase{"examples/river", "river.lat", 38, 12},
                                           DeckCase{"examples/river", "river.lst", 38, 8}),
                         [](const auto& info) {
                           std::string n = std::string(info.param.folder).substr(9) + "_" +
                                           info.param.deck + "_" +
                                           std::to_string(info.param.release);
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace corvala
