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
#include "support/listings.h"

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

// y at `length` from y0 along dy/dx = slope(y), by RK4 in `steps` equal steps: the
// independent integration of a profile's equation that the tests judge the profiles by.
template <class Slope>
inline double rk4(Slope slope, double y0, double length, int steps) {
  const double h = steps > 0 ? length / steps : 0.0;
  double y = y0;
  for (int k = 0; k < steps; ++k) {
    const double k1 = slope(y), k2 = slope(y + 0.5 * h * k1), k3 = slope(y + 0.5 * h * k2),
                 k4 = slope(y + h * k3);
    y += h / 6.0 * (k1 + 2 * k2 + 2 * k3 + k4);
  }
  return y;
}

// --- Reading what a run wrote ---------------------------------------------------------------

// A row of the print table.
struct Row {
  int link, sec;
  double station, stage, q, bed;
  double depth() const { return stage - bed; }
};
using Table = std::vector<Row>;

// Every print table of a main listing, in the order printed.
inline std::vector<Table> tables(const std::string& listing) {
  namespace col = print_column;
  std::vector<Table> out;
  for (const PrintTable& t : print_tables(listing)) {
    out.emplace_back();
    for (const PrintRow& r : t.rows)
      out.back().push_back({r.link(), r.sec(), r[col::kStation], r[col::kStage], r[col::kDischarge],
                            r[col::kThalweg]});
  }
  return out;
}

inline const Row& at(const Table& t, int link, int sec) {
  for (const Row& r : t)
    if (r.link == link && r.sec == sec) return r;
  throw std::runtime_error("no row for link " + std::to_string(link));
}

// Point series rows: elapsed time, stage, discharge.
struct Sample {
  double t, y, q;
};
inline std::vector<Sample> series(const CaseRun& r, const std::string& file) {
  namespace col = series_column;
  std::vector<Sample> out;
  for (const ListingLine& l : point_series(r.file(file)))
    out.push_back({l[col::kTime], l[col::kStage], l[col::kDischarge]});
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
