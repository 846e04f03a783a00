// Suspended sediment through the real programs: one uniform link of 21 sections 2640 ft
// apart, 100 ft wide at a slope of 0.001 with Manning's n 0.030, 1000 cfs in three tubes,
// hourly steps for four hours with the sediment step on, an inflow of 400 ppm given at the
// upstream node over an initial 100 ppm, the field printed every hour.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_run.h"
#include "support/listings.h"

namespace corvala {
namespace {

namespace fs = std::filesystem;
using testing::CaseRun;
using testing::has;

using Block = testing::ConcentrationBlock;
using testing::concentration_blocks;

CaseRun run_with_process(int iproc, int release) {
  const std::string dir = testing::scratch_dir();
  fs::copy(fs::path(CORVALA_SOURCE_DIR) / "tests" / "cases" / "suspended_run", dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::ifstream in(fs::path(dir) / "main.dat");
  std::ostringstream s;
  s << in.rdbuf();
  std::string deck = s.str();
  const std::string from = "SW     3       1       0       1      15";
  char to[64];
  std::snprintf(to, sizeof to, "SW     3       1       0       1%8d", iproc);
  deck.replace(deck.find(from), from.size(), to);
  testing::write_file(dir, "main.dat", deck);
  return testing::run_in(dir, release);
}

// Bed exchange alone, transport alone (advection, dispersion, transverse exchange) and all
// four: every run ends normally and writes the field of its print steps; the upstream end carries
// the given inflow and, without bed exchange, no concentration leaves the range of the
// initial and inflow values.
TEST(SuspendedCase, RunsWithEveryProcessBlock) {
  for (int release : {38, 36}) {
    for (int iproc : {4, 11, 15}) {
      SCOPED_TRACE(std::to_string(release) + " IPROC " + std::to_string(iproc));
      const CaseRun r = run_with_process(iproc, release);
      ASSERT_EQ(r.status, 0) << r.console;
      EXPECT_TRUE(has(r.console, "STOP 9999"));
      EXPECT_TRUE(has(r.console, "suspension routine"));
      EXPECT_TRUE(has(r.file("main.out"), "END OF SIMULATION"));
      const std::vector<Block> b = concentration_blocks(r.file("conc.out"));
      ASSERT_EQ(b.size(), 5u);  // the first pass and every hourly step
      const auto& start = b[0].at(1);
      for (std::size_t n = 1; n < b.size(); ++n) {
        ASSERT_EQ(b[n].size(), 21u);
        for (const auto& [I, tubes] : b[n]) {
          ASSERT_EQ(tubes.size(), 3u);
          for (std::size_t t = 0; t < 3; ++t)
            for (std::size_t k = 0; k < 4; ++k) {
              const double c = tubes[t][k], c0 = start[t][k];
              ASSERT_TRUE(std::isfinite(c));
              EXPECT_GE(c, 0.0);
              if (iproc == 11) {  // no bed exchange: no source inside the link
                const double cin = b[n].at(21)[t][k];
                EXPECT_LE(c, std::max(c0, cin) * 1.05) << I << " " << t << " " << k;
              }
            }
        }
        if (iproc == 11) {
          // Without bed exchange the steady inflow holds the upstream end at one value above
          // the initial one.
          const auto& in = b[n].at(21);
          EXPECT_EQ(in, b[1].at(21));
          EXPECT_GT(in[0][0] + in[0][1], start[0][0] + start[0][1]);
        }
      }
    }
  }
}

// suspended_run starts from 100 ppm everywhere (at most 4.4E-5 in a class): in its first
// step the advection leaves a gradient of some -4E-13 per ft at the closed outlet (option 0
// without a concentration series), a change of two hundred-thousandths of the field over the
// 2,640-ft end reach, below what the concentration file shows. Warning 26 is listed only for a
// gradient the field shows: at least 1E-12 per ft here.
TEST(SuspendedCase, ClosedEndIsListedOnlyForAGradientTheFieldShows) {
  for (int release : {38, 36}) {
    const CaseRun r = testing::run_case("suspended_run", release);
    ASSERT_EQ(r.status, 0) << r.console;
    for (const std::string& line : testing::lines_of(r.file("main.out")))
      if (has(line, "WARNING NO. 26 "))
        EXPECT_GE(std::fabs(std::stod(line.substr(line.find("PARAM=") + 6))), 1.0e-12)
            << release << "\n"
            << line;
  }
}

// The mean section velocity Q/A of the flow, from the last section table of the main listing.
double flow_velocity(const std::string& listing) {
  const std::vector<testing::PrintTable> tables = testing::print_tables(listing);
  if (tables.empty()) return 0.0;
  double sum = 0.0;
  int n = 0;
  for (const testing::PrintRow& row : tables.back().rows) {
    if (row.link() != 1 || n == 21) continue;
    sum += row[testing::print_column::kVelocity];
    ++n;
  }
  return n > 0 ? sum / n : 0.0;
}

// The inflow front of each suspended class, averaged over the tubes, advances u = Q/A of the
// flow (3.3 ft/s) every hour, measured at its half-way point; and the suspended
// storage gained in an hour (per tube area, the length filled with the inflow excess) is the
// inflow less the outflow, Q (Cin - C0) over the hour, once the inflow end is steady and
// while the outlet still carries C0 (the given change enters as a ramp over the first hour).
TEST(SuspendedCase, FrontTravelsAtTheFlowVelocityAndKeepsTheMassBalance) {
  const double dx = 2640.0;
  for (int release : {38, 36}) {
    for (int iproc : {1, 11}) {
      SCOPED_TRACE(std::to_string(release) + " IPROC " + std::to_string(iproc));
      const CaseRun r = run_with_process(iproc, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const std::vector<Block> b = concentration_blocks(r.file("conc.out"));
      ASSERT_EQ(b.size(), 5u);
      const double uT = flow_velocity(r.file("main.out")) * 3600.0;
      ASSERT_NEAR(uT, 3.3 * 3600.0, 0.05 * 3600.0);
      for (std::size_t k = 0; k < 2; ++k) {
        // Per block: the filled length and the distance of the half-way point from the
        // inflow end, each averaged over the tubes.
        std::vector<double> filled(5, 0.0), half(5, 0.0), outlet(5, 0.0);
        for (std::size_t n = 1; n < 5; ++n)
          for (std::size_t t = 0; t < 3; ++t) {
            const double c0 = b[0].at(1)[t][k], cin = b[n].at(21)[t][k];
            auto ratio = [&](int I) { return (b[n].at(I)[t][k] - c0) / (cin - c0); };
            for (int I = 1; I < 21; ++I) filled[n] += 0.5 * (ratio(I) + ratio(I + 1)) * dx / 3.0;
            int I = 21;
            while (I > 1 && ratio(I - 1) >= 0.5) --I;
            ASSERT_GT(I, 1);
            half[n] += ((21 - I) * dx + dx * (ratio(I) - 0.5) / (ratio(I) - ratio(I - 1))) / 3.0;
            outlet[n] = std::max(outlet[n], std::fabs(ratio(1)));
          }
        for (std::size_t n = 2; n < 5; ++n) EXPECT_NEAR(half[n] - half[n - 1], uT, 0.03 * uT) << n;
        // Hour 2 to 3: the inflow end steady since hour 1, the outlet still at C0.
        EXPECT_LT(outlet[3], 0.02);
        EXPECT_NEAR(filled[3] - filled[2], uT, 0.03 * uT);
      }
    }
  }
}

// The networks of suspended_decks.py: one stream tube, a fixed bed, sections 3 miles apart,
// hourly steps (the front moves about 0.75 of a reach a step), no sediment at the start and
// given inflow concentrations from the first step on.
struct Row {
  double station, stage, q, width, thalweg;
};
using Table = std::map<std::pair<int, int>, Row>;

// The last section table of the main listing, by (link, section).
Table last_table(const std::string& listing) {
  namespace col = testing::print_column;
  Table t;
  const std::vector<testing::PrintTable> tables = testing::print_tables(listing);
  if (tables.empty()) return t;
  for (const testing::PrintRow& r : tables.back().rows)
    t[{r.link(), r.sec()}] = {r[col::kStation], r[col::kStage], r[col::kDischarge], r[col::kWidth],
                              r[col::kThalweg]};
  return t;
}

// Flow area of the decks' sections (a flat bed between walls rising 30 ft over 0.5 ft) from
// the printed stage, bed and top width W: W y - y^2 / 60.
double area(const Row& r) {
  const double y = r.stage - r.thalweg;
  return r.width * y - y * y / 60.0;
}

// Concentration of a section: all classes, the mean over its tubes.
double conc(const Block& b, int L, int I) {
  const auto& tubes = b.at(I + 1000 * (L - 1));
  double c = 0.0;
  for (const auto& t : tubes)
    for (double v : t) c += v;
  return c / static_cast<double>(tubes.size());
}

// Suspended volume of the network: area x concentration along every link (trapezoids).
double stored(const Table& t, const Block& b) {
  double m = 0.0;
  for (auto it = t.begin(); it != t.end(); ++it) {
    const auto next = std::next(it);
    if (next == t.end() || next->first.first != it->first.first) continue;
    const int L = it->first.first, I = it->first.second;
    const double dx = std::fabs(next->second.station - it->second.station) * 5280.0;
    m += 0.5 * dx * (area(it->second) * conc(b, L, I) + area(next->second) * conc(b, L, I + 1));
  }
  return m;
}

struct End {
  int L, I;
};

// Q C through the given ends.
double flux(const Table& t, const Block& b, const std::vector<End>& ends) {
  double f = 0.0;
  for (const End& e : ends) {
    f += std::fabs(t.at({e.L, e.I}).q) * conc(b, e.L, e.I);
  }
  return f;
}

struct NetworkCase {
  const char* folder;
  std::vector<End> in;  // upstream ends of the inflow links
  End out;              // downstream end of the outlet link
  bool balance;         // the storage measured to 0.5 % by trapezoids over 3-mile reaches
};

// What enters less what leaves over the run (hourly steps, from the end of the first, when
// the given inflow stands) equals the change of the suspended volume within 0.5 %; at the end
// the outlet carries the inflows' whole flux: what reaches a junction goes on, mixed by
// discharge. The loop's branches run at Courant numbers of 0.45 and 0.68, where hourly samples
// of their end fluxes and trapezoids over 3-mile reaches measure the run only to about 1 %;
// its check is the flux at the outlet.
TEST(SuspendedCase, NetworksKeepTheirSuspendedMass) {
  const NetworkCase cases[] = {
      {"suspended_series", {{1, 6}}, {2, 1}, true},     // an interior node between two links
      {"suspended_y", {{1, 6}, {2, 6}}, {3, 1}, true},  // 600 cfs at 400 ppm, 400 at 100
      {"suspended_loop", {{1, 6}}, {4, 1}, false},      // a split into two branches that meet
  };
  for (int release : {38, 36}) {
    for (const NetworkCase& c : cases) {
      SCOPED_TRACE(std::string(c.folder) + " " + std::to_string(release));
      const CaseRun r = testing::run_case(c.folder, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const Table t = last_table(r.file("main.out"));
      const std::vector<Block> b = concentration_blocks(r.file("conc.out"));
      ASSERT_GE(b.size(), 21u);
      const std::size_t last = b.size() - 1;
      const double in = flux(t, b[last], c.in);
      const double out = flux(t, b[last], {c.out});
      ASSERT_GT(in, 0.0);
      EXPECT_NEAR(out / in, 1.0, 0.01);
      if (!c.balance) continue;
      double net = 0.0;
      for (std::size_t n = 1; n < last; ++n)
        net += 0.5 * 3600.0 *
               (flux(t, b[n], c.in) - flux(t, b[n], {c.out}) + flux(t, b[n + 1], c.in) -
                flux(t, b[n + 1], {c.out}));
      const double change = stored(t, b[last]) - stored(t, b[1]);
      EXPECT_NEAR(change, net, 0.005 * net);
    }
  }
}

// Tube areas of the last stream-tube tables of the sediment listing, by tube and working
// section (the upstream end first).
std::vector<std::vector<double>> tube_areas(const std::string& listing, int tubes) {
  std::vector<std::vector<double>> a;
  const std::string head = "STA NO    AREA      VELOCITY";
  std::size_t at = listing.size();
  for (int t = 0; t < tubes; ++t) at = listing.rfind(head, at - 1);
  for (int t = 0; t < tubes; ++t, at = listing.find(head, at + 1)) {
    std::istringstream in(listing.substr(at + head.size()));
    a.emplace_back();
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream row(line);
      int J = 0;
      double area = 0.0, v = 0.0, sf = 0.0;
      if (!(row >> J >> area >> v >> sf)) {
        if (a.back().empty()) continue;
        break;
      }
      a.back().push_back(area);
    }
  }
  return a;
}

// A compound channel (a main channel between floodplains of 150 and 50 ft) in three tubes of
// about 510, 320 and 400 ft2 that carry a 400 ppm inflow at 2.5 to 4.1 ft/s, mixed across by
// the transverse exchange (FZ 2 ft2/s): from the second to the eighth hour, while the front
// is inside the 20-mile link, what the tubes carry in less what they carry out equals the
// change of tube area x concentration along the link within 0.5 %.
TEST(SuspendedCase, CompoundChannelKeepsItsMassAcrossTubes) {
  for (int release : {38, 36}) {
    SCOPED_TRACE(release);
    const CaseRun r = testing::run_case("suspended_compound", release);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<std::vector<double>> a = tube_areas(r.file("sed.out"), 3);
    const std::vector<Block> b = concentration_blocks(r.file("conc.out"));
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(a[0].size(), 21u);
    ASSERT_GE(b.size(), 9u);
    const double dx = 5280.0, q = 3900.0 / 3.0;
    auto c = [&](std::size_t n, int I, std::size_t t) {
      double s = 0.0;
      for (double v : b[n].at(I)[t]) s += v;
      return s;
    };
    auto mass = [&](std::size_t n) {
      double m = 0.0;
      for (std::size_t t = 0; t < 3; ++t)
        for (int I = 1; I < 21; ++I)
          m += 0.5 * dx * (a[t][21 - I] * c(n, I, t) + a[t][20 - I] * c(n, I + 1, t));
      return m;
    };
    auto net = [&](std::size_t n) {
      double f = 0.0;
      for (std::size_t t = 0; t < 3; ++t) f += q * (c(n, 21, t) - c(n, 1, t));
      return f;
    };
    double carried = 0.0;
    for (std::size_t n = 2; n < 8; ++n) carried += 0.5 * 3600.0 * (net(n) + net(n + 1));
    EXPECT_NEAR(mass(8) - mass(2), carried, 0.005 * carried);
  }
}

// Silt at 20000 ppm settling in slow deep flow (suspended_settle, bed exchange alone): with
// steps of a day, an hour or ten minutes the concentration follows, within 2 %, the implicit
// closed form C -> (C + dt rA) / (1 + dt rB) of its sub-steps, with the rates per second of
// settle_check.py (rA = 0: the flow is below the threshold of motion; rB = 2.21725e-5 /s): the
// bed exchanges the same amount per day whatever the step.
TEST(SuspendedCase, SiltSettlesAtTheSameRateWithEveryStepLength) {
  const double rA = 0.0, rB = 2.21725e-5, c0 = 20000e-6, cstar = rA / rB;
  const struct {
    const char* delt;  // hours
    double dt;         // sub-step, s
    int per_day;       // sub-steps per day
  } steps[] = {{"     24.", 3600.0, 24}, {"      1.", 3600.0, 24}, {" 0.16667", 600.0, 144}};
  for (int release : {38, 36}) {
    for (const auto& st : steps) {
      SCOPED_TRACE(std::string(st.delt) + " h, release " + std::to_string(release));
      const CaseRun r = testing::run_edited(
          "suspended_settle",
          {{"TM    0.     48.      1.", std::string("TM    0.     48.") + st.delt}}, release);
      ASSERT_EQ(r.status, 0) << r.console;
      const std::vector<Block> b = concentration_blocks(r.file("conc.out"));
      ASSERT_GE(b.size(), 3u);
      for (int day : {1, 2}) {
        const double c = b[b.size() - 3 + static_cast<std::size_t>(day)].at(3)[0][0];
        const double closed = cstar + (c0 - cstar) / std::pow(1.0 + st.dt * rB, st.per_day * day);
        EXPECT_NEAR(c, closed, 0.02 * closed) << "day " << day;
      }
    }
  }
}

}  // namespace
}  // namespace corvala
