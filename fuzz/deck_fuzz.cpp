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
#include <string_view>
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

// "NaN" standing as a word of a listing, as the writer prints it (not inside a longer word).
bool has_nan(std::string_view text) {
  for (std::size_t at = text.find("NaN"); at != std::string_view::npos;
       at = text.find("NaN", at + 1)) {
    const bool left = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
    const bool right =
        at + 3 == text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 3]));
    if (left && right) return true;
  }
  return false;
}

// Names of the listings a run of the seed folder can write.
const std::vector<std::string>& listing_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"geometry.out",       "ws_depth.out",     "rockline.out",
                                  "rockline_start.out", "rockline_end.out", "bridge.out"};
    for (const auto& [name, text] : seed_files()) {
      std::istringstream in(text);
      for (std::string l; std::getline(in, l);) {
        while (!l.empty() && (l.back() == ' ' || l.back() == '\r')) l.pop_back();
        if (l.size() > 4 && l.compare(l.size() - 4, 4, ".out") == 0) n.push_back(l);
      }
    }
    return n;
  }();
  return names;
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
  const std::string text = console.str();
  if (text.find("STOP") == std::string::npos || text.find("internal error") != std::string::npos) {
    std::cerr << "run ended without a stop of its own:\n" << text;
    std::abort();
  }
  // Listings: every .out file the run wrote (named in the file list, or fixed names). A deck
  // that holds the letters itself may echo them in a title.
  if (std::string_view(reinterpret_cast<const char*>(data), size).find("NaN") !=
      std::string_view::npos)
    return 0;
  for (const std::string& out : listing_names()) {
    const std::string* listing = io.memory_file(out);
    if (listing && has_nan(*listing)) {
      std::cerr << "NaN in " << out << "\n";
      std::abort();
    }
  }
  return 0;
}
