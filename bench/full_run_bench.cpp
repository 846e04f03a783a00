// A whole run at the model's capacity: 30 links of 300 sections (a chain of 29 links with a
// thirtieth beside link 15, so that the flow splits and joins again), 10 stream tubes, 20 size
// classes, unsteady flow under a flood hydrograph, bed-load routing of a graded bed and
// suspended transport of every class (every process block). The decks are generated and the
// real program runs from them in memory to "END OF SIMULATION"; the time of the time loop is
// reported per section-step and split by stage.
//
// The split is taken without touching the model's code: the bench is linked with the linker's
// symbol wrapping for the routines that open each stage, and the wrappers below add up their
// times. Stages: hydraulics (the water-surface pass and the network solution), capacity (the
// transport formula and the fall velocities it reads), continuity (the rest of the bed-load
// routing: tubes, continuity, layer sorting, bed points, updates), suspended (the suspended
// step) and other (boundary records, print and point outputs).
//
// Before anything is timed, every card of the generated decks is read back through the
// program's record reader under the layout its deck reader uses, and the run is refused when a
// field does not read as the value meant (a field written a column off shifts every later one).
//
// CORVALA_BENCH_DUMP=dir writes the run's listings into dir, so that two builds can be shown
// to give the same results byte for byte; -DCORVALA_FULL_RUN_STEPS=n and
// -DCORVALA_FULL_RUN_SECTIONS=n give shorter or smaller runs for profiling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "driver/corvala.h"
#include "sediment/formulas/transport.h"
#include "state/file_units.h"
#include "state/model.h"
#include "textio/record.h"
#include "textio/stop.h"
#include "textio/units.h"

namespace corvala {

namespace {

constexpr int kLinks = 30;
#ifndef CORVALA_FULL_RUN_SECTIONS
#define CORVALA_FULL_RUN_SECTIONS 300
#endif
constexpr int kSections = CORVALA_FULL_RUN_SECTIONS;
constexpr int kTubes = 10;
constexpr int kClasses = 20;
#ifndef CORVALA_FULL_RUN_STEPS
#define CORVALA_FULL_RUN_STEPS 96
#endif
constexpr int kSteps = CORVALA_FULL_RUN_STEPS;
// Quarter-hour steps: with hour steps the network solution of this deck does not hold its
// water balance once the bed has moved for half a day (stop 1984 in the twelfth pass).
constexpr int kStepMinutes = 15;
constexpr float kRunHours = static_cast<float>(kSteps * kStepMinutes) / 60.0f;
constexpr int kSeriesHours = kSteps * kStepMinutes / 60 + 6;  // boundary series beyond the end

using Clock = std::chrono::steady_clock;

// Seconds spent in each stage during the current run; the other benchmarks of the program
// run with `timing` off and reach the routines as they are. The stages are timed in the
// thread's processor time, so that a machine shared with other work still gives their cost;
// the capacity calls, a few hundred thousand a step, are timed on the (cheaper) steady clock
// and converted with the processor share of the sediment step they are part of.
bool g_timing = false;
struct StageTimes {
  double loop = 0, hydraulics = 0, sediment = 0, suspended = 0;  // processor time
  double sediment_wall = 0, capacity_wall = 0;                   // steady clock
  int capacity_depth = 0;  // nested capacity calls are counted once
  bool in_suspended = false;
};
StageTimes g_times;
TransportFormula g_formula = nullptr;

double cpu_seconds() {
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

// Adds the steady-clock time of its scope to `sum`.
struct WallTimed {
  double& sum;
  Clock::time_point start = g_timing ? Clock::now() : Clock::time_point{};
  explicit WallTimed(double& s) : sum(s) {}
  ~WallTimed() {
    if (g_timing) sum += std::chrono::duration<double>(Clock::now() - start).count();
  }
};

// Times a capacity call unless it is nested in another or part of the suspended step.
template <class F>
void capacity_call(F&& f) {
  if (!g_timing || g_times.capacity_depth > 0 || g_times.in_suspended) {
    f();
    return;
  }
  ++g_times.capacity_depth;
  {
    WallTimed t(g_times.capacity_wall);
    f();
  }
  --g_times.capacity_depth;
}

void timed_formula(Model& m, int32_t I) {
  TransportFormula f = g_formula;
  capacity_call([&] { f(m, I); });
}

}  // namespace
}  // namespace corvala

// The linker sends the library's calls of these routines here (-Wl,--wrap=...).
extern "C" {
void __real__ZN7corvala12network_stepERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13water_surfaceERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13sediment_stepERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala13run_time_loopERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala7FALLVELERNS_5ModelE(corvala::Model&);
void __real__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(corvala::Model&, int32_t, float*, float*,
                                                    float*);
corvala::TransportFormula __real__ZN7corvala17transport_formulaEi(int32_t);

void __wrap__ZN7corvala12network_stepERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.hydraulics);
  __real__ZN7corvala12network_stepERNS_5ModelE(m);
}
void __wrap__ZN7corvala13water_surfaceERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.hydraulics);
  __real__ZN7corvala13water_surfaceERNS_5ModelE(m);
}
void __wrap__ZN7corvala13sediment_stepERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.sediment);
  corvala::WallTimed w(corvala::g_times.sediment_wall);
  __real__ZN7corvala13sediment_stepERNS_5ModelE(m);
}
void __wrap__ZN7corvala13run_time_loopERNS_5ModelE(corvala::Model& m) {
  corvala::Timed t(corvala::g_times.loop);
  __real__ZN7corvala13run_time_loopERNS_5ModelE(m);
}
void __wrap__ZN7corvala7FALLVELERNS_5ModelE(corvala::Model& m) {
  corvala::capacity_call([&] { __real__ZN7corvala7FALLVELERNS_5ModelE(m); });
}
void __wrap__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(corvala::Model& m, int32_t N, float* w1,
                                                    float* wa, float* wb) {
  corvala::g_times.in_suspended = true;
  {
    corvala::Timed t(corvala::g_times.suspended);
    __real__ZN7corvala6DISPERERNS_5ModelEiPfS2_S2_(m, N, w1, wa, wb);
  }
  corvala::g_times.in_suspended = false;
}
corvala::TransportFormula __wrap__ZN7corvala17transport_formulaEi(int32_t code) {
  const corvala::TransportFormula f = __real__ZN7corvala17transport_formulaEi(code);
  if (!corvala::g_timing || f == nullptr) return f;
  corvala::g_formula = f;
  return &corvala::timed_formula;
}
}

namespace corvala {
namespace {

std::string line(const char* fmt, auto... v) {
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
std::vector<std::string> conversions(const char* fmt) {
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
std::string check_deck(const char* name, const Deck& deck) {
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

// A chain of links 1..29 from node L+1 down to node L (node 1 the outlet) and link 30 beside
// link 15 from node 16 to node 15; link 30 shares link 15's cross sections.
int chain_link(int L) { return L == kLinks ? 15 : L; }
// Position of section I of link L along the chain, from the outlet up.
int chain_index(int L, int I) { return (chain_link(L) - 1) * (kSections - 1) + I - 1; }
// The deck holds at most 1000 cross sections: nine sections in turn share one, the bed
// 0.4 ft lower at each next one (a mean slope of 0.00021 with sections 0.04 mile apart).
constexpr int kShare = 9;
int xsec_of(int k) { return k / kShare; }
float bed_at(int k) { return 100.0f + 0.4f * static_cast<float>(xsec_of(k)); }
constexpr float kNormalDepth = 6.1f;  // of the channel below at 1000 cfs

// Five transport formulas in turn over the links.
int formula_of(int L) {
  constexpr int kCodes[5] = {1, 5, 9, 3, 11};
  return kCodes[(L - 1) % 5];
}

// Size-class bounds in mm: 0.0625 mm to 32 mm in 20 equal steps of the logarithm.
float bound_mm(int i) { return 0.0625f * std::exp2(0.45f * static_cast<float>(i)); }
// A sandy bed with some gravel: cumulative fraction finer than bound i.
float finer(int i, float median_mm) {
  auto s = [&](int j) { return 1.0f / (1.0f + std::exp(-std::log(bound_mm(j) / median_mm))); };
  return (s(i) - s(0)) / (s(kClasses) - s(0));
}

Deck main_deck() {
  const int nodes = kLinks;
  Deck s;
  s += "T1FULL-SIZE BENCHMARK\nT230 LINKS OF 300 SECTIONS, ONE SPLIT\nT3UNSTEADY, SEDIMENT\nC\n";
  s.card("(A2,I6)", "OP%6d", 0);
  s += "C\nC\n";
  // NODES KMAX LINKS IMAX MAXG NGROUP NSECS FIXBED IROCK ROCKSW
  s.card(kIntCard, "DM%6d%8d%8d%8d%8d%8d%8d%8d%8d%8d", nodes, 3, kLinks, kSections, 15, 2,
         kLinks * kSections, 0, 0, 0);
  s += "C\n";
  // NITOUT NBDT IUNIT ISO IPROC IDISP ILATIN IBEDLV FRICLAW
  s.card(kIntCard, "SW%6d%8d%8d%8d%8d%8d%8d%8d%8d", 1, 1, 0, 1, 15, 0, 0, 0, 0);
  s += "C\n";
  // TBEG TEND DELT CONMAX CONXMAX STUPID SUSALL RATMAX, in hours
  s.card(kTimeCard, "TM%5.0f.%8.2f%8.2f%7.0f.%7.0f.%7.0f.%7.0f.%7.0f.", 0.0f, kRunHours,
         static_cast<float>(kStepMinutes) / 60.0f, 1000.0f, 10.0f, 0.0f, 0.0f, 0.0f);
  s += "C\n";
  s.card(kIntCard, "PR%6d%8d%8d%8d%8d%8d%8d%8d%8d%8d", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  s += "C\n";
  // ITRIB INDTI IUNST ICARD START IPIER NSCDIV: hours, unsteady, a first profile by steps
  s.card(kIntCard, "CT%6d%8d%8d%8d%8d%8d%8d", 0, 1, 1, 0, 1, 0, 0);
  s += "C\n";
  s.card(kIntCard, "BC%6d%8d%8d%8d%8d%8d", 0, 0, 0, 0, 0, 0);
  s += "C\n";
  s.card(kIntCard, "IT%6d%8d%8d%8d%8d%8d%8d%8d%8d", 20, 0, 1, 10, 5, 2, 5, 0, 20);
  s += "C\n";
  s.card(kRealCard, "TL%6.3f%8.2f%8.3f%8.3f%8.3f%8.3f", 0.01f, 1.0f, 50.0f, 0.01f, 0.05f, 0.25f);
  s += "C\n";
  s.card(kRealCard, "CN%6.3f%8.2f%8.3f%8.3f%8.5f%8.3f%8.3f%8.3f", 2.65f, 0.4f, 0.7f, 0.5f, 0.00021f,
         0.01f, 1.0f, 1.0f);
  s += "C\n";
  for (int L = 1; L <= kLinks; ++L) {
    const int up = chain_link(L) + 1, down = chain_link(L);
    s.card(kLinkCard, "LK%6d%8d%8d%8d%8.2f%8.2f%8.2f", L == kLinks ? -L : L, kSections, up, down,
           1.0f, 50.0f, static_cast<float>(formula_of(L)));
  }
  s += "C\nC\n";
  for (int N = 1; N <= nodes; ++N) {
    const int name = N == nodes ? -N : N;
    const int group = N <= 15 ? 1 : 2, pos = N <= 15 ? N : N - 15;
    if (N == 1) {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 2, -3, 0, 0, group, pos);
      s.card(kNodeCard, "NL%6d%8d", 1, -1);
    } else if (N == nodes) {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 0, 1, 0, 1, group, pos);
      s.card(kNodeCard, "NL%6d%8d", 1, N - 1);
    } else {
      s.card(kNodeCard, "ND%6d%8d%8d%8d%8d%8d%8d", name, 1, 0, 0, 0, group, pos);
      if (N == 16)
        s.card(kNodeCard, "NL%6d%8d%8d%8d", 3, -16, 15, 30);
      else if (N == 15)
        s.card(kNodeCard, "NL%6d%8d%8d%8d", 3, -15, -30, 14);
      else
        s.card(kNodeCard, "NL%6d%8d%8d", 2, -N, N - 1);
    }
  }
  s += "C\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I) {
      const int k = chain_index(L, I);
      const float bed = bed_at(k);
      const float q = L == kLinks || L == 15 ? 500.0f : 1000.0f;
      const bool last = L == kLinks && I == kSections;
      s.card(kIntCard, "S1%6d%8d%8d%8d%8d%8d", last ? -L : L, I, 1000 + xsec_of(k), 1, 1,
             I == 1 ? 1 : 0);
      s.card(kPointCard, "S2%6.2f%8.3f%8.3f%8.1f%8.3f%8.3f%8.3f%8.3f",
             0.04f * static_cast<float>(k), bed, bed + kNormalDepth, q, 0.03f, 1.0f, 1.0f, 0.0f);
    }
  s += "C\nC\n";
  // A compound channel: a 40-ft bed, banks to a 100-ft top, floodplains to 260 ft.
  constexpr float kX[10] = {0, 40, 80, 100, 110, 130, 170, 190, 200, 260};
  constexpr float kZ[10] = {12, 8, 6.5f, 6, 1.5f, 0, 0, 1.5f, 6, 12};
  const int records = xsec_of((kSections - 1) * (kLinks - 1)) + 1;
  for (int k = 0; k < records; ++k) {
    const float bed = bed_at(k * kShare);
    s.card(kSectionHeaderCard, "XS%6d%8d%8.2f%8.2f%8.1f%8.1f%8.1f%8.1f%8.1f",
           k == records - 1 ? -(1000 + k) : 1000 + k, 10, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Five points to a card, elevation then station.
    for (int r = 0; r < 2; ++r) {
      s.begin(kSectionPointCard);
      for (int p = 5 * r; p < 5 * r + 5; ++p) {
        s.put(p == 5 * r ? "XP%6.1f" : "%8.2f", bed + kZ[p]);
        s.put("%8.2f", kX[p]);
      }
      s.end();
    }
  }
  s += "C\n";
  s.card(kTimeCard, "PT%6.2f", kRunHours);
  s += "C\n";
  s.card(kStepChangeCard, "DT%5.0f.%7.0f.", 999.0f, 1.0f);
  s += "C\n";
  // A flood of 2500 cfs peak over the first day, its load in tons/day, a steady outlet stage.
  for (int h = 0; h <= kSeriesHours; h += 3) {
    const float x = static_cast<float>(h) / 24.0f;
    const float q = 1000.0f + 1500.0f * std::sin(3.14159265f * std::min(x, 1.0f));
    s.card(kBoundaryCard, "BD%6.1f%8.1f%8.1f%8.1f%8.2f", static_cast<float>(h), 60.0f, q,
           0.002f * q * q / 10.0f, bed_at(0) + kNormalDepth);
  }
  return s;
}

Deck sediment_deck() {
  Deck s;
  s += "S1FULL-SIZE BENCHMARK\nS2TWENTY SIZE CLASSES\nS3TEN STREAM TUBES\nC\n";
  // Print switch, tubes, sub-steps, default formula and active layer, classes.
  s.card(kScalarCard, "PL%6.2f", 0.0f);
  s += "C\n";
  s.card(kScalarCard, "NT%6.2f", static_cast<float>(kTubes));
  s += "C\n";
  s.card(kScalarCard, "NS%6.2f", 1.0f);
  s += "C\n";
  s.card(kScalarCard, "DF%6.2f%8.2f", 1.0f, 50.0f);
  s += "C\n";
  s.card(kScalarCard, "NF%6.2f", static_cast<float>(kClasses));
  s += "C\n";
  for (int i = 0; i < kClasses; ++i) {
    const float lo = bound_mm(i), hi = bound_mm(i + 1);
    s.card(kScalarCard, lo < 10.0f ? "SC%6.4f%8.4f" : "SC%6.3f%8.4f", lo, hi);
  }
  s += "C\n";
  // Bed material (type 1) and the inflow's distribution, cumulative at the 21 bounds.
  s.begin(kBedMaterialCard);
  s.put("BM%6d", -1);
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 9 == 0) s.text("\n        ");
    s.put("%8.5f", finer(i, 0.8f));
  }
  s.end();
  s += "C\n";
  s.begin(kTributaryCard);
  s.put("TR%6d", -kLinks);
  s.put("%8d", 1);
  for (int i = 0; i <= kClasses; ++i) {
    if (i > 0 && i % 8 == 0) s.text("\n                ");
    s.put("%8.5f", finer(i, 0.4f));
  }
  s.end();
  s += "C\n";
  for (int L = 1; L <= kLinks; ++L)
    s.card(kRealCard, "RC%6.3f%8.4f%8.3f%8.3f", static_cast<float>(L), 0.001f, 1.5f, 0.0f);
  return s;
}

Deck suspended_deck() {
  Deck s;
  s += "S1FULL-SIZE BENCHMARK\nS2SUSPENDED LOAD\nS3INITIAL CONCENTRATIONS\nC\n";
  for (int L = 1; L <= kLinks; ++L)
    for (int I = 1; I <= kSections; ++I)
      s.card(kSuspendedPointCard, "SS%6d%8d%8.2f%8.2f%8.2f", L == kLinks && I == kSections ? -L : L,
             I, 50.0f, 50.0f, 0.5f);
  s += "C\n";
  for (int h = 0; h <= kSeriesHours; h += 3) s.card(kSeriesCard, "ST%6.2f", static_cast<float>(h));
  return s;
}

void BM_FullRun(benchmark::State& state) {
  const Deck main_in = main_deck(), sediment = sediment_deck(), suspended = suspended_deck();
  // A deck that does not say what it was meant to say would time another run.
  const std::string misread = check_deck("main deck", main_in) +
                              check_deck("sediment deck", sediment) +
                              check_deck("suspended-load deck", suspended);
  if (!misread.empty()) {
    std::fputs(misread.c_str(), stderr);
    state.SkipWithError(("generated deck misread: " + misread.substr(0, 1000)).c_str());
    return;
  }
  const std::string& deck = main_in.text();
  const std::string& sed = sediment.text();
  const std::string& sus = suspended.text();
  StageTimes sum;
  for (auto _ : state) {
    ModelPtr m = new_model();
    textio::UnitTable io;
    std::ostringstream console;
    io.set_memory_only(true);
    io.set_console(console);
    io.add_memory_file("corv.dat", "files.lst\n");
    io.add_memory_file("files.lst",
                       "main.dat\nmain.out\nsed.dat\nsed.out\necho.out\nxs.out\nsus.dat\ncon.out\n"
                       "lat.dat\ng0.out\ng1.out\nenv.out\n");
    io.add_memory_file("main.dat", deck);
    io.add_memory_file("sed.dat", sed);
    io.add_memory_file("sus.dat", sus);
    io.add_memory_file("lat.dat", "L1\nL2\nL3\nC\nNL     0\nC\nC\n");
    m->release = Release::v38;
    m->io = &io;
    g_times = StageTimes{};
    g_timing = true;
    const int status = run_model(*m);
    g_timing = false;
    if (const char* dir = std::getenv("CORVALA_BENCH_DUMP"))
      for (const char* f : {"main.out", "sed.out", "echo.out", "xs.out", "con.out", "g0.out",
                            "g1.out", "env.out", "geometry.out", "ws_depth.out"})
        if (const std::string* out = io.memory_file(f)) {
          FILE* fp = std::fopen((std::string(dir) + "/" + f).c_str(), "w");
          std::fwrite(out->data(), 1, out->size(), fp);
          std::fclose(fp);
        }
    if (status != 0) {
      // The stop and its message from the console, then the end of the main listing.
      const auto tail = [](const std::string& t, std::size_t n) {
        return t.substr(t.size() > n ? t.size() - n : 0);
      };
      std::string c = tail(console.str(), 1000);
      if (const std::string* out = io.memory_file("main.out")) c += "\n" + tail(*out, 600);
      state.SkipWithError(c.c_str());
      break;
    }
    sum.loop += g_times.loop;
    sum.hydraulics += g_times.hydraulics;
    sum.sediment += g_times.sediment;
    sum.suspended += g_times.suspended;
    sum.sediment_wall += g_times.sediment_wall;
    sum.capacity_wall += g_times.capacity_wall;
  }
  const double capacity =
      sum.sediment_wall > 0 ? sum.capacity_wall * sum.sediment / sum.sediment_wall : 0.0;
  // Processor microseconds per section and time step, for the whole loop and each stage.
  const double runs = static_cast<double>(state.iterations());
  const double per = 1e6 / (runs * kLinks * kSections * kSteps);
  state.counters["loop_us"] = sum.loop * per;
  state.counters["hydraulics_us"] = sum.hydraulics * per;
  state.counters["capacity_us"] = capacity * per;
  state.counters["continuity_us"] = (sum.sediment - sum.suspended - capacity) * per;
  state.counters["suspended_us"] = sum.suspended * per;
  state.counters["other_us"] = (sum.loop - sum.hydraulics - sum.sediment) * per;
}
BENCHMARK(BM_FullRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace corvala
