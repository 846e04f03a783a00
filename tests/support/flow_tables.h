// What the flow-mode case folders need to judge a run: the closed forms of their prismatic
// section (a flat bed b wide and two walls rising 30 ft over 0.5 ft) and readers of the print
// tables and point series that a run wrote.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/case_run.h"

namespace corvala::testing::flow {

// --- Closed forms of the decks' section: a flat bed b wide, walls rising 30 over 0.5 -------

inline double wall_width(double y) { return 0.5 * y / 30.0; }
inline double area(double y, double b) { return b * y + wall_width(y) * y; }
inline double top_width(double y, double b) { return b + 2.0 * wall_width(y); }

// Conveyance with each wetted part on its own hydraulic radius; k is 1.486 in feet, 1 in metres.
inline double conveyance(double y, double b, double n, double k) {
  const double e = wall_width(y);
  const double aw = 0.5 * e * y;
  const double rw = aw / std::sqrt(e * e + y * y);
  return k / n * (b * y * std::pow(y, 2.0 / 3.0) + 2.0 * aw * std::pow(rw, 2.0 / 3.0));
}

// Root of a function that rises with the depth, by bisection.
template <class F>
inline double depth_where(F rising) {
  double lo = 1e-4, hi = 30.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (rising(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

inline double normal_depth(double Q, double b, double n, double S, double k = 1.486) {
  return depth_where([&](double y) { return conveyance(y, b, n, k) * std::sqrt(S) - Q; });
}

inline double critical_depth(double Q, double b, double g = 32.2) {
  return depth_where(
      [&](double y) { return g * std::pow(area(y, b), 3.0) / top_width(y, b) - Q * Q; });
}

// --- Reading what a run wrote ---------------------------------------------------------------

inline double field(const std::string& line, int first_col, int width) {
  return std::stod(line.substr(first_col - 1, width));
}

// A row of the print table.
struct Row {
  int link, sec;
  double station, stage, q, bed;
  double depth() const { return stage - bed; }
};
using Table = std::vector<Row>;

// Every print table of a main listing, in the order printed.
inline std::vector<Table> tables(const std::string& listing) {
  std::vector<Table> out;
  bool in_table = false;
  for (const std::string& l : lines_of(listing)) {
    if (has(l, "   LINK PT     STATION  STAGE")) {
      in_table = true;
      out.emplace_back();
    } else if (in_table && l.size() > 130 && l[1] == ' ' && l[9] != '-') {
      out.back().push_back({static_cast<int>(field(l, 2, 5)), static_cast<int>(field(l, 7, 3)),
                            field(l, 14, 9), field(l, 23, 9), field(l, 32, 10), field(l, 63, 9)});
    } else if (in_table && l.find_first_not_of(' ') != std::string::npos &&
               l.find("-----") == std::string::npos) {
      in_table = false;
    }
  }
  return out;
}

inline const Row& at(const Table& t, int link, int sec) {
  for (const Row& r : t)
    if (r.link == link && r.sec == sec) return r;
  throw std::runtime_error("no row for link " + std::to_string(link));
}

// Point series rows after the three header records: elapsed time, stage, discharge.
struct Sample {
  double t, y, q;
};
inline std::vector<Sample> series(const CaseRun& r, const std::string& file) {
  std::vector<Sample> out;
  const std::vector<std::string> ls = lines_of(r.file(file));
  for (std::size_t k = 3; k < ls.size(); ++k)
    out.push_back({field(ls[k], 1, 8), field(ls[k], 9, 8), field(ls[k], 17, 8)});
  return out;
}

// The run ended normally; its last print table.
inline Table last_table(const CaseRun& r) {
  EXPECT_EQ(r.status, 0) << r.console;
  EXPECT_TRUE(has(r.console, "STOP 9999")) << r.console;
  EXPECT_TRUE(has(r.file("main.out"), "END OF SIMULATION"));
  const std::vector<Table> all = tables(r.file("main.out"));
  if (all.empty()) throw std::runtime_error("no print table");
  return all.back();
}

}  // namespace corvala::testing::flow
