// Runs one of the programs in a scratch copy of a case folder and reads back what it wrote.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace corvala::testing {

struct CaseRun {
  std::string dir;      // the scratch folder the run worked in
  int status = -1;      // the program's exit status
  std::string console;  // what it printed on the console (stdout and stderr)

  // Text of a file the run left in its folder ("" when there is none).
  std::string file(const std::string& name) const;
  bool has(const std::string& name) const;
};

// Text of a file ("" when there is none).
std::string read_text(const std::string& path);

// Text of a file of the case folder tests/cases/<folder>.
std::string case_file(const std::string& folder, const std::string& file);

// Copies tests/cases/<name> (or an absolute folder) to a fresh scratch folder and runs
// Corvalav38 (release 38) or Corvalav36 (release 36) there.
CaseRun run_case(const std::string& name, int release = 38);

// True when `text` holds `part` somewhere (a line of a listing, a message).
inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Writes `text` to `dir`/`name` (for decks made inside a test).
void write_file(const std::string& dir, const std::string& name, const std::string& text);

// A fresh empty scratch folder.
std::string scratch_dir();

// Runs a program in an existing folder.
CaseRun run_in(const std::string& dir, int release = 38);

// Records of a deck to replace: the first occurrence of each `first` becomes `second`.
using DeckEdits = std::vector<std::pair<std::string, std::string>>;

// Runs a scratch copy of tests/cases/<name> (or an absolute folder) whose `deck` file has the
// edits made; an edit whose record is not in the deck throws, so a test cannot pass on an
// unchanged deck.
CaseRun run_edited(const std::string& name, const DeckEdits& edits, int release = 38,
                   const std::string& deck = "main.dat");

// The lines of a listing or a console text.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace corvala::testing
