// A scratch copy of a case or example folder, for tests of what a run does to the files of its
// folder: its file list edited, its files read, written and compared with what a run leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala::testing {

struct Folder {
  std::string dir = scratch_dir();
  std::map<std::string, std::string> inputs;  // every file the folder held: name -> text

  // `name`: a folder of tests/cases, or a path from the source tree ("examples/river").
  explicit Folder(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path root(CORVALA_SOURCE_DIR);
    const fs::path src =
        name.find('/') == std::string::npos ? root / "tests" / "cases" / name : root / name;
    fs::copy(src, dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    inputs = files();
  }
  std::string read(const std::string& file) const {
    CaseRun r;
    r.dir = dir;
    return r.file(file);
  }
  // Every file of the folder but the console of the last run: name -> text.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (name != "console.txt" && e.is_regular_file()) out[name] = read(name);
    }
    return out;
  }
  // The name of the file list, as the control file gives it.
  std::string list_name() const { return lines_of(read("corv.dat")).at(0).substr(0, 20); }
  std::vector<std::string> list() const { return lines_of(read(trimmed(list_name()))); }
  // Record `record` (1-based) of the file list becomes `name`.
  void rename_in_list(std::size_t record, const std::string& name) {
    std::vector<std::string> names = list();
    names.at(record - 1) = name;
    write_list(names);
  }
  // Records `a` and `b` (1-based) of the file list change places.
  void exchange_in_list(std::size_t a, std::size_t b) {
    std::vector<std::string> names = list();
    std::swap(names.at(a - 1), names.at(b - 1));
    write_list(names);
  }
  void write_list(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    write_input(trimmed(list_name()), text);
  }
  void edit_main_deck(const std::string& from, const std::string& to) {
    std::string text = read("main.dat");
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    write_input("main.dat", text);
  }
  // The sediment deck's transport formula (the DF card of the case decks) becomes `code`.
  void set_formula(int code) {
    char card[16];
    std::snprintf(card, sizeof card, "\nDF%6.2f", static_cast<double>(code));
    std::string sed = read("sed.dat");
    const std::size_t at = sed.find("\nDF 15.00");
    ASSERT_NE(at, std::string::npos);
    sed.replace(at, 9, card);
    write_input("sed.dat", sed);
  }
  void write_input(const std::string& file, const std::string& text) {
    write_file(dir, file, text);
    inputs[file] = text;
  }
  void expect_inputs_kept() const {
    for (const auto& [file, text] : inputs) EXPECT_EQ(read(file), text) << file << " changed";
  }
  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

}  // namespace corvala::testing
