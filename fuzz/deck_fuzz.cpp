// Fuzz target for one deck reader: the files of a seed case folder are served from memory,
// the file named by CORVALA_FUZZ_FILE is replaced by the fuzz input, and the whole program
// runs. Every input must end in a stop; a NaN in any listing is a fault, and so are Inf or a
// numeric field of asterisks after a normal end, and an input file changed by the run.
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

// `word` ("NaN", "Inf") standing as a word of a listing, as the writer prints it (not inside
// a longer word).
bool has_word(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const bool left = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + word.size();
    const bool right = end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
    if (left && right) return true;
  }
  return false;
}

// A numeric field written as asterisks: a run of two or more asterisks on a line that also
// holds digits (header rules and banner frames hold none).
bool has_asterisk_field(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(begin, end - begin);
    if (line.find("**") != std::string_view::npos)
      for (const char ch : line)
        if (std::isdigit(static_cast<unsigned char>(ch))) return true;
    begin = end + 1;
  }
  return false;
}

// The echo log, fifth name of the file list: it shows the cards as read, so a value too wide
// for its field there is the deck's own.
std::string echo_log_name(corvala::textio::UnitTable& io) {
  const std::string* control = io.memory_file("corv.dat");
  if (control == nullptr) return {};
  std::istringstream c(*control);
  std::string list;
  c >> list;
  const std::string* names = io.memory_file(list);
  if (names == nullptr) return {};
  std::istringstream n(*names);
  std::string name;
  for (int k = 0; k < 5 && n >> name;) ++k;
  return name;
}

[[noreturn]] void fault(const std::string& what) {
  std::cerr << what << "\n";
  std::abort();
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
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (const auto& [name, seed] : seed_files()) {
    const std::string* now = io.memory_file(name);
    const std::string_view was = name == CORVALA_FUZZ_FILE ? input : std::string_view(seed);
    if (now == nullptr || *now != was) fault("the run changed its input " + name);
  }
  // Listings: every .out file the run wrote (named in the file list, or fixed names). A deck
  // that holds the letters or asterisks itself may echo them in a title.
  const bool normal_end = text.find("STOP 9999") != std::string::npos;
  const std::string echo = echo_log_name(io);
  for (const std::string& out : listing_names()) {
    const std::string* listing = io.memory_file(out);
    if (listing == nullptr) continue;
    if (input.find("NaN") == std::string_view::npos && has_word(*listing, "NaN"))
      fault("NaN in " + out);
    if (!normal_end || out == echo) continue;
    if (input.find("Inf") == std::string_view::npos && has_word(*listing, "Inf"))
      fault("Inf after a normal end in " + out);
    if (input.find('*') == std::string_view::npos && has_asterisk_field(*listing))
      fault("a field of asterisks after a normal end in " + out);
  }
  return 0;
}
