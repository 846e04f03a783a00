// Generated decks for the whole-run benchmarks, read back before a run is timed, and the run of
// the real program on them in memory.
//
// Cards written with Deck::card() or begin()/put()/end() are read back by check_deck() through
// the program's record reader under the layout their deck reader uses, field by field: a field
// written a column off shifts every later one, and the run would time another deck.
//
// The benches are linked with the linker's symbol wrapping for the routines that open each
// stage (see full_run_bench.cpp); the wrappers add the processor time of their stages to
// `g_times` while `g_timing` is on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "driver/corvala.h"
#include "state/file_units.h"
#include "state/model.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala::bench {

// Seconds spent in each stage during the current run; the other benchmarks of the program
// run with `g_timing` off and reach the routines as they are. The stages are timed in the
// thread's processor time, so that a machine shared with other work still gives their cost;
// the capacity calls, a few hundred thousand a step, are timed on the (cheaper) steady clock
// and converted with the processor share of the sediment step they are part of.
struct StageTimes {
  double loop = 0, hydraulics = 0, sediment = 0, suspended = 0;  // processor time
  double sediment_wall = 0, capacity_wall = 0;                   // steady clock
  int network_steps = 0;                                         // network solutions
  int capacity_depth = 0;  // nested capacity calls are counted once
  bool in_suspended = false;
};
inline bool g_timing = false;
inline StageTimes g_times;

inline double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Adds the processor time of its scope to `sum`.
struct Timed {
  double& sum;
  double start = g_timing ? cpu_seconds() : 0.0;
  explicit Timed(double& s) : sum(s) {}
  ~Timed() {
    if (g_timing) sum += cpu_seconds() - start;
  }
};

inline std::string line(const char* fmt, auto... v) {
  char buf[240];
  std::snprintf(buf, sizeof buf, fmt, v...);
  return buf;
}

// The layouts the deck readers take the checked cards with.
constexpr const char* kIntCard = "(A2,I6,9I8)";            // dimension, switch, print, control
constexpr const char* kTimeCard = "(A2,(T3,F6.0,9F8.0))";  // time card and print times
constexpr const char* kRealCard = "(A2,F6.3,G8.2,8F8.3)";  // tolerance and constants cards
constexpr const char* kStepChangeCard = "(A2,F6.0,9F8.1)";
constexpr const char* kLinkCard = "(A2,I6,3I8,6F8.2)";
constexpr const char* kNodeCard = "(A2,I6,1(T9,9I8))";
constexpr const char* kPointCard = "(A2,F6.0,2F8.3,F8.1,7F8.3)";
constexpr const char* kSectionHeaderCard = "(A2,I6,I8,2F8.2,6F8.1)";
constexpr const char* kSectionPointCard = "(A2,F6.1,9F8.2)";
constexpr const char* kBoundaryCard = "(A2,F6.0,F8.1,(T17,8F8.2))";
constexpr const char* kScalarCard = "(A2,F6.0,9F8.0)";  // the sediment deck's scalar cards
constexpr const char* kBedMaterialCard = "(A2,I6,(T9,9F8.2))";
constexpr const char* kTributaryCard = "(A2,I6,I8,(T17,8F8.2))";
constexpr const char* kSuspendedPointCard = "(A2,I6,I8,8F8.2)";
constexpr const char* kSeriesCard = "(A2,F6.2,(T9,9F8.2))";  // suspended inflow series

// A field of a checked card: the value meant and the value its text says.
struct Field {
  bool integer;
  double meant;
  double written;
};
// A card of a generated deck, its record number, the layout its reader takes it with and the
// fields it is meant to carry, in order.
struct MeantCard {
  int64_t record;
  const char* layout;
  std::string text;
  std::vector<Field> fields;
};

// The conversions of a printf format ("%8.2f", "%6d"), in order.
inline std::vector<std::string> conversions(const char* fmt) {
  std::vector<std::string> out;
  for (const char* p = fmt; *p != '\0'; ++p) {
    if (*p != '%') continue;
    const char* start = p++;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while ((*p >= '0' && *p <= '9') || *p == '.') ++p;
    if (*p != 'd' && *p != 'f') throw std::logic_error(std::string("card format ") + fmt);
    out.emplace_back(start, p + 1);
  }
  return out;
}

// A generated deck. Cards written with card() are read back by check_deck() under the layout
// their reader uses, field by field, so that a field written a column off is found before a
// run is timed on a deck that says something else.
class Deck {
 public:
  Deck& operator+=(const std::string& t) {
    text_ += t;
    records_ += std::count(t.begin(), t.end(), '\n');
    return *this;
  }
  // One card written with `fmt`, one conversion per field (the tag is part of `fmt`):
  // integer values for %d, floats for %f.
  template <class... V>
  void card(const char* layout, const char* fmt, V... v) {
    const std::vector<std::string> conv = conversions(fmt);
    if (conv.size() != sizeof...(V))
      throw std::logic_error(std::string("values for card format ") + fmt);
    begin(layout);
    std::size_t k = 0;
    (note(conv[k++], v), ...);
    card_.text = line(fmt, v...);
    end();
  }
  // A card written field by field: begin(), then put() for each field (its text before the
  // conversion written as it stands) and text() for record breaks, then end().
  void begin(const char* layout) { card_ = MeantCard{records_ + 1, layout, {}, {}}; }
  template <class V>
  void put(const char* fmt, V v) {
    const std::vector<std::string> conv = conversions(fmt);
    if (conv.size() != 1) throw std::logic_error(std::string("card field format ") + fmt);
    note(conv[0], v);
    card_.text += line(fmt, v);
  }
  void text(const std::string& t) { card_.text += t; }
  void end() {
    *this += card_.text + "\n";
    meant_.push_back(std::move(card_));
  }
  const std::string& text() const { return text_; }
  const std::vector<MeantCard>& meant() const { return meant_; }

 private:
  // The field written by conversion `conv`: integers for %d, floats for %f.
  template <class V>
  void note(const std::string& conv, V v) {
    const bool integer = conv.back() == 'd';
    if (std::is_integral_v<V> != integer)
      throw std::logic_error("value types for card field " + conv);
    const double meant = static_cast<double>(v);
    card_.fields.push_back(
        Field{integer, meant, std::strtod(line(conv.c_str(), v).c_str(), nullptr)});
  }

  std::string text_;
  int64_t records_ = 0;
  std::vector<MeantCard> meant_;
  MeantCard card_;
};

// Reads every checked card of `deck` through the program's record reader; returns what does
// not read as meant (empty when every field does).
inline std::string check_deck(const char* name, const Deck& deck) {
  textio::UnitTable io;
  constexpr int kUnit = kMainDeck;
  io.open_string(kUnit, deck.text(), name);
  std::string errors;
  for (const MeantCard& c : deck.meant()) {
    try {
      while (io.records(kUnit) < c.record - 1) textio::skip_comment(io, kUnit);
      textio::Reader r(io, kUnit, c.layout);
      Text<2> tag;
      r >> tag;
      for (std::size_t k = 0; k < c.fields.size(); ++k) {
        const Field& f = c.fields[k];
        double got = 0.0;
        if (f.integer) {
          int64_t v = 0;
          r.get_int(v);
          got = static_cast<double>(v);
        } else {
          float v = 0.0f;
          r.get_real(v);
          got = static_cast<double>(v);
        }
        // What is read is what was written, to the reader's single precision; and what was
        // written is the value meant, but for the rounding to the decimals written.
        const bool misread = !(std::fabs(got - f.written) <= 1e-6 * std::fabs(f.written));
        const bool rounded_away = !(std::fabs(f.written - f.meant) <= 1e-2 * std::fabs(f.meant));
        if (misread || rounded_away)
          errors += line("%s, record %lld, field %d reads %g, written %g, meant %g: \"%s\" (%s)\n",
                         name, static_cast<long long>(c.record), static_cast<int>(k + 1), got,
                         f.written, f.meant, c.text.c_str(), c.layout);
      }
      r.done();
    } catch (const textio::StopRun& s) {
      errors += std::string(name) + ": " + s.message + "\n";
    }
    const auto last = c.record + std::count(c.text.begin(), c.text.end(), '\n');
    if (io.records(kUnit) != last) {
      errors += line("%s, record %lld: the card does not end at record %lld\n", name,
                     static_cast<long long>(c.record), static_cast<long long>(last));
      break;
    }
  }
  return errors;
}

// The files of a folder by name, with their text.
using FolderFiles = std::vector<std::pair<std::string, std::string>>;

// Every regular file of folder `dir`.
inline FolderFiles read_folder_files(const std::filesystem::path& dir) {
  FolderFiles files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files.emplace_back(e.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), {}));
  }
  return files;
}

// Gives `io` the files of a run in memory, the console going to `console`; the listings are
// written in memory too.
inline void add_memory_files(textio::UnitTable& io, std::ostream& console,
                             const FolderFiles& files) {
  io.set_memory_only(true);
  io.set_console(console);
  for (const auto& [name, text] : files) io.add_memory_file(name, text);
}

// The decks of a run and the files its listings are written to.
struct RunDecks {
  std::string main, sediment, suspended;
  std::string lateral = "L1\nL2\nL3\nC\nNL     0\nC\nC\n";
};

// Checks every deck of `d` (name, deck); returns what does not read as meant.
inline std::string check_decks(std::initializer_list<std::pair<const char*, const Deck*>> d) {
  std::string errors;
  for (const auto& [name, deck] : d) errors += check_deck(name, *deck);
  return errors;
}

// One run of the program (release 3.8) on `d` in memory, stage times in `g_times`. Returns the
// stop status; on a stop `failure` holds its console lines and the end of the main listing.
// CORVALA_BENCH_DUMP=dir writes the run's decks and listings into dir (a folder the programs
// can run in).
// Gives `io` the files of a run of `d` in memory (control file, file list, decks), the console
// going to `console`; the listings are written in memory too.
inline void add_run_files(textio::UnitTable& io, std::ostringstream& console, const RunDecks& d) {
  io.set_memory_only(true);
  io.set_console(console);
  io.add_memory_file("corv.dat", "files.lst\n");
  io.add_memory_file("files.lst",
                     "main.dat\nmain.out\nsed.dat\nsed.out\necho.out\nxs.out\nsus.dat\ncon.out\n"
                     "lat.dat\ng0.out\ng1.out\nenv.out\n");
  io.add_memory_file("main.dat", d.main);
  io.add_memory_file("sed.dat", d.sediment);
  io.add_memory_file("sus.dat", d.suspended);
  io.add_memory_file("lat.dat", d.lateral);
}

inline int run_in_memory(const RunDecks& d, std::string& failure) {
  ModelPtr m = new_model();
  textio::UnitTable io;
  std::ostringstream console;
  add_run_files(io, console, d);
  m->release = Release::v38;
  m->io = &io;
  g_times = StageTimes{};
  g_timing = true;
  const int status = run_model(*m);
  g_timing = false;
  if (const char* dir = std::getenv("CORVALA_BENCH_DUMP")) {
    std::filesystem::create_directories(dir);
    for (const char* f : {"corv.dat", "files.lst", "main.dat", "sed.dat", "sus.dat", "lat.dat",
                          "main.out", "sed.out", "echo.out", "xs.out", "con.out", "g0.out",
                          "g1.out", "env.out", "geometry.out", "ws_depth.out"})
      if (const std::string* out = io.memory_file(f)) {
        const std::string path = std::string(dir) + "/" + f;
        FILE* fp = std::fopen(path.c_str(), "w");
        if (fp == nullptr) throw std::runtime_error("cannot write " + path);
        std::fwrite(out->data(), 1, out->size(), fp);
        std::fclose(fp);
      }
  }
  if (status != 0) {
    // The stop and its message from the console, then the end of the main listing.
    const auto tail = [](const std::string& t, std::size_t n) {
      return t.substr(t.size() > n ? t.size() - n : 0);
    };
    failure = tail(console.str(), 1000);
    if (const std::string* out = io.memory_file("main.out")) failure += "\n" + tail(*out, 600);
  }
  return status;
}

}  // namespace corvala::bench
