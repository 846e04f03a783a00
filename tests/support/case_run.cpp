/*
 * Runs a release of the program in a scratch copy of a case folder and reads back what it leaves.
 * run_case and run_edited copy the folder into a directory from scratch_dir, run_edited first
 * rewriting one deck, and pass it to run_in, which runs the program there and captures the
 * console. Each scratch directory is recorded and removed at process exit.
 */
#include "support/case_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace corvala::testing {

std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string case_file(const std::string& folder, const std::string& file) {
  return read_text(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / folder / file);
}

std::string CaseRun::file(const std::string& name) const { return read_text(fs::path(dir) / name); }

bool CaseRun::has(const std::string& name) const { return fs::exists(fs::path(dir) / name); }

namespace {

// The scratch folders this test process made, removed when it ends: a run of the suite makes
// some ten thousand of them.
struct ScratchFolders {
  std::vector<std::string> made;
  // Runs at process exit, as the object is a function-local static; the error_code overload keeps
  // a failed removal from throwing during teardown.
  ~ScratchFolders() {
    for (const std::string& dir : made) {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  }
};

ScratchFolders& scratch_folders() {
  static ScratchFolders folders;
  return folders;
}

}  // namespace

std::string scratch_dir() {
  // mkdtemp fills in the trailing XXXXXX in place, giving each call its own new folder.
  std::string tmpl = (fs::temp_directory_path() / "corvala-case-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch folder");
  scratch_folders().made.push_back(tmpl);
  return tmpl;
}

void write_file(const std::string& dir, const std::string& name, const std::string& text) {
  std::ofstream out(fs::path(dir) / name, std::ios::binary);
  out << text;
}

CaseRun run_in(const std::string& dir, int release) {
  CaseRun r;
  r.dir = dir;
  // Any release other than 36 runs the release 38 program.
  const std::string program = release == 36 ? CORVALA_V36 : CORVALA_V38;
  // Standard input from /dev/null gives a program that reads the console an end of file instead of
  // a wait; stdout and stderr both land in console.txt.
  const std::string cmd = "cd '" + dir + "' && '" + program + "' </dev/null >console.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  // -1 when the program did not exit normally, as when a signal ended it.
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.console = r.file("console.txt");
  return r;
}

CaseRun run_case(const std::string& name, int release) {
  fs::path src = name;
  if (src.is_relative()) src = fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / name;
  const std::string dir = scratch_dir();
  fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return run_in(dir, release);
}

CaseRun run_edited(const std::string& name, const DeckEdits& edits, int release,
                   const std::string& deck) {
  fs::path src = name;
  if (src.is_relative()) src = fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / name;
  const std::string dir = scratch_dir();
  fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  CaseRun copy;
  copy.dir = dir;
  std::string text = copy.file(deck);
  // Edits apply in order to the text already edited, each to its first occurrence only.
  for (const auto& [from, to] : edits) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no record " + from + " in " + deck);
    text.replace(at, from.size(), to);
  }
  write_file(dir, deck, text);
  return run_in(dir, release);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace corvala::testing
