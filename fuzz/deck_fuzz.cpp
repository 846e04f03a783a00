// Fuzz target for one deck reader: the files of a seed case folder are served from memory,
// the file named by CORVALA_FUZZ_FILE is replaced by the fuzz input, and the whole program
// runs. Every input must end in a stop; a NaN in any listing is a fault.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/corvala.h"
#include "state/model.h"
#include "textio/units.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::pair<std::string, std::string>>& seed_files() {
  static std::vector<std::pair<std::string, std::string>> files = [] {
    std::vector<std::pair<std::string, std::string>> f;
    for (const auto& e : fs::directory_iterator(CORVALA_FUZZ_CASE)) {
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      f.emplace_back(e.path().filename().string(), s.str());
    }
    return f;
  }();
  return files;
}

// "nan" or "NaN" standing as a word (a number field), not inside a longer word.
bool has_nan(const std::string& text) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static corvala::ModelPtr model = corvala::new_model();
  corvala::Model& m = *model;
  corvala::reset_model(m);
  m.release = CORVALA_FUZZ_RELEASE == 36 ? corvala::Release::v36 : corvala::Release::v38;
  corvala::textio::UnitTable io;
  std::ostringstream console;
  io.set_memory_only(true);
  io.set_console(console);
  for (const auto& [name, text] : seed_files()) {
    if (name == CORVALA_FUZZ_FILE)
      io.add_memory_file(name, std::string(reinterpret_cast<const char*>(data), size));
    else
      io.add_memory_file(name, text);
  }
  m.io = &io;
  corvala::run_model(m);
  if (console.str().find("STOP") == std::string::npos) {
    std::cerr << "run ended without a stop:\n" << console.str();
    std::abort();
  }
  // Listings are the .out files the run wrote (memory files it created).
  for (const char* out : {"main.out", "sed.out", "xsec.out", "echo.out", "conc.out"}) {
    const std::string* text = io.memory_file(out);
    if (text && has_nan(*text)) {
      std::cerr << "NaN in " << out << "\n";
      std::abort();
    }
  }
  return 0;
}
